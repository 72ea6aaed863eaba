/*
 * Stores a seat's stats and converts its cards and stats to and from text. Each stat setter writes
 * its field and then goes through Broadcast, which stays silent unless the record is the local
 * online one. Both readers validate untrusted text into temporary objects first, so a refused text
 * leaves existing records and lists as they were. A stats text becomes a separate record, which
 * ParseProperties then copies into a seated one through the setters.
 */
#include "cardgame/rules/PlayerInfo.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "cardgame/rules/PlayerBroadcaster.h"
#include "cardgame/rules/TeamCardFactory.h"
#include "content/TableText.h"

namespace {

PlayerBroadcaster* Net() {
    return KanjiBoardGameManager::networkManager;
}

// One kanji: a single code point of the CJK blocks of the basic multilingual plane.
bool IsKanjiCodePoint(std::string_view c) {
    const char32_t cp = TableText::DecodeCodePoint(c);
    if (cp == U'\uFFFD')
        return false;
    // The ranges are Extension A, the unified ideographs and the compatibility ideographs. Kana,
    // Latin letters and kanji beyond the basic plane are refused.
    return (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF);
}

// Decimal digits without sign or leading zero, within [0, max].
bool ParseCanonical(std::string_view text, int max, int& value) {
    // Four digits at most cannot overflow an int. "0" passes, "07" does not, so each number has
    // one spelling.
    if (text.empty() || text.size() > 4 || (text.size() > 1 && text[0] == '0'))
        return false;
    for (char ch : text)
        if (ch < '0' || ch > '9')
            return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number may already be written to value when it exceeds max, so callers must ignore it on
    // false.
    return ec == std::errc{} && end == text.data() + text.size() && value <= max;
}

// A JSON integer that fits an int (no fraction, no boolean).
bool JsonInt(const nlohmann::ordered_json& v, int& out) {
    // Unsigned values are tested first because is_number_integer is true for them too, and one
    // above the int64 range would turn wrong when read as signed. A number written as 3.0 is a
    // float and is refused.
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return false;
        out = static_cast<int>(n);
        return true;
    }
    if (!v.is_number_integer())
        return false;
    const auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(n);
    return true;
}

}  // namespace

// The setters pass the sender method as a member pointer; the call through it is still virtual, so
// the installed implementation runs.
void PlayerInfo::Broadcast(void (PlayerBroadcaster::*send)(int id, int value), int value) const {
    PlayerBroadcaster* net = Net();
    if (!IsMainPlayer || !net)
        return;
    (net->*send)(ID, value);
    net->SetProperties(SeatIndex(), ID);
}

// There is no comparison with the old value: setting the same amount again broadcasts again.
void PlayerInfo::SetGold(int value) {
    gold_ = value;
    Broadcast(&PlayerBroadcaster::SendUpdatedGoldEvent, gold_);
}

void PlayerInfo::SetHP(int value) {
    hp_ = value;
    Broadcast(&PlayerBroadcaster::SendUpdatedHPEvent, hp_);
}

void PlayerInfo::SetLevel(int value) {
    // The stored level is what gets broadcast, so a value above MAX_LEVEL is also sent as
    // MAX_LEVEL.
    level_ = std::min(value, KanjiBoardGameManager::MAX_LEVEL);
    Broadcast(&PlayerBroadcaster::SendUpdatedLevelEvent, level_);
}

void PlayerInfo::SetExp(int value) {
    exp_ = value;
    Broadcast(&PlayerBroadcaster::SendUpdatedExpEvent, exp_);
}

void PlayerInfo::SetBoostBonus(int value) {
    boostBonus_ = value;
    Broadcast(&PlayerBroadcaster::SendUpdatedBoostBonusEvent, boostBonus_);
}

void PlayerInfo::SetWinningStreak(int value) {
    winningStreak_ = value;
    Broadcast(&PlayerBroadcaster::SendUpdatedWinningStreakEvent, winningStreak_);
}

void PlayerInfo::SetLosingStreak(int value) {
    losingStreak_ = value;
    Broadcast(&PlayerBroadcaster::SendUpdatedLosingStreakEvent, losingStreak_);
}

// Buffers is a public field and writing it sends nothing, so code that changes the local record
// calls this afterwards.
void PlayerInfo::SyncBuffers() const {
    PlayerBroadcaster* net = Net();
    if (!IsMainPlayer || !net)
        return;
    net->SendUpdatedBuffersEvent(ID, Buffers);
    net->SetProperties(SeatIndex(), ID);
}

// Sends the id alone; BoostedWords is not touched here.
void PlayerInfo::SyncBoostAWord(std::string_view wordID) const {
    PlayerBroadcaster* net = Net();
    if (!IsMainPlayer || !net)
        return;
    net->SendBoostedAWordEvent(ID, wordID);
    net->SetProperties(SeatIndex(), ID);
}

int PlayerInfo::SeatIndex() const {
    const auto& seats = KanjiBoardGameManager::AllPlayerInfo;
    // Seats are matched by address, so a copy or a freshly read record yields -1 even if its
    // values equal those of a seated one.
    for (std::size_t i = 0; i < seats.size(); ++i)
        if (seats[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

// ---- Team strings ------------------------------------------------------------------------------

std::string PlayerInfo::GetTeamString(const std::vector<KanjiCardRef>& cards) {
    std::string out;
    // Within the reader's limits a piece takes at most 14 bytes: 3 for the kanji, 3 for flags and
    // star, 4 for the price, 2 for the slot and 2 separators.
    out.reserve(cards.size() * 16);
    char digits[16];
    const auto appendNumber = [&](int value) {
        out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    };
    for (const auto& card : cards) {
        out += card->Kanji();
        out += card->HasBonusInit ? '1' : '0';
        out += card->HasBonusBoost ? '1' : '0';
        // Star and price stand side by side without a separator, which works because the star is
        // one digit: in 会1024-0# the flags are 1 and 0, the star 2, the price 4 and the slot 0.
        appendNumber(card->Star);
        appendNumber(card->Price);
        out += '-';
        appendNumber(card->LocationIndex);
        out += '#';
    }
    return out;
}

bool PlayerInfo::TryParseTeamString(std::vector<KanjiCardRef>& list, std::string_view text, int slots) const {
    if (text.size() > MAX_TEAM_STRING)
        return false;
    // Used slots are tracked in one 64-bit mask, and a shift by 64 or more would be undefined.
    if (slots > MAX_TEAM_SLOTS)
        return false;
    // Cards gather here and reach the caller's list only after the last piece has passed.
    std::vector<KanjiCardRef> cards;
    std::uint64_t slotTaken = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('#', start);
        // The last piece may lack its closing "#".
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty())
            continue;

        std::size_t pos = 0;
        const std::string_view kanji = TableText::NextCodePoint(piece, pos);
        // The size test guards the three single-character reads that follow.
        if (!IsKanjiCodePoint(kanji) || piece.size() < pos + 3)
            return false;
        const char init = piece[pos], boost = piece[pos + 1], star = piece[pos + 2];
        if ((init != '0' && init != '1') || (boost != '0' && boost != '1') || star < '1' ||
            star > '0' + KanjiCard::MAX_STAR)
            return false;
        const std::string_view rest = piece.substr(pos + 3);
        // A second dash ends up in the slot text, where ParseCanonical refuses it.
        const std::size_t dash = rest.find('-');
        if (dash == std::string_view::npos)
            return false;
        int price = 0, slot = 0;
        if (!ParseCanonical(rest.substr(0, dash), MAX_TEAM_PRICE, price) || price < 1 ||
            !ParseCanonical(rest.substr(dash + 1), slots - 1, slot))
            return false;
        // Slot 3 is bit value 8; a second card for slot 3 finds that bit set.
        const std::uint64_t bit = std::uint64_t{1} << slot;
        if (slotTaken & bit)
            return false;
        slotTaken |= bit;
        for (const auto& card : cards)
            if (card->Kanji() == kanji)
                return false;
        for (const auto& card : list)
            if (card->Kanji() == kanji)
                return false;

        // Without a ShopManager a text with cards is refused, while an empty one still succeeds.
        KanjiCardRef card = ShopManager ? ShopManager->NWGenerateACardFromString(kanji, true) : nullptr;
        if (!card)
            return false;
        card->HasBonusInit = init == '1';
        card->HasBonusBoost = boost == '1';
        card->Star = star - '0';
        card->Price = price;
        card->LocationIndex = slot;
        cards.push_back(std::move(card));
    }
    list.insert(list.end(), cards.begin(), cards.end());
    return true;
}

// Cards are added to those already there, so CardsOnBoard must be emptied first to replace a team;
// otherwise a kanji still on the board makes the text fail.
bool PlayerInfo::ParseTeamOnBoardString(std::string_view text) {
    return TryParseTeamString(CardsOnBoard, text, KanjiBoardGameManager::MAX_CARD_ON_BOARD);
}

bool PlayerInfo::ParseTeamOnWaitString(std::string_view text) {
    return TryParseTeamString(CardsOnWait, text, KanjiBoardGameManager::MAX_CARD_ON_WAIT);
}

// ---- Stats JSON --------------------------------------------------------------------------------

std::string PlayerInfo::GetPropertiesString() const {
    nlohmann::ordered_json j;
    j["Gold"] = gold_;
    j["HP"] = hp_;
    j["Level"] = level_;
    j["Exp"] = exp_;
    j["BoostBonus"] = boostBonus_;
    j["WinningStreak"] = winningStreak_;
    j["LosingStreak"] = losingStreak_;
    j["Buffers"] = Buffers;
    // Creating the array first makes an empty list come out as [] rather than be left out.
    j["BoostedWords"] = nlohmann::ordered_json::array();
    for (const auto& id : BoostedWords)
        j["BoostedWords"].push_back(id);
    // An indent of -1 gives one compact line. The replace handler puts U+FFFD in place of invalid
    // UTF-8, where the default would throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::unique_ptr<PlayerInfo> PlayerInfo::ReadPropertiesString(std::string_view json) {
    if (json.size() > MAX_STATS_JSON)
        return nullptr;
    // With exceptions turned off, malformed text comes back as a discarded value.
    const auto j = nlohmann::ordered_json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return nullptr;
    const auto readInt = [&](const char* name, int& out) {
        const auto it = j.find(name);
        // A missing member counts as success and leaves the default in place: {"Gold":3} gives 3
        // gold and full MAX_PLAYER_HP.
        return it == j.end() || JsonInt(*it, out);
    };
    PlayerInfo fresh;
    int gold = fresh.gold_, hp = fresh.hp_, level = fresh.level_, exp = fresh.exp_, boost = fresh.boostBonus_,
        win = fresh.winningStreak_, lose = fresh.losingStreak_;
    if (!readInt("Gold", gold) || !readInt("HP", hp) || !readInt("Level", level) || !readInt("Exp", exp) ||
        !readInt("BoostBonus", boost) || !readInt("WinningStreak", win) || !readInt("LosingStreak", lose))
        return nullptr;
    // A level below 0 would index the shop odds outside their table.
    if (level < 0)
        return nullptr;

    auto record = std::make_unique<PlayerInfo>();
    if (const auto it = j.find("Buffers"); it != j.end()) {
        if (!it->is_array() || it->size() != 3)
            return nullptr;
        // Values go straight into the new record, which is simply dropped if a later check fails.
        for (std::size_t i = 0; i < 3; ++i)
            if (!JsonInt((*it)[i], record->Buffers[i]) || record->Buffers[i] < 0)
                return nullptr;
    }
    if (const auto it = j.find("BoostedWords"); it != j.end()) {
        if (!it->is_array() || it->size() > MAX_BOOSTED_WORDS)
            return nullptr;
        for (const auto& v : *it) {
            if (!v.is_string())
                return nullptr;
            const auto& id = v.get_ref<const std::string&>();
            if (id.empty() || id.size() > 16 ||
                !std::all_of(id.begin(), id.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
                return nullptr;
            record->BoostedWords.push_back(id);
        }
    }
    // The new record has IsMainPlayer false, so these setters send nothing, but SetLevel still
    // caps the level.
    record->SetGold(gold);
    record->SetHP(hp);
    record->SetLevel(level);
    record->SetExp(exp);
    record->SetBoostBonus(boost);
    record->SetWinningStreak(win);
    record->SetLosingStreak(lose);
    return record;
}

void PlayerInfo::ParseProperties(const PlayerInfo& other) {
    SetBoostBonus(other.BoostBonus());
    SetExp(other.Exp());
    SetGold(other.Gold());
    SetHP(other.HP());
    SetLevel(other.Level());
    SetLosingStreak(other.LosingStreak());
    SetWinningStreak(other.WinningStreak());
    // These two are copied without a broadcast, and the cards, ID and name of this record stay as
    // they are.
    Buffers = other.Buffers;
    BoostedWords = other.BoostedWords;
}
