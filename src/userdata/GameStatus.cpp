/*
 * Turns the user's progress and settings into texts, stores them as record files, and puts them
 * back into the static fields of GameManager, DataBaseManager and FireBaseManager. The files
 * handled here go through WriteText and ReadText, which first call CheckUserFolder so that
 * curPath_ext fits the user signed in at that moment. A user must therefore be signed in before a
 * save or load can succeed. The four caches mirrored in the cloud are handed to UserCache instead.
 * Saves and loads report failure by their return value, and a failed folder creation or write can
 * also raise a toast.
 */
#include "userdata/GameStatus.h"

#include <openssl/evp.h>

#include <filesystem>
#include <system_error>

#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "engine/Encoding.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/formats/SingleStringRecord.h"
#include "userdata/CacheJson.h"
#include "userdata/FireBaseManager.h"
#include "userdata/UserCache.h"

namespace fs = std::filesystem;

namespace {

// Has to agree with the lines StatusText joins and the indexes ApplyStatusText reads.
constexpr int kStatusLines = 8;

std::string FlagLine(bool value) {
    return value ? "1" : "0";
}

}  // namespace

std::string GameStatus::CurPath() {
    // The data folder is asked for once and then kept; a curPath set before the first use is taken
    // as it is.
    if (curPath.empty())
        curPath = engine::Files::DataDir().string();
    return curPath;
}

bool GameStatus::IsValidUserFolderName(std::string_view uid) {
    if (uid.empty() || uid.size() > 128)
        return false;
    // Neither a dot nor a slash passes, so ".." and nested paths are refused. The explicit ranges
    // give the same answer in every locale.
    for (const char c : uid) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool GameStatus::CheckUserFolder() {
    if (!FireBaseManager::user) {
        engine::LogError("No signed-in user: the user folder is not known");
        return false;
    }
    const std::string& uid = FireBaseManager::user->uid;
    if (!IsValidUserFolderName(uid)) {
        // Only the length is logged, which keeps unexpected bytes of the id out of the log.
        engine::LogError("Refused a user id that is not a folder name (" + std::to_string(uid.size()) +
                         " bytes)");
        return false;
    }
    const std::string folder = CurPath() + "/" + uid;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories also returns false when the folder already exists, so the error code
    // decides, not the return value.
    if (ec) {
        engine::LogError("Cannot create the user folder: " + ec.message());
        ReportStorageFailure();
        return false;
    }
    // Set only after the folder is known to exist. After a failure curPath_ext may still name an
    // earlier user's folder, so callers must stop when this method returns false.
    curPath_ext = folder;
    return true;
}

std::string GameStatus::MD5Hash(std::string_view input) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success and sets length to 16 for MD5, which gives 32 hex digits. On
    // failure the result is an empty string, not a hash. The size is passed along, so zero bytes
    // in the input are hashed too.
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr) != 1)
        return {};
    return engine::HexEncode(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::optional<std::string> GameStatus::ReadText(const std::string& fileName) {
    if (!CheckUserFolder())
        return std::nullopt;
    const auto bytes = engine::Files::ReadAll(curPath_ext + "/" + fileName);
    // A missing file is not logged, since it is normal for a user who has not saved yet; a damaged
    // one is logged below.
    if (!bytes)
        return std::nullopt;
    auto decoded = engine::formats::DecodeSingleStringRecord(std::string_view(*bytes));
    if (!decoded.ok) {
        engine::LogError("Damaged " + fileName + ", read as missing: " + decoded.error);
        return std::nullopt;
    }
    return std::move(decoded.text);
}

bool GameStatus::WriteText(const std::string& fileName, std::string_view text) {
    if (!CheckUserFolder())
        return false;
    const auto record = engine::formats::EncodeSingleStringRecord(text);
    std::string error;
    // The view points into the record, which must stay alive until the write has returned.
    const std::string_view bytes(reinterpret_cast<const char*>(record.data()), record.size());
    if (!engine::Files::WriteAtomic(curPath_ext + "/" + fileName, bytes, &error)) {
        engine::LogError("Cannot write " + fileName + ": " + error);
        ReportStorageFailure();
        return false;
    }
    return true;
}

void GameStatus::ReportStorageFailure() {
    // Once a run: every later save fails the same way, and a toast per save would bury the screen.
    // Until a toast could be shown (no screen has one yet), the next failure tries again.
    if (storageFailureShown)
        return;
    if (!FireBaseManager::ShowToast && !FireBaseManager::ShellToast)
        return;
    // Set before the toast, so that a save failing while it is being shown cannot ask for another.
    storageFailureShown = true;
    FireBaseManager::Toast("share.error.storage");
}

// ---- Status file ------------------------------------------------------------------------------

std::string GameStatus::StatusText() {
    // The order of the lines is the file format, because ApplyStatusText finds each field by its
    // index. A new field belongs at the end, where older files simply lack it and get its default.
    // DailyTasksStep goes in unescaped, so it must not contain a line break, which would shift the
    // link flag after it.
    return FlagLine(FireBaseManager::IsEmailTypeAccount) + "\n" + FlagLine(GameManager::IsFinishTutorial) +
           "\n" + FlagLine(GameManager::IsOpenFCGFirstTime) + "\n" +
           FlagLine(GameManager::IsOpenKBGFirstTimeOld) + "\n" + FlagLine(GameManager::IsOpenKMGFirstTime) +
           "\n" + FlagLine(GameManager::IsOpenKBGFirstTime) + "\n" + GameManager::DailyTasksStep + "\n" +
           FlagLine(GameManager::IsLinkAccountSucceeded);
}

void GameStatus::ApplyStatusText(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        // Empty lines are kept, so an index always means the same field. A closing line break adds
        // one more empty line: seven lines ending in "\n" give an eighth that is present but
        // empty, and the link flag then reads false instead of its default true.
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // A line that is present is true only when it is exactly "1"; the second argument applies only
    // when the text has too few lines.
    const auto flag = [&](int index, bool missing) {
        return index < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(index)] == "1"
                                                      : missing;
    };
    // For the text "1\n1" the first two flags are true from the file, the four first-time flags
    // and the link flag are true by default, and DailyTasksStep is empty.
    FireBaseManager::IsEmailTypeAccount = flag(0, false);
    GameManager::IsFinishTutorial = flag(1, false);
    GameManager::IsOpenFCGFirstTime = flag(2, true);
    GameManager::IsOpenKBGFirstTimeOld = flag(3, true);
    GameManager::IsOpenKMGFirstTime = flag(4, true);
    GameManager::IsOpenKBGFirstTime = flag(5, true);
    GameManager::DailyTasksStep = lines.size() > 6 ? std::string(lines[6]) : std::string();
    GameManager::IsLinkAccountSucceeded = flag(7, true);
    // Changing kStatusLines stops the build here until the indexes above have been looked at
    // again.
    static_assert(kStatusLines == 8);
}

bool GameStatus::SaveStatus() {
    if (!WriteText(STATUS_FILE, StatusText()))
        return false;
    engine::Log("Created Status jb file");
    return true;
}

bool GameStatus::LoadStatus() {
    const auto text = ReadText(STATUS_FILE);
    if (!text)
        return false;
    ApplyStatusText(*text);
    return true;
}

// ---- Options ------------------------------------------------------------------------------------

OrderedMap<std::string, std::string> GameStatus::GetOptionsDict() {
    OrderedMap<std::string, std::string> dict;
    for (const auto& [option, value] : FireBaseManager::UserOptions()) {
        const std::string* key = FireBaseManager::FB_OPTIONS_KEYS().Find(option);
        // Options without a database key are left out, just as UpdateOption does not send them.
        if (key)
            dict[*key] = value;
    }
    return dict;
}

void GameStatus::ParseUserOptions(const OrderedMap<std::string, std::string>& dict) {
    for (const auto& [key, value] : dict) {
        const Options* option = FireBaseManager::FB_KEYS_OPTIONS().Find(key);
        // Unknown keys are skipped, and options absent from the dictionary keep their values.
        // UpdateOption would not do here, since it would write each value just read back to the
        // database.
        if (option)
            FireBaseManager::SetOptionValue(*option, value);
    }
}

// The four cloud-mirrored caches are the rows of UserCache's table.

bool GameStatus::SaveUserOptions() {
    return UserCache::Save(UserCache::Part(CachePartId::Options));
}

bool GameStatus::LoadUserOptions(const std::string& hashCode) {
    return UserCache::Load(UserCache::Part(CachePartId::Options), hashCode);
}

// ---- Kanji list, skipped kanji, bookmarks ------------------------------------------------------

bool GameStatus::SaveKanjiList() {
    return UserCache::Save(UserCache::Part(CachePartId::KanjiList));
}

bool GameStatus::LoadKanjiList(const std::string& hashCode) {
    return UserCache::Load(UserCache::Part(CachePartId::KanjiList), hashCode);
}

bool GameStatus::SaveProgressSkippedKanjiList() {
    return UserCache::Save(UserCache::Part(CachePartId::ProgressSkipped));
}

bool GameStatus::LoadProgressSkippedKanjiList(const std::string& hashCode) {
    return UserCache::Load(UserCache::Part(CachePartId::ProgressSkipped), hashCode);
}

bool GameStatus::SaveBookmarks() {
    return UserCache::Save(UserCache::Part(CachePartId::Bookmarks));
}

bool GameStatus::LoadBookmarks(const std::string& hashCode) {
    return UserCache::Load(UserCache::Part(CachePartId::Bookmarks), hashCode);
}

namespace {

// For a file whose record could be decoded but whose text could not be parsed; ReadText logs
// damage to the record itself.
void LogDamaged(const std::string& fileName) {
    engine::LogError("Damaged " + fileName + " (not the expected JSON), read as missing");
}

}  // namespace

// ---- Check lists ---------------------------------------------------------------------------------

bool GameStatus::SaveVocabCheckList() {
    if (!WriteText(VOCABCHECK_FILE, cachejson::WriteCheckMap(DataBaseManager::UserData_VocabCheck)))
        return false;
    engine::Log("Created Vocab jb file");
    return true;
}

bool GameStatus::LoadVocabCheckList() {
    const auto text = ReadText(VOCABCHECK_FILE);
    auto data = text ? cachejson::ReadCheckMap(*text) : std::nullopt;
    // Without a text there is nothing more to report: the file is missing, or ReadText or
    // CheckUserFolder has logged the reason.
    if (text && !data)
        LogDamaged(VOCABCHECK_FILE);
    // Assigned on failure as well, so that the entries of an earlier user do not remain in memory.
    DataBaseManager::UserData_VocabCheck = data ? std::move(*data) : cachejson::CheckMap{};
    // Moving the map out does not empty the optional, so this still tells whether the file was
    // read.
    return data.has_value();
}

bool GameStatus::SaveLeantKanjiCheckList() {
    return WriteText(LEANTKANJICHECK_FILE,
                     cachejson::WriteTextList(DataBaseManager::UserData_LeantKanjiCheck));
}

bool GameStatus::LoadLeantKanjiCheckList() {
    const auto text = ReadText(LEANTKANJICHECK_FILE);
    auto data = text ? cachejson::ReadTextList(*text) : std::nullopt;
    if (text && !data)
        LogDamaged(LEANTKANJICHECK_FILE);
    // As with the vocabulary list, a failed load clears the list instead of keeping the old one.
    DataBaseManager::UserData_LeantKanjiCheck = data ? std::move(*data) : std::vector<std::string>{};
    return data.has_value();
}

// ---- Release overview --------------------------------------------------------------------------

bool GameStatus::SaveViewedReleaseOverview() {
    // The file holds a version, not a flag, so a marker saved under an earlier version can be told
    // from one for the current version.
    if (!WriteText(RELEASEOVERVIEW_FILE, GameManager::CUR_APP_VERSION))
        return false;
    engine::Log("Created Viewed Release Overview jb file");
    return true;
}

bool GameStatus::LoadViewedReleaseOverview() {
    const auto text = ReadText(RELEASEOVERVIEW_FILE);
    GameManager::ViewedReleaseOverview = text ? *text : std::string();
    return text.has_value();
}

// ---- Others --------------------------------------------------------------------------------------

void GameStatus::SaveAll() {
    // The results are ignored so that one failed save does not hold back the next. Bookmarks,
    // skipped kanji, the check lists and the release marker are not part of this; they have their
    // own saves.
    SaveKanjiList();
    SaveStatus();
    SaveUserOptions();
}

bool GameStatus::DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                               bool copySubDirs) {
    std::error_code ec;
    if (!fs::is_directory(sourceDirName, ec)) {
        engine::LogError("Source directory does not exist or could not be found: " + sourceDirName);
        return false;
    }
    fs::create_directories(destDirName, ec);
    bool ok = true;
    for (const auto& entry : fs::directory_iterator(sourceDirName, ec)) {
        const fs::path target = fs::path(destDirName) / entry.path().filename();
        if (entry.is_regular_file(ec)) {
            // A file already at the target is kept and does not count as a failure, so a copy that
            // was cut short can be run again.
            if (fs::exists(target, ec))
                continue;
            // copy_file also returns false when it skips an existing file, so only an error code
            // makes the result false.
            if (fs::copy_file(entry.path(), target, fs::copy_options::skip_existing, ec))
                engine::Log("Copied " + entry.path().filename().string());
            else if (ec)
                ok = false;
        } else if (copySubDirs && entry.is_directory(ec)) {
            // The call stands before "&& ok" on purpose: the other way round, an earlier failure
            // would skip the remaining subfolders.
            ok = DirectoryCopy(entry.path().string(), target.string(), true) && ok;
        }
    }
    return ok;
}
