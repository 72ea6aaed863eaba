/*
 * Answers questions about one kanji by joining its fixed table row with shared state read at the
 * time of the call: the language, the user's word entries and the vocabulary. Unlock state and
 * word levels come straight from UserData_KanjiList, so a change there shows at the next call. The
 * Han-Viet reading is worked out once, in the constructor; AppendHanViet later finds it through
 * KanjiDict to build the reading of a whole word. KanjiDict and VocabDict must therefore be filled
 * before the queries that look things up in them.
 */
#include "content/KanjiInstant.h"

#include <algorithm>
#include <utility>

#include "content/DataBaseManager.h"
#include "content/TableText.h"
#include "content/WordInstant.h"
#include "core/GameManager.h"
#include "core/Helper.h"

namespace {

constexpr std::string_view kIdeographicComma = "\u3001";

// The pieces of a reading between ideographic commas, empty ones included.
std::vector<std::string_view> ReadingPieces(std::string_view reading) {
    // "a、b、" gives "a", "b" and ""; an empty reading gives one empty piece. The views point into
    // the text behind `reading`, which must outlive them.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = reading.find(kIdeographicComma, start);
        if (at == std::string_view::npos) {
            pieces.push_back(reading.substr(start));
            return pieces;
        }
        pieces.push_back(reading.substr(start, at - start));
        start = at + kIdeographicComma.size();
    }
}

// `what` must not be empty, as an empty text would be found again at the same place without end.
void RemoveAll(std::string& text, std::string_view what) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

// "[trường, trưởng] ..." → "TRƯỜNG"; "" unless the text starts with a closed bracket.
std::string FirstHanViet(std::string_view meaningVi) {
    if (meaningVi.empty() || meaningVi[0] != '[')
        return {};
    const std::size_t close = meaningVi.find(']');
    if (close == std::string_view::npos)
        return {};
    std::string_view readings = meaningVi.substr(1, close - 1);
    readings = readings.substr(0, readings.find(','));
    return TableText::ToUpper(readings);
}

const OrderedMap<std::string, OrderedMap<std::string, int>>* UserWords(const std::string& kanji) {
    return DataBaseManager::UserData_KanjiList.Find(kanji);
}

}  // namespace

KanjiInstant::KanjiInstant(std::string kanji, std::string meaningEn, std::string meaningVi,
                           std::string reading, std::string furigana, int maxLevel,
                           std::vector<std::string> components, std::array<std::string, 3> similar,
                           KanjiSortValues sValues, std::vector<std::string> pairWords, int formType,
                           std::string formExplainEn, std::string formExplainVi, std::string formReference)
    : kanji(std::move(kanji)),
      meaningEn(std::move(meaningEn)),
      meaningVi(std::move(meaningVi)),
      reading(std::move(reading)),
      furigana(std::move(furigana)),
      maxLevel(maxLevel),
      components(std::move(components)),
      similar(std::move(similar)),
      sValues(std::move(sValues)),
      pairWords(std::move(pairWords)),
      formType(formType),
      formExplainEn(std::move(formExplainEn)),
      formExplainVi(std::move(formExplainVi)),
      formReference(std::move(formReference)) {
    // `this->` is needed: the bare name means the parameter, which has already been moved from.
    hanViet_ = FirstHanViet(this->meaningVi);
}

const std::string& KanjiInstant::Meaning() const {
    return GameManager::GameLanguage == Languages::Vietnamese ? meaningVi : meaningEn;
}

const std::string& KanjiInstant::FormExplain() const {
    return GameManager::GameLanguage == Languages::Vietnamese ? formExplainVi : formExplainEn;
}

int KanjiInstant::GetUnlock() const {
    return DataBaseManager::UserData_KanjiList.contains(kanji) ? 1 : 0;
}

std::string KanjiInstant::GetKunYomi() const {
    std::string result;
    for (std::string_view piece : ReadingPieces(reading)) {
        if (Helper::HasKatakanaText(piece))
            continue;
        if (!result.empty())
            result += ',';
        result += piece;
    }
    // Empty pieces at the end leave commas behind: "い、、" joins to "い,," and is cut back to "い".
    // Trimming runs again after each removed comma because blanks may stand before it.
    while (true) {
        result.resize(TableText::TrimEnd(result).size());
        if (result.empty() || result.back() != ',')
            break;
        result.pop_back();
    }
    return result;
}

std::string KanjiInstant::GetOnYomi() const {
    std::string result;
    for (std::string_view piece : ReadingPieces(reading)) {
        if (!Helper::HasKatakanaText(piece))
            continue;
        // Only the bracket signs go, the text between them stays: "（カ）" becomes "カ".
        std::string on(piece);
        for (std::string_view bracket : {"\uFF08", "\uFF09", "(", ")"})
            RemoveAll(on, bracket);
        if (!result.empty())
            result += ',';
        result += TableText::Trim(on);
    }
    return result;
}

// Leaving out "?" shifts the later parts, so an index into the result is not an index into
// `components`.
std::vector<std::string> KanjiInstant::GetComponents() const {
    std::vector<std::string> parts;
    for (const std::string& part : components)
        if (part != "?")
            parts.push_back(part);
    return parts;
}

int KanjiInstant::GetModifiedDay() const {
    const auto* words = UserWords(kanji);
    if (!words)
        return 0;
    // Stamps are yyyyMMddHH numbers, so the largest is the latest. Entries without "m" are passed
    // over, and 0 means that no stamp was found.
    int latest = 0;
    for (const auto& [wordID, entry] : *words) {
        if (const int* stamp = entry.Find("m"))
            latest = std::max(latest, *stamp);
    }
    return latest;
}

// A locked kanji, a word without an entry and an entry without "l" all read as level 0.
int KanjiInstant::GetWordLevel(std::string_view wordID) const {
    const auto* words = UserWords(kanji);
    if (!words)
        return 0;
    const auto* entry = words->Find(wordID);
    if (!entry)
        return 0;
    const int* level = entry->Find("l");
    return level ? *level : 0;
}

std::vector<std::shared_ptr<WordInstant>> KanjiInstant::GetPairWordList() const {
    std::vector<std::shared_ptr<WordInstant>> words;
    words.reserve(pairWords.size());
    for (const std::string& id : pairWords) {
        if (const auto* word = DataBaseManager::VocabDict.Find(id))
            words.push_back(*word);
    }
    // Highest level first; the stable sort keeps table order among equals, so words w1 to w4 at
    // levels 0, 2, 0, 1 come out as w2, w4, w1, w3.
    std::stable_sort(words.begin(), words.end(), [this](const auto& a, const auto& b) {
        return GetWordLevel(a->ID) > GetWordLevel(b->ID);
    });
    return words;
}

std::string KanjiInstant::GetHanViet() const {
    return hanViet_;
}

std::string KanjiInstant::GetHanViet(std::string_view word) {
    std::string joined;
    AppendHanViet(joined, word);
    return joined;
}

// Appends each reading with a leading space, then turns the first space into the bracket: "HỌC"
// and "SINH" make " HỌC SINH", then "(HỌC SINH)". Text already in `out` stays, as `start` marks
// where the new part begins; when no character has a reading, `out` is left unchanged.
void KanjiInstant::AppendHanViet(std::string& out, std::string_view word) {
    const std::size_t start = out.size();
    for (std::size_t pos = 0; pos < word.size();) {
        const std::string_view character = TableText::NextCodePoint(word, pos);
        // A kanji made in Japan may have no reading (an empty bracket); it adds nothing, like a kana,
        // so that the readings stay separated by single spaces.
        const auto* kanji = DataBaseManager::KanjiDict.Find(character);
        if (kanji && !(*kanji)->hanViet_.empty()) {
            out += ' ';
            out += (*kanji)->hanViet_;
        }
    }
    if (out.size() == start)
        return;
    out[start] = '(';  // the first reading's leading space
    out += ')';
}
