/*
 * Builds a badge for each seat from a template, keeps it in step with the seat's PlayerInfo and
 * switches the board on screen. InitPlayerBadges stores pointers to the badge's parts in badges_;
 * the update and mark methods write through them and pass over seats or parts that do not exist.
 * SwitchPlayer decides whether a switch may happen and Show carries it out. Together they keep
 * showing_, the match's showingIndex and each seat's rows.isShowing in agreement, so a switch
 * should not bypass them.
 */
#include "screens/match/BadgeStrip.h"

#include <cstdio>

#include "cardgame/match/KanjiBoardGameController.h"
#include "cardgame/match/KanjiBoardGameSimulateController.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/ColorManager.h"
#include "engine/Resources.h"
#include "screens/match/MatchEffects.h"
#include "shell/FormatText.h"

namespace {

using KB = KanjiBoardGameManager;

// Numbers the components of one type from zero in the order the search returns them. Hidden ones
// count too, so hiding a part does not shift the rest. An index past the end gives null.
template <typename T>
T* Nth(engine::Object* object, std::size_t index) {
    const std::vector<T*> all = object->GetComponentsInChildren<T>(engine::Visibility::IncludeHidden);
    return index < all.size() ? all[index] : nullptr;
}

void Write(engine::Text* text, std::string value) {
    if (text)
        text->text = std::move(value);
}

// Gives a borrowed pointer, which AllPlayerInfo keeps owning. It is null for a seat out of range
// and for a seat whose entry is empty.
PlayerInfo* Player(int seat) {
    return seat >= 0 && seat < static_cast<int>(KB::AllPlayerInfo.size())
               ? KB::AllPlayerInfo[static_cast<std::size_t>(seat)].get()
               : nullptr;
}

}  // namespace

BadgeStrip::BadgeStrip(MatchEffects& effects) : effects_(effects) {}

void BadgeStrip::InitPlayerBadges(const std::string& userName, int avatar, int playerIndex) {
    engine::Object* root = effects_.Host().Root();
    engine::Object* strip = root ? root->Find("panelPlayerBadges") : nullptr;
    engine::Object* templates = effects_.Templates();
    engine::Object* templ = templates ? templates->Find("badgeTemplate") : nullptr;
    // Leaving here adds no entry to badges_, so later updates for this seat find nothing to write
    // to.
    if (!strip || !templ)
        return;
    engine::Object* object = engine::Instantiate(*templ, strip);
    object->SetName("Badge" + std::to_string(playerIndex));
    object->SetActive(true);
    Badge b;
    b.object = engine::Ref<engine::Object>(object);
    b.tap = Nth<engine::Button>(object, 0);
    b.name = Nth<engine::Text>(object, 0);
    b.level = Nth<engine::Text>(object, 1);
    b.gold = Nth<engine::Text>(object, 2);
    b.hp = Nth<engine::Text>(object, 3);
    // Image 0 is not used. Images 2 to 4 are the result marks, 5 the attack icon and 6 the level
    // background. An image inserted earlier in the template shifts all that follow it.
    b.avatar = Nth<engine::Image>(object, 1);
    for (std::size_t i = 0; i < 3; ++i)
        b.results[i] = Nth<engine::Image>(object, 2 + i);
    b.attackIcon = Nth<engine::Image>(object, 5);
    b.levelBackground = Nth<engine::Image>(object, 6);
    b.hpBar = Nth<engine::Slider>(object, 0);
    // This index counts the images under the bar's own object, apart from the numbering used for
    // the whole badge.
    if (b.hpBar)
        b.indicator = Nth<engine::Image>(b.hpBar->GetObject(), 1);
    // The handler captures this, so the strip has to outlive the button's use of it. Passing false
    // makes the tap subject to the switch guard.
    if (b.tap)
        b.tap->onClick.Add([this, playerIndex] { SwitchPlayer(playerIndex, false); });
    Write(b.name, shelltext::EscapeMarkup(userName));
    // The local player's name keeps the template's colour, which sets it apart from the others.
    if (b.name && playerIndex != KB::MainPlayerIndex)
        b.name->color = ColorManager::White;
    Write(b.level, "0");
    Write(b.gold, "$" + std::to_string(KB::INIT_GOLD));
    Write(b.hp, "HP: " + std::to_string(KB::MAX_PLAYER_HP));
    if (b.avatar) {
        char name[32];
        // Pads the number to two digits: avatar 3 loads "Avatar/Avatar-03", avatar 12 loads
        // "Avatar/Avatar-12".
        std::snprintf(name, sizeof name, "Avatar/Avatar-%02d", avatar);
        b.avatar->sprite = engine::Resources::Default().LoadSprite(name);
    }
    if (b.results[2])
        b.results[2]->GetObject()->SetActive(false);
    if (b.hpBar) {
        b.hpBar->maxValue = static_cast<float>(KB::MAX_PLAYER_HP);
        b.hpBar->SetValueWithoutNotify(static_cast<float>(KB::MAX_PLAYER_HP));
    }
    if (b.indicator)
        b.indicator->color = ColorManager::KanjiCardPlayerBadgeNormalColor;
    // Makes room for the index. With no badges yet, index 2 grows the list to three, and entries 0
    // and 1 stay blank with null parts, which the update methods tolerate. The index must not be
    // negative.
    if (static_cast<int>(badges_.size()) <= playerIndex)
        badges_.resize(static_cast<std::size_t>(playerIndex) + 1);
    badges_[static_cast<std::size_t>(playerIndex)] = b;
}

void BadgeStrip::SwitchPlayer(int playerIndex, bool isReset) {
    KanjiBoardGameController& match = effects_.Match();
    if (playerIndex < 0 || playerIndex >= static_cast<int>(match.seats.size()))
        return;
    // A reset ignores the guard but, like a tap, does nothing for the seat already shown.
    if (isReset) {
        if (showing_ == playerIndex)
            return;
    } else if (match.preventingSwitchDuration > 0 || playerIndex == showing_) {
        return;
    }
    Show(playerIndex);
    match.showingIndex = playerIndex;
    // Set after a reset too, so a tap right after the round loop's switch is held back as well.
    match.preventingSwitchDuration = SWITCH_GUARD;
}

void BadgeStrip::Show(int seat) {
    KanjiBoardGameController& match = effects_.Match();
    // Goes through all seats and not just the old and the new one, so the result does not depend
    // on what was shown before. From -1, the starting value of showing_, the first switch works
    // the same way.
    for (int i = 0; i < static_cast<int>(match.seats.size()); ++i) {
        const bool on = i == seat;
        match.seats[static_cast<std::size_t>(i)]->rows.isShowing = on;
        if (engine::Object* panel = effects_.Host().SeatPanel(i)) {
            panel->SetActive(on);
            if (on)
                panel->SetAsLastSibling();
        }
        // There may be fewer badges than seats, and At does not check its index, so the count is
        // tested first.
        if (i < Count() && At(i).indicator)
            At(i).indicator->color = on ? ColorManager::KanjiCardPlayerBadgeFocusColor
                                        : ColorManager::KanjiCardPlayerBadgeNormalColor;
    }
    showing_ = seat;
}

void BadgeStrip::UpdateGoldBadge(int seat) {
    // Player already returns null for a negative seat, which leaves only the upper bound to test.
    if (const PlayerInfo* p = Player(seat); p && seat < Count())
        Write(At(seat).gold, "$" + std::to_string(p->Gold()));
}

void BadgeStrip::UpdateHPBadge(int seat) {
    const PlayerInfo* p = Player(seat);
    if (!p || seat >= Count())
        return;
    Write(At(seat).hp, "HP: " + std::to_string(p->HP()));
    // Moves the bar without notifying its listeners, so a refresh is not taken for a change made
    // by the user.
    if (At(seat).hpBar)
        At(seat).hpBar->SetValueWithoutNotify(static_cast<float>(p->HP()));
}

void BadgeStrip::UpdateLevelBadge(int seat) {
    if (const PlayerInfo* p = Player(seat); p && seat < Count())
        Write(At(seat).level, std::to_string(p->Level()));
}

void BadgeStrip::UpdateBadge(int seat) {
    UpdateGoldBadge(seat);
    UpdateHPBadge(seat);
    UpdateLevelBadge(seat);
}

void BadgeStrip::SetAttackIcon(int seat, bool shown, bool againstLocal) {
    if (seat < 0 || seat >= Count() || !At(seat).attackIcon)
        return;
    engine::Image* icon = At(seat).attackIcon;
    icon->GetObject()->SetActive(shown);
    // A hidden icon keeps its last colour; the colour is chosen anew each time the icon is shown.
    if (shown)
        icon->color = againstLocal ? ColorManager::Primary : ColorManager::Information;
}

void BadgeStrip::SetResultMark(int seat, int result) {
    if (seat < 0 || seat >= Count())
        return;
    // Shows the mark whose index equals the result and hides the others: 1 leaves only the draw
    // mark, and a value outside 0 to 2, such as -1, hides all three.
    for (int i = 0; i < 3; ++i)
        if (engine::Image* mark = At(seat).results[static_cast<std::size_t>(i)])
            mark->GetObject()->SetActive(i == result);
}
