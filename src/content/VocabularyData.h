#pragma once
// The vocabulary: the shipped file is copied once per vocabulary version into the data folder,
// and every loading pass reads that copy, unscrambles it and parses it into the word containers.
//
// File "VocabList.<CUR_VOCAB_VERSION>.db": one single-string record (engine/formats) whose text is
// the table text with every UTF-16 unit XORed with VOCAB_SCRAMBLE_KEY. Table rows: 10 tab-separated
// cells, trimmed: id, word, kanji (one code point each), kana, romaji, English meaning,
// Vietnamese meaning (may be blank), type ("1" word, "2" idiom, else neither), popularity rank
// (decimal), clip list ("clip:second" joined by ";"). Cells after the tenth are ignored.

#include <filesystem>
#include <string>
#include <string_view>

class VocabularyData {
public:
    VocabularyData() = delete;

    // "VocabList." + GameManager::CUR_VOCAB_VERSION + ".db"
    static std::string FileName();

    // The whole load into fresh containers. A copy that is not a readable record, or whose text
    // gives no valid rows, is removed and copied again once; without any copy the vocabulary is
    // empty. Throws ContentTableError when even a fresh copy of the shipped file is malformed.
    static void GetVocabularyData(const std::filesystem::path& dataFolder,
                                  const std::filesystem::path& shippedFolder);

    // Makes sure the data folder holds a copy of the shipped file `dbName` (a plain file name).
    // The copy is written under a temporary name and renamed, so a half-written copy never stands
    // under the real name. Returns whether a copy now exists. Logs each case.
    static bool CheckDatabase(std::string_view dbName, const std::filesystem::path& dataFolder,
                              const std::filesystem::path& shippedFolder);

    // The scramble, in either direction: every UTF-16 unit of the text XOR VOCAB_SCRAMBLE_KEY
    // (text in and out as UTF-8; malformed bytes become U+FFFD).
    static std::string XOREncryptDecrypt(std::string_view inputData);
    // The same on text the caller owns, changed in place (the loading pass's one copy of the file text).
    static void XOREncryptDecryptInPlace(std::string& text);

    // Parses a table text into the word containers, which must already exist; throws
    // ContentTableError at the first malformed row (the rows before it stay added).
    static void ParseRaw(std::string_view RawString);
};
