#pragma once
// One kanji of the built-in kanji table, shared by every list of the database, and the questions a
// screen asks about the user's relation to it (unlocked, word levels, last practice).

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/KanjiSortValues.h"

class WordInstant;

class KanjiInstant {
public:
    // Indexes into SValues(); TotalType is their count and stands for the study-plan day.
    static constexpr int RadicalType = 0;
    static constexpr int StrokeType = 1;
    static constexpr int GradeType = 2;
    static constexpr int TotalType = 3;

    KanjiInstant(std::string kanji, std::string meaningEn, std::string meaningVi, std::string reading,
                 std::string furigana, int maxLevel, std::vector<std::string> components,
                 std::array<std::string, 3> similar, KanjiSortValues sValues,
                 std::vector<std::string> pairWords, int formType, std::string formExplainEn,
                 std::string formExplainVi, std::string formReference);

    const std::string& Kanji() const { return kanji; }
    // Vietnamese or English by GameManager::GameLanguage at the time of the call.
    const std::string& Meaning() const;
    const std::string& FormExplain() const;
    const std::string& Reading() const { return reading; }
    const std::string& Furigana() const { return furigana; }
    int MaxLevel() const { return maxLevel; }
    const std::vector<std::string>& Components() const { return components; }
    const std::array<std::string, 3>& Similar() const { return similar; }
    const KanjiSortValues& SValues() const { return sValues; }
    const std::vector<std::string>& PairWords() const { return pairWords; }
    int Level() const { return level; }
    void SetLevel(int value) { level = value; }
    int Temp() const { return temp; }
    void SetTemp(int value) { temp = value; }
    int FormType() const { return formType; }
    void SetFormType(int value) { formType = value; }
    const std::string& FormReference() const { return formReference; }
    void SetFormReference(std::string value) { formReference = std::move(value); }
    const std::string& MeaningEn() const { return meaningEn; }
    const std::string& MeaningVi() const { return meaningVi; }

    // 1 when the user's kanji data holds this kanji (it is unlocked), else 0.
    int GetUnlock() const;
    // Kun readings (pieces without katakana) joined by ",", brackets and "-" kept.
    std::string GetKunYomi() const;
    // On readings (pieces with katakana) without brackets, joined by ",".
    std::string GetOnYomi() const;
    // The parts, leaving out every "?".
    std::vector<std::string> GetComponents() const;
    // The latest "m" stamp (yyyyMMddHH) of the kanji's word entries; 0 when locked or none has one.
    int GetModifiedDay() const;
    // The user's level of one of this kanji's words; 0 when locked or the word has no entry.
    int GetWordLevel(std::string_view wordID) const;
    // The kanji's words that the vocabulary holds, learnt ones first, table order otherwise.
    std::vector<std::shared_ptr<WordInstant>> GetPairWordList() const;
    // The first Han-Viet reading in upper case ("TRƯỜNG"), or "".
    std::string GetHanViet() const;
    // The Han-Viet reading of a whole word in round brackets ("(NHẬT BẢN)"), from the table kanji
    // among its characters; "" when it has none.
    static std::string GetHanViet(std::string_view word);
    // The same appended to out (which keeps its capacity: the word parse reuses its records' texts).
    static void AppendHanViet(std::string& out, std::string_view word);

private:
    std::string kanji;
    std::string meaningEn;
    std::string meaningVi;
    std::string reading;
    std::string furigana;
    int maxLevel;
    std::vector<std::string> components;
    std::array<std::string, 3> similar;
    KanjiSortValues sValues;
    std::vector<std::string> pairWords;
    int level = 0;
    int temp = 0;
    int formType;
    std::string formExplainEn;
    std::string formExplainVi;
    std::string formReference;
    std::string hanViet_;  // from meaningVi, which never changes: the word parse asks for it ~10^5 times
};
