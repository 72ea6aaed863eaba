#pragma once
// Helpers shared by the user-data tests: a fresh data folder, a signed-in user by id, a small kanji
// table, and a clean user state before and after each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

namespace userdata_test {

inline std::filesystem::path FreshDir(const std::string& name) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("mirelo-ud-" + name + "-" + std::to_string(rd()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The n-th CJK ideograph from U+4E00, as UTF-8.
inline std::string Ideograph(int n) {
    const unsigned cp = 0x4E00u + static_cast<unsigned>(n);
    std::string s;
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
    return s;
}

// A kanji record of `grade` with a kun reading unless told otherwise.
inline std::shared_ptr<KanjiInstant> MakeKanji(int n, int grade, bool withKun = true) {
    KanjiSortValues values{"一", 3, grade};
    return std::make_shared<KanjiInstant>(Ideograph(n), "meaning", "nghia", withKun ? "あ,ア" : "ア", "a", 2,
                                          std::vector<std::string>{}, std::array<std::string, 3>{}, values,
                                          std::vector<std::string>{}, 0, "", "", "");
}

// Fills the built-in kanji table with `count` kanji; grades cycle 1..5 when `cycleGrades`.
inline void FillKanjiTable(int count, bool cycleGrades = false) {
    DataBaseManager::KanjiList = {};
    DataBaseManager::KanjiDict = {};
    for (int i = 0; i < count; ++i) {
        auto k = MakeKanji(i, cycleGrades ? 1 + i % 5 : 5);
        DataBaseManager::KanjiList.push_back(k);
        DataBaseManager::KanjiDict.Insert(k->Kanji(), k);
    }
}

// Marks the first `count` kanji of the table unlocked, in memory only.
inline void HoldKanji(int count) {
    for (int i = 0; i < count; ++i)
        DataBaseManager::UserData_KanjiList[DataBaseManager::KanjiList[static_cast<std::size_t>(i)]->Kanji()];
}

inline services::User UserWithId(const std::string& uid, bool anonymous = false) {
    services::User u;
    u.uid = uid;
    u.isAnonymous = anonymous;
    return u;
}

// Every static of the user data back to the start of a run, with files under `dataDir`.
inline void ResetAll(const std::filesystem::path& dataDir) {
    FireBaseManager::ResetForTests();
    GameManager::Reset();
    DataBaseManager::KanjiList = {};
    DataBaseManager::KanjiDict = {};
    GameStatus::curPath = dataDir.string();
    GameStatus::curPath_ext.clear();
}

}  // namespace userdata_test
