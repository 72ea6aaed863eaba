/*
 * Loads the content tables, links them to the user's progress, and answers queries about the study
 * plan, kanji and words. LoadDataBase fills the records first, then sets up the plan and the kanji
 * levels, which need them. The queries scan those shared lists and return new vectors, though the
 * elements still refer to the shared records. User progress is nested: a kanji leads to its word
 * IDs, and each of these to short named fields.
 */
#include "content/DataBaseManager.h"

#include <algorithm>

#include "content/ContentTableError.h"
#include "content/KanjiComponentData.h"
#include "content/KanjiData.h"
#include "content/KanjiExtraData.h"
#include "content/KanjiMasterData.h"
#include "content/RadicalData.h"
#include "content/SoumatomeData.h"
#include "content/TableText.h"
#include "content/VideoData.h"
#include "content/VocabularyData.h"
#include "core/GameManager.h"
#include "engine/Files.h"
#include "engine/Log.h"

// ---- Loading ------------------------------------------------------------------------------------

LoadDataBaseResult DataBaseManager::LoadDataBase(const LoadDataBaseParams& params) {
    // The options must be in place before GetProgress runs below, because it picks the plan from
    // them.
    Options = params.Options;
    GameManager::GameLanguage = GameManager::GetLanguage(std::string_view(Options.Language));
    try {
        KanjiData::GetKanjiData();
        KanjiExtraData::GetKanjiExtraData();
        VocabularyData::GetVocabularyData(
            params.DataFolder.empty() ? engine::Files::DataDir() : params.DataFolder,
            params.ShippedFolder.empty() ? engine::Files::ShareDir() : params.ShippedFolder);
        RadicalData::GetKanjiRadicalData();
        KanjiComponentData::GetKanjiComponentData();
        VideoData::GetVideoData();
        GetProgress();
        // Runs after the kanji table is loaded, since levels are written into its records; a kanji
        // not found there is skipped.
        GetAllKanjiLevels();
    } catch (const ContentTableError& e) {
        // Only table errors become a failed result; other exceptions pass to the caller. Steps
        // finished before the error keep their data, and IsFinishedLoading is not set by this
        // pass.
        LoadError = e.what();
        engine::LogError(std::string("ERROR: loading the content stopped: ").append(LoadError));
        return {false, LoadError};
    }
    LoadError.clear();
    IsFinishedLoading = true;
    return {true, {}};
}

// The parameters are taken by value so that the coroutine owns them. The load itself runs in one
// go without yielding, and its result is dropped here, so callers learn of a failure through
// LoadError.
engine::Task DataBaseManager::LoadDataBaseTask(LoadDataBaseParams params) {
    LoadDataBase(params);
    co_await engine::NextFrame();
}

// A kanji's level is the number of its words that have reached MAX_WORD_LEVEL. With three words,
// two at the maximum and one below it, the level is 2; a word without an "l" field does not count.
void DataBaseManager::GetAllKanjiLevels() {
    for (const auto& [kanji, words] : UserData_KanjiList) {
        auto* record = KanjiDict.Find(kanji);
        if (!record)
            continue;
        int learnt = 0;
        for (const auto& [wordID, entry] : words) {
            const int* level = entry.Find("l");
            if (level && *level == GameManager::MAX_WORD_LEVEL)
                ++learnt;
        }
        (*record)->SetLevel(learnt);
    }
}

// ---- Study plan -----------------------------------------------------------------------------------

void DataBaseManager::GetProgress() {
    // With no grade chosen, or with a plan code that matches neither branch, the current plan
    // state is left as it is.
    if (Options.CurrentProgressGrade == "0")
        return;
    if (Options.CurrentProgress == SoumatomeData::Code) {
        auto plan = std::make_shared<SoumatomeData>();
        // The rows are fetched before any shared member changes, so an exception here leaves the
        // previous plan in place.
        auto rows = plan->GetProgressData();
        IsSetProgress = true;
        KanjiProgressData = std::move(plan);
        KanjiProgressList = std::move(rows);
    } else if (Options.CurrentProgress == KanjiMasterData::Code) {
        auto plan = std::make_shared<KanjiMasterData>();
        auto rows = plan->GetProgressData();
        IsSetProgress = true;
        KanjiProgressData = std::move(plan);
        KanjiProgressList = std::move(rows);
    }
}

// Both options are reset in memory and, when a writer is installed, passed on to it. The loaded
// rows stay in KanjiProgressList; IsSetProgress is what marks the plan as inactive.
void DataBaseManager::ResetProgress() {
    static const std::string none = "0";
    Options.CurrentProgress = none;
    if (OptionWriter)
        OptionWriter("pd", none);
    Options.CurrentProgressGrade = none;
    if (OptionWriter)
        OptionWriter("pg", none);
    IsSetProgress = false;
}

std::vector<std::shared_ptr<KanjiProgressInstant>> DataBaseManager::GetKanjiProgressListByGrade(int grade) {
    std::vector<std::shared_ptr<KanjiProgressInstant>> rows;
    if (!KanjiProgressList)
        return rows;
    for (const auto& row : *KanjiProgressList)
        if (row->Grade == grade)
            rows.push_back(row);
    return rows;
}

std::vector<std::shared_ptr<KanjiProgressInstant>> DataBaseManager::GetKanjiProgressListByDay(int day,
                                                                                              int grade) {
    std::vector<std::shared_ptr<KanjiProgressInstant>> rows;
    if (!KanjiProgressList)
        return rows;
    for (const auto& row : *KanjiProgressList)
        if (row->Day == day && row->Grade == grade)
            rows.push_back(row);
    return rows;
}

std::vector<KanjiRef> DataBaseManager::GetKanjiInstantProgressListByDay(int day, int grade) {
    std::vector<KanjiRef> kanji;
    for (const auto& row : GetKanjiProgressListByDay(day, grade))
        kanji.push_back(row->KanjiInstant);
    return kanji;
}

// Finds the earliest day that still has a row whose GetUnlockedOrSkipped is 0. If day 1 has the
// values 1 and 0 and day 2 has 0, the answer is 1. Returns -1 when the grade is not a number, has
// no rows, or has nothing left open.
int DataBaseManager::GetKanjiProgressCurrentDay() {
    int grade = 0;
    if (!TableText::ParseDecimal(Options.CurrentProgressGrade, grade))
        return -1;
    auto rows = GetKanjiProgressListByGrade(grade);
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->Day < b->Day; });
    for (const auto& row : rows)
        if (row->GetUnlockedOrSkipped() == 0)
            return row->Day;
    return -1;
}

int DataBaseManager::GetProgressMaxDayByGrade(int grade) {
    if (!KanjiProgressData || grade < 1 || grade > 5)
        return -1;
    // Grades run from 1 to 5 and the array from 0, so grade 5 reads index 4; the check above keeps
    // the index in that range.
    return KanjiProgressData->MaxDayByGrade[static_cast<std::size_t>(grade - 1)];
}

// A missing kanji, entry or "d" field counts as not done, the same as any value other than 1.
bool DataBaseManager::CheckKanjiProgress(std::string_view dict, std::string_view kanji) {
    const auto* words = UserData_KanjiList.Find(kanji);
    if (!words)
        return false;
    const auto* record = words->Find(dict);
    if (!record)
        return false;
    const int* done = record->Find("d");
    return done && *done == 1;
}

// ---- Kanji queries --------------------------------------------------------------------------------

std::vector<std::string> DataBaseManager::GetUnlockedKanjiList() {
    std::vector<std::string> kanji;
    kanji.reserve(UserData_KanjiList.size());
    for (const auto& [character, words] : UserData_KanjiList)
        kanji.push_back(character);
    return kanji;
}

std::vector<KanjiRef> DataBaseManager::GetUnlockedKanjiInstantList() {
    std::vector<KanjiRef> kanji;
    // Unlocked kanji without a record in KanjiDict are left out, so this list can be shorter than
    // the one from GetUnlockedKanjiList.
    for (const auto& [character, words] : UserData_KanjiList)
        if (const auto* record = KanjiDict.Find(character))
            kanji.push_back(*record);
    return kanji;
}

std::vector<KanjiRef> DataBaseManager::GetUnlockedUnlearntKanjiList() {
    std::vector<KanjiRef> kanji;
    for (const auto& [character, words] : UserData_KanjiList) {
        const auto* record = KanjiDict.Find(character);
        // Level is the count stored by GetAllKanjiLevels, so this answer reflects progress as of
        // the last time levels were set.
        if (record && (*record)->Level() < (*record)->MaxLevel())
            kanji.push_back(*record);
    }
    return kanji;
}

std::vector<KanjiRef> DataBaseManager::GetKanjiListByGrade(int grade) {
    std::vector<KanjiRef> kanji;
    for (const auto& record : KanjiList)
        if (record->SValues().Grade == grade)
            kanji.push_back(record);
    return kanji;
}

// The result follows the order of KanjiList, not the order of characters in the word, and a
// character repeated in the word does not repeat its record.
std::vector<KanjiRef> DataBaseManager::GetPairKanji(const WordInstant& wordInstant) {
    std::vector<KanjiRef> kanji;
    for (const auto& record : KanjiList)
        if (wordInstant.Word.find(record->Kanji()) != std::string::npos)
            kanji.push_back(record);
    return kanji;
}

// ---- Word queries ---------------------------------------------------------------------------------

std::vector<WordRef> DataBaseManager::GetLearnedWords() {
    std::vector<WordRef> words;
    OrderedMap<std::string, bool> seen;
    for (const auto& [kanji, entries] : UserData_KanjiList) {
        for (const auto& [wordID, entry] : entries) {
            const auto* word = VocabDict.Find(wordID);
            // The same word ID can appear under several kanji; only its first appearance is
            // returned. IDs missing from VocabDict are skipped.
            if (word && seen.Insert(wordID, true))
                words.push_back(*word);
        }
    }
    return words;
}

// Returns the words listed under every character of kanjiList. One character without words makes
// the whole answer empty, as does an empty input.
std::vector<WordRef> DataBaseManager::GetPairWords(const WordsByKanji& source, std::string_view kanjiList) {
    std::vector<std::vector<WordRef>> working;
    for (std::size_t pos = 0; pos < kanjiList.size();) {
        const std::string_view kanji = TableText::NextCodePoint(kanjiList, pos);
        const auto* list = source.Find(kanji);
        if (!list || list->empty())
            return {};
        // In front of every list of as many words or fewer: the longest first, and among equals
        // the list of the later character.
        const auto at = std::find_if(working.begin(), working.end(),
                                     [&](const auto& other) { return other.size() <= list->size(); });
        working.insert(at, *list);
    }
    if (working.empty())
        return {};
    // Filters the first list by the second, drops the second, and repeats until one list is left
    // or nothing remains. Lists of 2, 5 and 2 words are held as 5, 2, 2: the five are filtered
    // twice, and the survivors keep the order of the longest list.
    while (working.size() >= 2 && !working[0].empty()) {
        const auto& second = working[1];
        std::erase_if(working[0], [&](const WordRef& word) {
            return std::find(second.begin(), second.end(), word) == second.end();
        });
        working.erase(working.begin() + 1);
    }
    return working[0];
}

// Rewrites the shared word records in place, so every holder of these records sees the plain text.
void DataBaseManager::CleanAllWordsHighlight() {
    for (const auto& word : VocabList)
        word->Word = ReplaceHighlight(word->Word);
}

// Removes each stretch from "<" to the next ">" on the same line, so "<b>a</b>c" becomes "ac". The
// content is not checked: "1 < 2 <b>x" becomes "1 x", because the first "<" pairs with the first
// ">" after it.
std::string DataBaseManager::ReplaceHighlight(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    std::size_t pos = 0;
    while (pos < input.size()) {
        const std::size_t open = input.find('<', pos);
        if (open == std::string_view::npos)
            break;
        const std::size_t close = input.find_first_of(">\n", open + 1);
        if (close != std::string_view::npos && input[close] == '>') {
            out.append(input.substr(pos, open - pos));
            pos = close + 1;
        } else {
            // No ">" before the line ends: this "<" is text; look again after it.
            out.append(input.substr(pos, open + 1 - pos));
            pos = open + 1;
        }
    }
    // Adds the text after the last tag, or the whole input when it has no "<".
    out.append(input.substr(std::min(pos, input.size())));
    return out;
}
