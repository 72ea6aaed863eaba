#pragma once
// The one in-memory store of the run: the built-in content (rebuilt by every loading pass) and the
// user's learning data (filled at start from the cache files or the cloud, then changed in place),
// with the queries the screens ask of them.
//
// Sections: records · built-in content · study plan · user data · loading · queries.
//
// Threading: main thread only once start-up is over; the user collections are filled before the
// loading pass starts. Every map enumerates in insertion order. Each filler builds a new container
// and replaces the field whole; records are shared by every container that holds them, so a change
// to a record (a kanji's level, a word's text) is seen through all of them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentOptions.h"
#include "content/KanjiExtraInstant.h"
#include "content/KanjiInstant.h"
#include "content/KanjiProgressInstant.h"
#include "content/OrderedMap.h"
#include "content/ProgressData.h"
#include "content/RadicalInstant.h"
#include "content/WordInstant.h"
#include "engine/Task.h"

using KanjiRef = std::shared_ptr<KanjiInstant>;
using WordRef = std::shared_ptr<WordInstant>;
using WordsByKanji = OrderedMap<std::string, std::vector<WordRef>>;
// kanji → word id → {"l": level 0..MAX_WORD_LEVEL, "m": yyyyMMddHH}; "s" → {"d": 1} marks a plan
// day done. A kanji is unlocked exactly when it is a key.
using UserKanjiData = OrderedMap<std::string, OrderedMap<std::string, OrderedMap<std::string, int>>>;

class DataBaseManager {
public:
    DataBaseManager() = delete;

    // ---- Built-in content ---------------------------------------------------------------------
    static inline std::vector<KanjiRef> KanjiList;                          // table order
    static inline OrderedMap<std::string, KanjiRef> KanjiDict;              // kanji → record
    static inline OrderedMap<int, std::vector<KanjiRef>> KanjiDictByGrade;  // grade → table order
    static inline OrderedMap<std::string, std::shared_ptr<KanjiExtraInstant>> KanjiExtraDict;
    static inline std::vector<WordRef> VocabList;              // every word, file order
    static inline OrderedMap<std::string, WordRef> VocabDict;  // word id → word
    static inline std::vector<WordRef> TangoList;              // type "1" words
    static inline OrderedMap<std::string, WordRef> TangoDict;
    static inline std::vector<WordRef> YojiList;  // type "2" words (idioms)
    static inline OrderedMap<std::string, WordRef> YojiDict;
    static inline WordsByKanji VocabDictByKanji;      // type "1" or "2" words holding the kanji
    static inline WordsByKanji TangoDictByKanji;      // type "1" words
    static inline WordsByKanji YojiDictByKanji;       // type "2" words
    static inline WordsByKanji Yoji2WordDictByKanji;  // type "2" words of exactly 2 kanji
    static inline WordsByKanji Yoji3WordDictByKanji;  // type "2" words of exactly 3 kanji
    static inline OrderedMap<std::string, std::shared_ptr<RadicalInstant>> RadicalDict;  // radical or variant
    static inline OrderedMap<std::string, std::string> KanjiComponentDict;  // kanji → outline text
    static inline OrderedMap<std::string, std::string> VideoDict;           // clip key → video id

    // ---- Study plan ---------------------------------------------------------------------------
    static inline std::shared_ptr<ProgressData> KanjiProgressData;  // null until a plan was chosen
    static inline std::optional<std::vector<std::shared_ptr<KanjiProgressInstant>>> KanjiProgressList;
    static inline bool IsSetProgress = false;
    static inline bool IsFinishedLoading = false;  // set by the first complete pass, never cleared

    // The option values the content reads (see ContentOptions).
    static inline ContentOptions Options;

    // ---- User data ----------------------------------------------------------------------------
    static inline UserKanjiData UserData_KanjiList;
    // plan code → kanji → any integer: a present kanji counts as skipped in that plan
    static inline OrderedMap<std::string, OrderedMap<std::string, int>> UserData_ProgressSkippedKanjiList;
    static inline std::vector<std::string> UserData_Bookmarks;        // word ids in the order added
    static inline OrderedMap<std::string, int> UserData_VocabCheck;   // word id → 1 learnt, 0 not
    static inline std::vector<std::string> UserData_LeantKanjiCheck;  // kanji

    // ---- Loading ------------------------------------------------------------------------------
    // The loading pass, run to its end within the call: the language from the options, then every
    // built-in table and the vocabulary file, the active plan, the unlocked kanji's levels, and
    // IsFinishedLoading. A malformed built-in row stops it: the result carries that row's error and
    // IsFinishedLoading stays as it was. Options are stored into DataBaseManager::Options first.
    static LoadDataBaseResult LoadDataBase(const LoadDataBaseParams& params);
    // The same pass as the splash screen's timed task: the whole pass runs in the first step, inside
    // StartTask, then the task waits one frame and ends. LoadError tells a stopped pass apart.
    static engine::Task LoadDataBaseTask(LoadDataBaseParams params);
    static inline std::string LoadError;  // the error of the last pass that stopped, else ""

    // Each unlocked kanji's level: the number of its word entries whose "l" is
    // GameManager::MAX_WORD_LEVEL. Kanji missing from KanjiDict are skipped.
    static void GetAllKanjiLevels();

    // ---- Study-plan queries -------------------------------------------------------------------
    // Chooses the plan of Options ("s" or "k" with a grade other than "0"); otherwise keeps the
    // current plan state unchanged.
    static void GetProgress();
    // Drops the plan: both options become "0" (through OptionWriter when set) and IsSetProgress
    // false; the plan object and its rows stay.
    static void ResetProgress();
    // Writes an option through the user-data layer (cloud record and cache); installed by it.
    static inline void (*OptionWriter)(std::string_view key, std::string_view value) = nullptr;

    static std::vector<std::shared_ptr<KanjiProgressInstant>> GetKanjiProgressListByGrade(int grade);
    static std::vector<std::shared_ptr<KanjiProgressInstant>> GetKanjiProgressListByDay(int day, int grade);
    static std::vector<KanjiRef> GetKanjiInstantProgressListByDay(int day, int grade);
    // The first day of the current grade holding a kanji neither unlocked nor skipped, or -1.
    static int GetKanjiProgressCurrentDay();
    // The active plan's last day of `grade` (1..5); -1 without a plan or for another grade.
    static int GetProgressMaxDayByGrade(int grade);
    // Whether the unlocked kanji's record `dict` holds "d" = 1.
    static bool CheckKanjiProgress(std::string_view dict, std::string_view kanji);

    // ---- Kanji queries ------------------------------------------------------------------------
    static std::vector<std::string> GetUnlockedKanjiList();
    static std::vector<KanjiRef> GetUnlockedKanjiInstantList();
    // Unlocked kanji whose level is below their maxLevel (not every word learnt).
    static std::vector<KanjiRef> GetUnlockedUnlearntKanjiList();
    static std::vector<KanjiRef> GetKanjiListByGrade(int grade);
    // Table kanji that occur in the word's text, in table order.
    static std::vector<KanjiRef> GetPairKanji(const WordInstant& wordInstant);

    // ---- Word queries -------------------------------------------------------------------------
    // Every word with an entry under some unlocked kanji, once, in the order of first entry.
    static std::vector<WordRef> GetLearnedWords();
    // The words that `source` lists under every character of `kanjiList`, in the order of the
    // longest of those lists (of the later character among equals); empty when one has none.
    static std::vector<WordRef> GetPairWords(const WordsByKanji& source, std::string_view kanjiList);
    // Removes every "<...>" tag from the text of every word of VocabList.
    static void CleanAllWordsHighlight();
    // `input` without its "<...>" tags (a "<" with no ">" later on its line stays).
    static std::string ReplaceHighlight(std::string_view input);
};
