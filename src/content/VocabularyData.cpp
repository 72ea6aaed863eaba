#include "content/VocabularyData.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "content/ContentTableError.h"
#include "content/DataBaseManager.h"
#include "content/TableText.h"
#include "content/VocabularyScramble.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/formats/SingleStringRecord.h"

namespace fs = std::filesystem;

// Below 0x400 the XOR only touches the low ten bits of a UTF-16 unit, so a unit never moves into
// or out of the surrogate range and pairs stay pairs: the scrambled text is valid UTF-8 again.
static_assert(VOCAB_SCRAMBLE_KEY < 0x400);

namespace {

constexpr std::string_view kTable = "VocabList";

void NewContainers() {
    DataBaseManager::VocabList = {};
    DataBaseManager::VocabDict = {};
    DataBaseManager::TangoList = {};
    DataBaseManager::TangoDict = {};
    DataBaseManager::YojiList = {};
    DataBaseManager::YojiDict = {};
    DataBaseManager::TangoDictByKanji = {};
    DataBaseManager::YojiDictByKanji = {};
    DataBaseManager::Yoji3WordDictByKanji = {};
    DataBaseManager::Yoji2WordDictByKanji = {};
    DataBaseManager::VocabDictByKanji = {};
}

// A word stands at most once in a kanji's list. Words are added in file order and each row is a
// new record, so a word already in the list can only be its last entry.
void AddToKanji(WordsByKanji& map, std::string_view kanji, const WordRef& word) {
    if (auto* list = map.Find(kanji)) {
        if (list->empty() || list->back() != word)
            list->push_back(word);
        return;
    }
    map.Insert(std::string(kanji), std::vector<WordRef>{word});
}

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

enum class CopyState { Parsed, Damaged, Empty };

struct CopyOutcome {
    CopyState state;
    std::string why;
};

// Reads, unscrambles and parses the data-folder copy into fresh containers.
CopyOutcome ParseCopy(const fs::path& path) {
    NewContainers();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {CopyState::Damaged, "cannot be opened"};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return {CopyState::Damaged, "cannot be read"};
    auto record = engine::formats::DecodeSingleStringRecord(std::string_view(bytes));
    if (!record.ok)
        return {CopyState::Damaged, "not a readable record: " + record.error};
    try {
        VocabularyData::XOREncryptDecryptInPlace(record.text);
        VocabularyData::ParseRaw(record.text);
    } catch (const ContentTableError& e) {
        return {CopyState::Damaged, e.what()};
    }
    if (DataBaseManager::VocabList.empty())
        return {CopyState::Empty, "it gives no rows"};
    return {CopyState::Parsed, {}};
}

}  // namespace

std::string VocabularyData::FileName() {
    return "VocabList." + GameManager::CUR_VOCAB_VERSION + ".db";
}

bool VocabularyData::CheckDatabase(std::string_view dbName, const fs::path& dataFolder,
                                   const fs::path& shippedFolder) {
    if (!IsPlainFileName(dbName)) {
        engine::LogError("ERROR: the DB name \"" + std::string(dbName) + "\" is not a plain file name");
        return false;
    }
    const fs::path target = dataFolder / fs::path(std::string(dbName));
    std::error_code ec;
    if (fs::is_regular_file(target, ec))
        return true;

    const fs::path source = shippedFolder / fs::path(std::string(dbName));
    if (!fs::is_regular_file(source, ec)) {
        engine::LogError("ERROR: the file DB named " + std::string(dbName) +
                         " is missing from the folder of shipped files (" + shippedFolder.string() +
                         "); it must be copied there");
        return false;
    }

    const fs::path partial = dataFolder / fs::path(std::string(dbName) + ".part");
    fs::create_directories(dataFolder, ec);
    if (!ec)
        fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(partial, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        engine::LogError("ERROR: Error to write DB " + target.string() + ": " + ec.message());
        return false;
    }
    engine::Log("Mirelo - Done writing override DB " + target.string());
    return true;
}

void VocabularyData::GetVocabularyData(const fs::path& dataFolder, const fs::path& shippedFolder) {
    NewContainers();
    const std::string name = FileName();
    const fs::path copy = dataFolder / name;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!CheckDatabase(name, dataFolder, shippedFolder)) {
            NewContainers();
            return;
        }
        const CopyOutcome outcome = ParseCopy(copy);
        if (outcome.state == CopyState::Parsed)
            return;
        if (attempt == 1) {
            NewContainers();
            if (outcome.state == CopyState::Empty) {
                engine::LogError("ERROR: the shipped DB named " + name +
                                 " holds no words; the vocabulary is empty");
                return;
            }
            throw ContentTableError(name, 0, "the shipped file is damaged: " + outcome.why);
        }
        engine::LogError("ERROR: the copy of the DB named " + name + " is damaged (" + outcome.why +
                         "); it is removed and copied again");
        std::error_code ec;
        fs::remove(copy, ec);
        if (ec) {
            engine::LogError("ERROR: the damaged DB copy " + copy.string() +
                             " cannot be removed: " + ec.message());
            NewContainers();
            return;
        }
    }
}

std::string VocabularyData::XOREncryptDecrypt(std::string_view inputData) {
    // A code point's bits 0-5 sit in its last UTF-8 byte and bits 6-11 in the byte before, so
    // for a key below 0x80 the XOR of a BMP character touches those two bytes only and keeps the
    // sequence's length; ASCII stays ASCII. Other characters take the code-point path.
    constexpr auto lowBits = static_cast<unsigned char>(VOCAB_SCRAMBLE_KEY & 0x3F);
    constexpr auto highBits = static_cast<unsigned char>((VOCAB_SCRAMBLE_KEY >> 6) & 0x3F);
    constexpr bool byteWise = VOCAB_SCRAMBLE_KEY < 0x80;
    std::string out;
    out.reserve(inputData.size());
    for (std::size_t pos = 0; pos < inputData.size();) {
        const auto lead = static_cast<unsigned char>(inputData[pos]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead ^ VOCAB_SCRAMBLE_KEY));
            ++pos;
            continue;
        }
        const std::string_view bytes = TableText::NextCodePoint(inputData, pos);
        if (byteWise && (bytes.size() == 2 || bytes.size() == 3)) {
            out.append(bytes);
            const std::size_t last = out.size() - 1;
            out[last] = static_cast<char>(static_cast<unsigned char>(out[last]) ^ lowBits);
            out[last - 1] = static_cast<char>(static_cast<unsigned char>(out[last - 1]) ^ highBits);
            continue;
        }
        // A lone byte here is not ASCII, so it is malformed.
        char32_t c = bytes.size() == 1 ? char32_t{0xFFFD} : TableText::DecodeCodePoint(bytes);
        if (c < 0x10000) {
            c ^= VOCAB_SCRAMBLE_KEY;
        } else {
            const char32_t v = c - 0x10000;
            const char32_t high = (0xD800 + (v >> 10)) ^ VOCAB_SCRAMBLE_KEY;
            const char32_t low = (0xDC00 + (v & 0x3FF)) ^ VOCAB_SCRAMBLE_KEY;
            c = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
        }
        TableText::AppendUtf8(out, c);
    }
    return out;
}

void VocabularyData::XOREncryptDecryptInPlace(std::string& text) {
    constexpr auto lowBits = static_cast<unsigned char>(VOCAB_SCRAMBLE_KEY & 0x3F);
    constexpr auto highBits = static_cast<unsigned char>((VOCAB_SCRAMBLE_KEY >> 6) & 0x3F);
    if constexpr (VOCAB_SCRAMBLE_KEY >= 0x80) {
        text = XOREncryptDecrypt(text);
        return;
    }
    // ASCII and the two- and three-byte sequences keep their length (see XOREncryptDecrypt); at the first
    // other sequence the rest takes the general path, which treats every code point on its own.
    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80) {
            text[pos] = static_cast<char>(lead ^ VOCAB_SCRAMBLE_KEY);
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        const std::size_t length = TableText::NextCodePoint(text, pos).size();
        if (length == 2 || length == 3) {
            text[pos - 1] = static_cast<char>(static_cast<unsigned char>(text[pos - 1]) ^ lowBits);
            text[pos - 2] = static_cast<char>(static_cast<unsigned char>(text[pos - 2]) ^ highBits);
            continue;
        }
        std::string rest = XOREncryptDecrypt(std::string_view(text).substr(start));
        text.resize(start);
        text += rest;
        return;
    }
}

namespace {

// The records of one parse live in one block, and the containers hold aliasing pointers into it: a pass
// allocates the block once instead of a record per word. When nobody outside the containers still holds
// a word of the previous parse (a match that kept its cards keeps the whole block), its records are
// written over in place, so their texts keep their capacity and the pass neither frees nor allocates them.
std::shared_ptr<std::vector<WordInstant>>& LastBlock() {
    static std::shared_ptr<std::vector<WordInstant>> block;
    return block;
}

std::shared_ptr<std::vector<WordInstant>> BlockFor(std::size_t rows) {
    auto& last = LastBlock();
    if (!last || last.use_count() != 1 || last->size() < rows)
        last = std::make_shared<std::vector<WordInstant>>(rows);
    return last;
}

}  // namespace

void VocabularyData::ParseRaw(std::string_view RawString) {
    std::vector<std::string_view> cells;
    auto& vocabDict = DataBaseManager::VocabDict;
    const auto lines = static_cast<std::size_t>(std::count(RawString.begin(), RawString.end(), '\n')) + 1;
    vocabDict.reserve(vocabDict.size() + lines);
    DataBaseManager::VocabList.reserve(DataBaseManager::VocabList.size() + lines);
    // Every row is a line, so the block has a record for each.
    const auto block = BlockFor(lines);
    std::size_t next = 0;
    TableText::ForEachRow(RawString, [&](std::size_t line, std::string_view row) {
        TableText::SplitCells(row, cells);
        if (cells.size() < 10)
            throw ContentTableError(kTable, line,
                                    "row has " + std::to_string(cells.size()) + " cells, not 10");
        WordInstant& record = (*block)[next++];
        const WordRef word(block, &record);
        record.ID.assign(cells[0]);
        record.Word.assign(cells[1]);
        record.KanjiPairs.assign(cells[2]);
        record.Pronounce.assign(cells[3]);
        record.Romaji.assign(cells[4]);
        record.MeaningEn.assign(cells[5]);
        record.MeaningVi.clear();
        record.PopularRank = 0;
        record.VideoSub.clear();
        record.AvarageRarity = 0;
        record.MaxRarity = 0;
        if (!TableText::IsBlank(record.Word)) {
            // A word without any table kanji has no Han-Viet reading; it then starts with its
            // meaning rather than with a lone space.
            std::string& vi = record.MeaningVi;
            KanjiInstant::AppendHanViet(vi, record.Word);
            const std::string_view meaning = cells[6].empty() ? std::string_view(record.MeaningEn) : cells[6];
            if (!vi.empty())
                vi += ' ';
            vi += meaning;
        }
        if (!vocabDict.Insert(record.ID, word))
            throw ContentTableError(kTable, line, "word id " + record.ID + " is listed twice");
        DataBaseManager::VocabList.push_back(word);
        if (!TableText::ParseDecimal(cells[8], record.PopularRank))
            throw ContentTableError(kTable, line,
                                    "rank is not a decimal number: \"" + std::string(cells[8]) + "\"");
        record.VideoSub.assign(cells[9]);

        const std::string_view type = cells[7];
        if (type == "1") {
            DataBaseManager::TangoList.push_back(word);
            DataBaseManager::TangoDict.Insert(record.ID, word);
            for (std::size_t pos = 0; pos < record.KanjiPairs.size();) {
                const std::string_view kanji = TableText::NextCodePoint(record.KanjiPairs, pos);
                AddToKanji(DataBaseManager::TangoDictByKanji, kanji, word);
                AddToKanji(DataBaseManager::VocabDictByKanji, kanji, word);
            }
        } else if (type == "2") {
            DataBaseManager::YojiList.push_back(word);
            DataBaseManager::YojiDict.Insert(record.ID, word);
            const std::size_t length = TableText::CodePointCount(record.KanjiPairs);
            for (std::size_t pos = 0; pos < record.KanjiPairs.size();) {
                const std::string_view kanji = TableText::NextCodePoint(record.KanjiPairs, pos);
                AddToKanji(DataBaseManager::YojiDictByKanji, kanji, word);
                AddToKanji(DataBaseManager::VocabDictByKanji, kanji, word);
                if (length == 3)
                    AddToKanji(DataBaseManager::Yoji3WordDictByKanji, kanji, word);
                if (length == 2)
                    AddToKanji(DataBaseManager::Yoji2WordDictByKanji, kanji, word);
            }
        }
    });
}
