/*
 * Builds the list of hiragana sound parts and cuts words into them. SoundParts joins the tables
 * below into one list without duplicates; CutIntoParts splits a word into characters and, from
 * left to right, takes the longest part it can grow one character at a time. That growth relies on
 * the beginnings of a longer part being parts too.
 */
#include "shell/SoundParts.h"

#include <array>

namespace {

// Each single syllable, with its long form (empty: none).
struct Syllable {
    const char* kana;
    const char* longForm;
};

// The array size has to match the rows: too many do not compile, and too few would leave null
// pointers that SoundParts then reads as strings.
constexpr std::array<Syllable, 71> SYLLABLES{{
    {"あ", "ああ"}, {"い", "いい"}, {"う", "うう"}, {"え", "ええ"}, {"お", "おう"}, {"か", ""},
    {"き", ""},     {"く", ""},     {"け", ""},     {"こ", "こう"}, {"さ", ""},     {"し", ""},
    {"す", ""},     {"せ", ""},     {"そ", "そう"}, {"た", ""},     {"ち", ""},     {"つ", ""},
    {"て", ""},     {"と", "とう"}, {"な", ""},     {"に", ""},     {"ぬ", ""},     {"ね", ""},
    {"の", "のう"}, {"は", ""},     {"ひ", ""},     {"ふ", ""},     {"へ", ""},     {"ほ", "ほう"},
    {"ま", ""},     {"み", ""},     {"む", ""},     {"め", ""},     {"も", "もう"}, {"や", ""},
    {"ゆ", ""},     {"よ", "よう"}, {"ら", ""},     {"り", ""},     {"る", ""},     {"れ", ""},
    {"ろ", "ろう"}, {"わ", ""},     {"を", ""},     {"ん", ""},     {"が", ""},     {"ぎ", ""},
    {"ぐ", ""},     {"げ", ""},     {"ご", "ごう"}, {"ざ", ""},     {"じ", ""},     {"ず", ""},
    {"ぜ", ""},     {"ぞ", "ぞう"}, {"だ", ""},     {"ぢ", ""},     {"づ", ""},     {"で", ""},
    {"ど", "どう"}, {"ば", ""},     {"び", ""},     {"ぶ", ""},     {"べ", ""},     {"ぼ", "ぼう"},
    {"ぱ", ""},     {"ぴ", ""},     {"ぷ", ""},     {"ぺ", ""},     {"ぽ", "ぽう"},
}};

// Combined with small-kana tails in SoundParts: five plain or long tails give 50 parts, and three
// ending in っ give 30 more.
constexpr std::array<const char*, 10> CONTRACTED_HEADS{"き", "し", "ち", "に", "み",
                                                       "り", "ぎ", "じ", "び", "ぴ"};

// Fragments of words: stems, endings and short whole words. Kept prefix-closed (see the header).
constexpr const char* FRAGMENTS[] = {
    // as in あいかわらず, あおじろい
    "あい",
    "かわ",
    "あお",
    "じろ",
    "じろい",
    "する",
    "して",
    "した",
    "しま",
    "します",
    "ます",
    "です",
    "ない",
    "たい",
    "まし",
    "ました",
    "ませ",
    "ません",
    "でし",
    "でした",
    // pronouns, places, numbers
    "わた",
    "わたし",
    "あな",
    "あなた",
    "ここ",
    "そこ",
    "あそ",
    "あそこ",
    "どこ",
    "だれ",
    "なに",
    "いつ",
    "ひと",
    "ひとつ",
    "ふた",
    "ふたつ",
    "みっ",
    "みっつ",
    "よっ",
    "よっつ",
    "いつつ",
    "むっ",
    "むっつ",
    "なな",
    "ななつ",
    "やっ",
    "やっつ",
    "ここの",
    "とお",
    "いち",
    "さん",
    "よん",
    "ろく",
    "はち",
    "きゅ",
    "じゅ",
    "せん",
    "まん",
    // frequent stems and words
    "やま",
    "かわい",
    "うみ",
    "そら",
    "あめ",
    "ゆき",
    "かぜ",
    "はな",
    "くさ",
    "いぬ",
    "ねこ",
    "とり",
    "さか",
    "さかな",
    "くち",
    "みみ",
    "あし",
    "あたま",
    "あた",
    "から",
    "からだ",
    "こころ",
    "ここ",
    "がく",
    "がっ",
    "がっこ",
    "せい",
    "せん",
    "せんせ",
    "せんせい",
    "にほ",
    "にほん",
    "にっ",
    "ほん",
    "ごご",
    "ごぜ",
    "ごぜん",
    "まえ",
    "うし",
    "うしろ",
    "なか",
    "そと",
    "うえ",
    "した",
    "みぎ",
    "ひだ",
    "ひだり",
    "てん",
    "てんき",
    "でん",
    "でんし",
    "でんしゃ",
    "でんわ",
    "くる",
    "くるま",
    "みち",
    "まち",
    "むら",
    "もり",
    "はや",
    "はやい",
    "おそ",
    "おそい",
    "おお",
    "おおき",
    "おおきい",
    "ちい",
    "ちいさ",
    "ちいさい",
    "あた",
    "あたら",
    "あたらし",
    "あたらしい",
    "ふる",
    "ふるい",
    "たか",
    "たかい",
    "やす",
    "やすい",
    "しろ",
    "しろい",
    "くろ",
    "くろい",
    "あか",
    "あかい",
    "あおい",
    "きい",
    "きいろ",
    "たべ",
    "たべる",
    "のむ",
    "みる",
    "きく",
    "かく",
    "よむ",
    "いく",
    "かえ",
    "かえる",
    "あう",
    "まつ",
    "かい",
    "かう",
    "うた",
    "うたう",
    "おも",
    "おもう",
    "おもい",
    "いう",
    "しん",
    "しんぶ",
    "しんぶん",
    "じん",
    "じかん",
    "じか",
    "かん",
    "かんじ",
    "けん",
    "げん",
    "こと",
    "ことば",
    "もの",
    "ばん",
    "ばんご",
    "ばんごう",
    "じょ",
    "じょう",
    "ちゃ",
    "ちゃん",
    "さま",
    "くん",
    "ねん",
    "がつ",
    "にち",
    "よう",
    "ようび",
    "ゃ",
    "ゅ",
    "ょ",
};

// In UTF-8 the bytes after a character's first have the form 10xxxxxx.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

const std::vector<std::string>& SoundParts() {
    // Built once, on the first call; later calls return a reference to the same list, which lasts
    // for the whole run.
    static const std::vector<std::string> parts = [] {
        std::vector<std::string> out;
        std::unordered_set<std::string> seen;
        auto add = [&](std::string part) {
            // The tables overlap: ここ stands twice among the fragments, and よう is also the long
            // form of よ. The first occurrence keeps its place, so the order of the loops below
            // fixes the order of the list.
            if (seen.insert(part).second)
                out.push_back(std::move(part));
        };
        for (const Syllable& s : SYLLABLES) {
            add(s.kana);
            // An empty long form is left out, otherwise the empty string would become a part.
            if (*s.longForm)
                add(s.longForm);
        }
        for (const char* head : CONTRACTED_HEADS)
            for (const char* tail : {"ゃ", "ゅ", "ゅう", "ょ", "ょう"})
                add(std::string(head) + tail);
        for (const Syllable& s : SYLLABLES)
            add(std::string(s.kana) + "っ");
        for (const char* head : CONTRACTED_HEADS)
            for (const char* tail : {"ゃっ", "ゅっ", "ょっ"})
                add(std::string(head) + tail);
        for (const char* fragment : FRAGMENTS)
            add(fragment);
        return out;
    }();
    return parts;
}

std::vector<std::string> SplitCharacters(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t n = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: hiragana start with 0xE3 and take 3 bytes. A stray
        // continuation byte counts as a piece of 1.
        const std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Stops at the end of the text or at a byte that does not continue the character, so a
        // cut-off sequence gives a shorter piece. Since n starts at 1, the outer loop always moves
        // on.
        while (n < want && i + n < text.size() && IsContinuation(static_cast<unsigned char>(text[i + n])))
            ++n;
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// With the parts from SoundParts, たべます grows from た to たべ, stops because たべま is no part, and then
// takes ます: the result is たべ, ます. An empty word gives an empty result.
std::vector<std::string> CutIntoParts(std::string_view word, const std::unordered_set<std::string>& parts) {
    const std::vector<std::string> chars = SplitCharacters(word);
    std::vector<std::string> result;
    std::size_t at = 0;  // the remaining word starts here
    while (at < chars.size()) {
        // A character that is no part by itself is passed over and leaves no trace: らーめん gives ら,
        // め, ん.
        if (!parts.contains(chars[at])) {
            ++at;
            continue;
        }
        std::string hit = chars[at];
        std::size_t n = 1;
        for (;;) {
            // Checked before the next character is read, which would otherwise lie past the end of
            // chars.
            if (at + n == chars.size()) {  // the hit is the whole remaining word
                result.push_back(hit);
                return result;
            }
            std::string longer = hit + chars[at + n];
            // The first miss ends the growth, even if a still longer part exists. Were でんし not in
            // the set, でんしゃ would stop at でん and continue with しゃ.
            if (!parts.contains(longer))
                break;
            hit = std::move(longer);
            ++n;
        }
        result.push_back(hit);
        // Here n counts characters, not bytes, and is at least 1, so the rest of the word gets
        // shorter each time.
        at += n;
    }
    return result;
}
