/*
 * Collects the game's constants as text under fixed names, so sentences shown to the player quote
 * the same numbers the rules use. FromConstants formats each constant and stores it through Set,
 * one slot per language; TextTable::Parse later fetches them with Find for its ${NAME} marks. The
 * names are plain strings that must match those marks exactly. If one is renamed here alone, each
 * row that uses the old name fails to parse and is left out of the table.
 */
#include "localization/TextValues.h"

#include <charconv>
#include <system_error>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"

#ifndef MIRELO_ABOUT_AUTHOR
// This default and the two below apply only when the build does not define the macro itself.
#define MIRELO_ABOUT_AUTHOR "Mirelo Team"
#endif
#ifndef MIRELO_ABOUT_EMAIL
#define MIRELO_ABOUT_EMAIL "contact@mirelo.example"
#endif
#ifndef MIRELO_ABOUT_CONTRIBUTOR
#define MIRELO_ABOUT_CONTRIBUTOR "Mirelo Community"
#endif

namespace {

// The separator goes only between values: 2, 5, 9 with ", " gives "2, 5, 9", and an empty array
// gives an empty string.
template <typename Array>
std::string Joined(const Array& values, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += separator;
        out += TextValues::FormatInt(values[i]);
    }
    return out;
}

}  // namespace

std::string TextValues::FormatInt(long long value) {
    return std::to_string(value);
}

std::string TextValues::FormatFraction(float value) {
    char buf[32];
    // to_chars never looks at the locale, so a German or French device still reads "0.1".
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    if (result.ec != std::errc())
        return "0";
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    return std::string(buf, result.ptr);
}

// For values that read the same in both languages, such as numbers and colours. Setting a name
// again replaces its earlier value.
void TextValues::Set(std::string name, std::string both) {
    std::string copy = both;
    values_[std::move(name)] = {std::move(both), std::move(copy)};
}

void TextValues::Set(std::string name, std::string vietnamese, std::string english) {
    values_[std::move(name)] = {std::move(vietnamese), std::move(english)};
}

// Null for an unknown name, which the parser reports as an error of that row. Otherwise the
// pointer leads into this object's map.
const std::array<std::string, 2>* TextValues::Find(std::string_view name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

TextValues TextValues::FromConstants() {
    using GM = GameManager;
    using KC = KanjiCard;
    using KB = KanjiBoardGameManager;
    TextValues v;
    // Both helpers fill the two languages with the same digits, so no number is formatted per
    // language.
    const auto integer = [&](std::string name, long long value) { v.Set(std::move(name), FormatInt(value)); };
    const auto fraction = [&](std::string name, float value) {
        v.Set(std::move(name), FormatFraction(value));
    };

    // Already strings, so they are stored unformatted.
    v.Set("Hex_Primary", ColorManager::Hex_Primary);
    v.Set("Hex_Info", ColorManager::Hex_Info);
    v.Set("Hex_White", ColorManager::Hex_White);
    v.Set("Hex_KanjiCardSpell4", ColorManager::Hex_KanjiCardSpell4);

    integer("MaxVideoViewsADay", GM::MaxVideoViewsADay);
    integer("DAILY_TASK_BONUS", GM::DAILY_TASK_BONUS);
    integer("MAX_WORD_LEVEL", GM::MAX_WORD_LEVEL);
    integer("KMG_MAX_QUICK_KANJI", GM::KMG_MAX_QUICK_KANJI);
    integer("GOLD_POINT_EXCHANGE", GM::GOLD_POINT_EXCHANGE);
    integer("DEFAULT_UNLOCKED_CARDS", GM::DEFAULT_UNLOCKED_CARDS);
    integer("KANJI_PRICE", GM::KANJI_PRICE);
    v.Set("CUR_APP_VERSION", GM::CUR_APP_VERSION);

    fraction("BONUS_BOOST", KC::BONUS_BOOST);
    fraction("BONUS_BOOST_CARD", KC::BONUS_BOOST_CARD);
    fraction("BONUS_BOOST_WORD", KC::BONUS_BOOST_WORD);
    fraction("BONUS_INIT", KC::BONUS_INIT);
    fraction("BONUS_HP", KC::BONUS_HP);
    fraction("BONUS_ATK", KC::BONUS_ATK);
    fraction("BONUS_ARM", KC::BONUS_ARM);
    fraction("MAX_BONUS_ARM", KC::MAX_BONUS_ARM);
    fraction("BONUS_WEEKLY_WORD", KC::BONUS_WEEKLY_WORD);
    fraction("BONUS_WEEKLY_WORD_APPEAR_RATE", KC::BONUS_WEEKLY_WORD_APPEAR_RATE);
    fraction("BONUS_STAR", KC::BONUS_STAR);
    integer("MAX_STAR", KC::MAX_STAR);

    integer("MIN_PLAYER", KB::MIN_PLAYER);
    integer("MAX_PLAYER", KB::MAX_PLAYER);
    integer("MAX_PLAYER_HP", KB::MAX_PLAYER_HP);
    integer("BUFFER_QUESTION_AMOUNT", KB::BUFFER_QUESTION_AMOUNT);
    // One name per element, "BUFFER_EFFECTS[0]" and so on. The set follows the array's size, so
    // removing an element also removes the name that texts may refer to.
    for (std::size_t i = 0; i < KB::BUFFER_EFFECTS.size(); ++i)
        integer("BUFFER_EFFECTS[" + std::to_string(i) + "]", KB::BUFFER_EFFECTS[i]);
    fraction("BUFFER_EFFECT_CRIT", KB::BUFFER_EFFECT_CRIT);
    integer("BUFFER_PRICE", KB::BUFFER_PRICE);
    integer("INTEREST_WIN_LOSE_DISTANCE", KB::INTEREST_WIN_LOSE_DISTANCE);
    integer("INTEREST_WIN_LOSE_AMOUNT", KB::INTEREST_WIN_LOSE_AMOUNT);
    integer("INTEREST_GOLD_STEP", KB::INTEREST_GOLD_STEP);
    // ".Count" is just part of the name; the value is the array's length.
    integer("INTEREST_GOLD.Count", static_cast<long long>(KB::INTEREST_GOLD.size()));
    integer("WIN_GOLD", KB::WIN_GOLD);
    integer("DRAW_GOLD", KB::DRAW_GOLD);
    integer("LOSE_GOLD", KB::LOSE_GOLD);
    integer("MAX_BOOST_AMOUNT", KB::MAX_BOOST_AMOUNT);
    v.Set("BOOST_ROUND", Joined(KB::BOOST_ROUND, ", "));
    // The name looks like a formula, but nothing evaluates it: the product is worked out here. An
    // amount of 3 with 4 rounds would be stored as "12".
    integer("MAX_BOOST_AMOUNT*BOOST_ROUND.Count",
            KB::MAX_BOOST_AMOUNT * static_cast<long long>(KB::BOOST_ROUND.size()));
    integer("MAX_ROUND", KB::MAX_ROUND);
    integer("BOOST_BONUS_TANGO_STEP", KB::BOOST_BONUS_TANGO_STEP);
    integer("BOOST_BONUS_YOJI_STEP", KB::BOOST_BONUS_YOJI_STEP);
    fraction("SPELL_DAMAGE_TANGO", KB::SPELL_DAMAGE_TANGO);
    fraction("SPELL_DAMAGE_YOJI", KB::SPELL_DAMAGE_YOJI);
    fraction("BONUS_HP_TANGO", KB::BONUS_HP_TANGO);
    fraction("BONUS_HP_YOJI", KB::BONUS_HP_YOJI);
    integer("RARITY_TO_STRICT_UPGRADE", KB::RARITY_TO_STRICT_UPGRADE);
    integer("REFRESH_PRICE", KB::REFRESH_PRICE);
    integer("EXP_PRICE", KB::EXP_PRICE);
    integer("EXP_AMOUNT", KB::EXP_AMOUNT);
    integer("MAX_CARD_ON_WAIT", KB::MAX_CARD_ON_WAIT);
    integer("MAX_LEVEL", KB::MAX_LEVEL);
    integer("SHOPPING_TIME", KB::SHOPPING_TIME);

    v.Set("ABOUT_AUTHOR", MIRELO_ABOUT_AUTHOR);
    v.Set("ABOUT_EMAIL", MIRELO_ABOUT_EMAIL);
    v.Set("ABOUT_CONTRIBUTOR", MIRELO_ABOUT_CONTRIBUTOR);
    return v;
}
