#pragma once
// The signed-in user's small files on the device, one folder per user id: the status flags, the
// caches of four cloud nodes (each save also sends the MD5 of its text to h/<key>), the two
// flash-card check lists and the release-overview marker. The four caches are the rows of
// UserCache.h, which does their saves and loads.
//
// Files of a user folder (each one text in a single-string record, engine/formats):
//   GameStatus.jb                 eight lines joined by "\n": IsEmailTypeAccount, IsFinishTutorial,
//                                 IsOpenFCGFirstTime, IsOpenKBGFirstTimeOld, IsOpenKMGFirstTime,
//                                 IsOpenKBGFirstTime ("1" true, anything else false), DailyTasksStep,
//                                 IsLinkAccountSucceeded. Missing lines: false, false, true, true, true,
//                                 true, "", true.
//   Options.jb                    JSON options (hash h/o)      KanjiList.jb     JSON kanji list (h/k)
//   PSKanjiList.jb                JSON skipped kanji (h/ks)    Bookmarks.jb     JSON word ids (h/i)
//   VocabList.jb                  JSON word id → 1/0           VocabLeantKanjiListList.jb  JSON kanji
//   ReleaseOverview.jb            the app version whose release overview was closed
// Saves replace the file atomically (temporary file renamed over it). A file that cannot be decoded
// is treated as missing: the cloud copy is fetched again, the check lists start empty.
//
// Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "content/OrderedMap.h"

class GameStatus {
public:
    GameStatus() = delete;

    static inline const std::string STATUS_FILE = "GameStatus.jb";
    static inline const std::string OPTIONS_FILE = "Options.jb";
    static inline const std::string KANJILIST_FILE = "KanjiList.jb";
    static inline const std::string PSKANJILIST_FILE = "PSKanjiList.jb";
    static inline const std::string BOOKMARKS_FILE = "Bookmarks.jb";
    static inline const std::string VOCABCHECK_FILE = "VocabList.jb";
    static inline const std::string LEANTKANJICHECK_FILE = "VocabLeantKanjiListList.jb";
    static inline const std::string RELEASEOVERVIEW_FILE = "ReleaseOverview.jb";

    // The persistent data folder (engine::Files::DataDir at first use) and the current user's folder.
    static inline std::string curPath;
    static inline std::string curPath_ext;

    // Points curPath_ext at the signed-in user's folder and creates it. False (logged, nothing
    // changed) without a user or for a user id that is not 1..128 of [A-Za-z0-9_-]: ids come from
    // the server and must never make a path outside the data folder.
    static bool CheckUserFolder();
    static bool IsValidUserFolderName(std::string_view uid);

    // 32 lowercase hex digits of the MD5 of the bytes of `input`.
    static std::string MD5Hash(std::string_view input);

    // The status file's text from the eight fields, and the fields from such a text.
    static std::string StatusText();
    static void ApplyStatusText(std::string_view text);

    static bool SaveStatus();
    static bool LoadStatus();  // false when the file is missing or damaged (flags unchanged)

    static OrderedMap<std::string, std::string> GetOptionsDict();
    static void ParseUserOptions(const OrderedMap<std::string, std::string>& dict);
    static bool SaveUserOptions();
    static bool LoadUserOptions(const std::string& hashCode);

    static bool SaveKanjiList();
    static bool LoadKanjiList(const std::string& hashCode);
    static bool SaveProgressSkippedKanjiList();
    static bool LoadProgressSkippedKanjiList(const std::string& hashCode);
    static bool SaveBookmarks();
    static bool LoadBookmarks(const std::string& hashCode);

    static bool SaveVocabCheckList();
    static bool LoadVocabCheckList();
    static bool SaveLeantKanjiCheckList();
    static bool LoadLeantKanjiCheckList();

    static bool SaveViewedReleaseOverview();
    static bool LoadViewedReleaseOverview();

    static void SaveAll();
    // Copies a folder tree without overwriting files that exist; false when the source is missing.
    static bool DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                              bool copySubDirs);

    // The text of a record file of the current user's folder, or nullopt when missing or damaged.
    static std::optional<std::string> ReadText(const std::string& fileName);
    // Writes `text` as a record file of the current user's folder.
    static bool WriteText(const std::string& fileName, std::string_view text);
    // Tells the user, once a run, that the data folder cannot be written (the cloud still has it all).
    static void ReportStorageFailure();
    static inline bool storageFailureShown = false;

private:
    static std::string CurPath();
};
