#pragma once
// Pure rules of the formation lesson: the short matching game on the taught kanji, and the
// reading of a phono-semantic kanji's two components.

#include <memory>
#include <string>
#include <vector>

class KanjiInstant;
namespace engine {
class Random;
}

namespace kanjilesson {

using KanjiRef = std::shared_ptr<KanjiInstant>;

// The game's kanji: `kanji` first, then others of its grade from `all` up to `size` in total: the
// unlocked ones drawn at random when there are at least size − 1 of them, else all of them and
// locked ones drawn at random. Draws never repeat a kanji; a grade too small gives a shorter list.
std::vector<KanjiRef> LessonGameKanji(const KanjiRef& kanji, const std::vector<KanjiRef>& all, int size,
                                      engine::Random& random);

// Takes `count` kanji from `pool` at random without repetition (fewer when the pool runs out): each
// pick is a uniform index of what remains.
void DrawWithoutReplacement(std::vector<KanjiRef>& pool, std::size_t count, engine::Random& random,
                            std::vector<KanjiRef>& out);

// The lesson's split of a phono-semantic kanji whose radical is `radical`.
struct PhonoSemantic {
    std::vector<std::string> components;  // as shown, joined by one blank
    std::string radicalLine;              // the radical (the component that is it, and "[r]")
    std::string soundParts;               // the component(s) that decide the reading
    std::string soundPronounce;           // their on readings and meaning, when known
    bool known = false;                   // the radical is one of the radical table
};
// `formReference` split at blanks when it is not empty, else the kanji's own components; the
// components are read only when there are exactly two.
PhonoSemantic ReadPhonoSemantic(const KanjiInstant& kanji);

}  // namespace kanjilesson
