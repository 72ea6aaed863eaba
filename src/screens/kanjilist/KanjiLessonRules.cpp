/*
 * Picks the kanji for a lesson's matching game and splits a phono-semantic kanji into its radical
 * and its sound part. The two halves are independent: the first works on the caller's list and
 * random source, the second looks everything up in the shared dictionaries of DataBaseManager.
 * Those dictionaries must be filled first, since a radical that isn't found there ends the reading
 * with an empty result.
 */
#include "screens/kanjilist/KanjiLessonRules.h"

#include "content/DataBaseManager.h"
#include "content/KanjiExtraInstant.h"
#include "content/KanjiInstant.h"
#include "content/RadicalInstant.h"
#include "content/TableText.h"
#include "engine/Random.h"

namespace kanjilesson {

// Drawn entries are erased from the caller's own vector, so pass a copy if the full pool is still
// needed. Results are appended to `out`, which keeps what it already held.
void DrawWithoutReplacement(std::vector<KanjiRef>& pool, std::size_t count, engine::Random& random,
                            std::vector<KanjiRef>& out) {
    for (std::size_t i = 0; i < count && !pool.empty(); ++i) {
        const int at = random.Range(0, static_cast<int>(pool.size()));
        out.push_back(pool[static_cast<std::size_t>(at)]);
        pool.erase(pool.begin() + at);
    }
}

std::vector<KanjiRef> LessonGameKanji(const KanjiRef& kanji, const std::vector<KanjiRef>& all, int size,
                                      engine::Random& random) {
    std::vector<KanjiRef> out{kanji};
    // A null kanji comes back as a list with one null entry, not as an empty list.
    if (!kanji || size <= 1)
        return out;
    const int grade = kanji->SValues().Grade;
    std::vector<KanjiRef> unlocked, locked;
    for (const auto& k : all) {
        // Comparing the text as well as the pointer keeps out a second record of the same
        // character.
        if (!k || k == kanji || k->Kanji() == kanji->Kanji() || k->SValues().Grade != grade)
            continue;
        (k->GetUnlock() == 1 ? unlocked : locked).push_back(k);
    }
    const std::size_t wanted = static_cast<std::size_t>(size - 1);
    // With size 5, four more are wanted: 3 unlocked all go in and 1 locked is drawn, while 6
    // unlocked give 4 random ones and no locked.
    if (unlocked.size() < wanted) {
        out.insert(out.end(), unlocked.begin(), unlocked.end());
        DrawWithoutReplacement(locked, wanted - unlocked.size(), random, out);
    } else {
        DrawWithoutReplacement(unlocked, wanted, random, out);
    }
    return out;
}

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return !part.empty() && text.find(part) != std::string::npos;
}

}  // namespace

PhonoSemantic ReadPhonoSemantic(const KanjiInstant& kanji) {
    PhonoSemantic out;
    const std::string& r = kanji.SValues().Radical;
    const auto* radical = DataBaseManager::RadicalDict.Find(r);
    if (radical == nullptr || !*radical)
        return out;
    out.known = true;
    out.components = kanji.FormReference().empty() ? kanji.Components()
                                                   : TableText::SplitNonEmpty(kanji.FormReference(), ' ');
    out.radicalLine = r;
    if (!(*radical)->Variant.empty())
        out.radicalLine += " <size=24>[" + (*radical)->Variant + "]</size>";
    if (out.components.size() != 2)
        return out;
    for (const std::string& c : out.components) {
        const auto* record = DataBaseManager::RadicalDict.Find(c);
        // The variant test runs both ways, because either record may be the one that lists the
        // other's form.
        const bool isRadical =
            record != nullptr && *record &&
            (*record == *radical || Contains((*record)->Variant, r) || Contains((*radical)->Variant, c));
        if (isRadical) {
            out.radicalLine = c == r ? c : c + " [" + r + "]";
            continue;
        }
        out.soundParts += c;
        // The extra dictionary is asked only when the main one has no record; found in neither,
        // the part is shown without a reading.
        if (const auto* k = DataBaseManager::KanjiDict.Find(c); k && *k)
            out.soundPronounce = (*k)->GetOnYomi() + "\n" + (*k)->Meaning();
        else if (const auto* e = DataBaseManager::KanjiExtraDict.Find(c); e && *e)
            out.soundPronounce = (*e)->Onyomi + "\n" + (*e)->Meaning();
    }
    return out;
}

}  // namespace kanjilesson
