/*
 * Shows a selected card as texts, icon tints and an upgrade list. The flags of the SeatView call
 * become an Update and a Tap; the other SelectCard floats a reading, has the seat's rows renew the
 * sell area and upgrade list, and calls Fill when the card is new or the update forced. A
 * candidate button leads through UpgradeWith back to the rows' UpgradeCard. selectedCard is the
 * state that tells a new card from a repeated one.
 */
#include "screens/match/MatchInfoPanel.h"

#include <algorithm>
#include <cmath>

#include "cardgame/match/KanjiBoardGameSimulateController.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/match/CardInfoText.h"

namespace {

// A null label is skipped, so a layout may lack some labels, and an unchanged text is not assigned
// again.
void SetText(engine::Text* label, const std::string& text) {
    if (label && label->text != text)
        label->text = text;
}

void Tint(engine::Image* image, bool bonus) {
    if (image)
        image->color = bonus ? ColorManager::Primary : ColorManager::KanjiCardIconColor;
}

void SetShown(engine::Object* o, bool shown) {
    if (o && o->ActiveSelf() != shown)
        o->SetActive(shown);
}

// Joins both reading lists with a comma and splits the result, dropping empty pieces. "a,b" with
// an empty second list becomes "a,b," and yields a and b.
std::vector<std::string> Readings(const KanjiCard& card) {
    std::vector<std::string> parts;
    const std::string all = card.KanjiInstant->GetOnYomi() + "," + card.KanjiInstant->GetKunYomi();
    std::size_t start = 0;
    while (start <= all.size()) {
        // With no comma left, find gives npos and min turns it into the end of the string; start
        // then passes the size and the loop ends.
        const std::size_t at = std::min(all.find(',', start), all.size());
        if (at > start)
            parts.push_back(all.substr(start, at - start));
        start = at + 1;
    }
    return parts;
}

std::string Stars(int star) {
    std::string s;
    for (int i = 0; i < star; ++i)
        s += KanjiCard::StarChar;
    return s;
}

// A card's stars and stats on one line: "★★  12 6 0".
std::string Preview(const KanjiCard& card) {
    // HP and ATK round up, so 0.2 HP shows as 1 and not as 0; ARM loses its fraction.
    return Stars(card.Star) + "  " + std::to_string(static_cast<int>(std::ceil(card.HP))) + " " +
           std::to_string(static_cast<int>(std::ceil(card.ATK))) + " " +
           std::to_string(static_cast<int>(card.ARM));
}

}  // namespace

// With both flags clear the update is Forced, which refills the panel even for the card already
// shown. With manual alone it is Normal and floats nothing.
void MatchInfoPanel::SelectCard(KanjiCard& card, bool manual, bool showUpgrade) {
    // A tap comes through the shop with the upgrade options; every other call refreshes.
    SelectCard(card, showUpgrade || manual ? Update::Normal : Update::Forced,
               showUpgrade ? Tap::Yes : Tap::No);
}

void MatchInfoPanel::SelectCard(KanjiCard& card, Update update, Tap tap) {
    if (!card.KanjiInstant)
        return;
    // Runs before the dragging check, so a tap floats a reading even while dragging is off and the
    // panel stays as it was.
    if (tap == Tap::Yes) {
        const std::vector<std::string> readings = Readings(card);
        if (!readings.empty()) {
            const int i = pick ? pick(static_cast<int>(readings.size())) : 0;
            // The clamp keeps a picked index inside the list: with three readings, 5 becomes 2.
            floatedText =
                readings[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(readings.size()) - 1))];
            if (FloatText)
                FloatText(card, floatedText);
        }
    }
    if (draggingEnabled && !draggingEnabled())
        return;
    if (seat) {
        const PlayerInfo& player = seat->Player();
        const bool onBoard = std::any_of(player.CardsOnBoard.begin(), player.CardsOnBoard.end(),
                                         [&](const KanjiCardRef& c) { return c.get() == &card; });
        // A card on the board while IsPlaying is set gets neither the sell area nor the upgrade
        // list; a card off the board gets both.
        if (!(player.IsPlaying && onBoard)) {
            seat->rows.ShowPanelSell();
            seat->rows.ShowUpgradeButtonList(card);
        }
    }
    // Must be worked out before selectedCard is overwritten, since Fill needs it to decide about
    // the sliding words.
    const bool newCard = selectedCard != &card;
    if (update == Update::Normal && !newCard)
        return;
    selectedCard = &card;
    Fill(card, newCard);
}

void MatchInfoPanel::Fill(const KanjiCard& card, bool newCard) {
    const int seatIndex = seat ? seat->MyIndex : 0;
    const CardInfoText t = CardInfoText::Of(
        card, seatIndex, pick ? pick : [](int) { return 0; });
    SetText(textSelectedKanji, t.kanji);
    SetText(textSelectedInfo, t.info);
    SetText(textSelectedHP, t.hp);
    SetText(textSelectedATK, t.atk);
    SetText(textSelectedARM, t.arm);
    SetText(textSelectedTanGo, t.tango);
    SetText(textSelectedJukuGo, t.jukugo);
    SetText(textSuggest, t.suggest);
    SetText(textSelectedUpgradeExtraInfo, t.upgradeExtra);
    SetText(textSelectedHPExtraInfo, t.hpExtra);
    SetText(textSelectedATKExtraInfo, t.atkExtra);
    SetText(textSelectedARMExtraInfo, t.armExtra);
    SetText(textSelectedTanGoExtraInfo, t.tangoExtra);
    SetText(textSelectedJukuGoExtraInfo, t.jukugoExtra);
    Tint(imageSelectedHP, t.hpBonus);
    Tint(imageSelectedHPExtraInfo, t.hpBonus);
    Tint(imageSelectedATK, t.atkBonus);
    Tint(imageSelectedATKExtraInfo, t.atkBonus);
    Tint(imageSelectedARM, t.armBonus);
    Tint(imageSelectedARMExtraInfo, t.armBonus);
    Tint(imageSelectedUpgradeExtraInfo, t.starBonus);
    SetShown(panelSelectedInfo, true);
    // A refresh of the same card keeps the words sliding as they are.
    if (!newCard)
        return;
    // Labels beyond the words are cleared and hidden: two words fill labels 0 and 1 and empty 2 to
    // 5. Words beyond the last label are not shown.
    for (std::size_t i = 0; i < textWordSlides.size(); ++i) {
        const bool has = i < t.slidingWords.size();
        if (textWordSlides[i]) {
            SetText(textWordSlides[i], has ? t.slidingWords[i] : std::string());
            SetShown(textWordSlides[i]->GetObject(), has);
        }
    }
    SetShown(panelWordSlideWrapper, !t.slidingWords.empty());
}

// Clears the texts and bonus tints but leaves the panel's visibility alone; textSuggest gets the
// text CardInfoText gives for no card.
void MatchInfoPanel::EmptySelectedCardInfo() {
    const CardInfoText t = CardInfoText::Empty();
    for (engine::Text* label :
         {textSelectedKanji, textSelectedInfo, textSelectedHP, textSelectedATK, textSelectedARM,
          textSelectedTanGo, textSelectedJukuGo, textSelectedUpgradeExtraInfo, textSelectedHPExtraInfo,
          textSelectedATKExtraInfo, textSelectedARMExtraInfo, textSelectedTanGoExtraInfo,
          textSelectedJukuGoExtraInfo})
        SetText(label, std::string());
    SetText(textSuggest, t.suggest);
    for (engine::Image* image :
         {imageSelectedHP, imageSelectedATK, imageSelectedARM, imageSelectedUpgradeExtraInfo,
          imageSelectedHPExtraInfo, imageSelectedATKExtraInfo, imageSelectedARMExtraInfo})
        Tint(image, false);
}

void MatchInfoPanel::ClosePanel() {
    SetShown(panelSelectedInfo, false);
}

// Hides the old list first, so buttons of an earlier card don't pile up beside the new ones. An
// empty candidate list still shows the preview.
void MatchInfoPanel::ShowUpgradeButtonList(KanjiCard& card, const std::vector<KanjiCard*>& candidates) {
    HideUpgradeButtonList();
    if (!panelUpgradeButtonsWrapper || !upgradeButtonTemplate)
        return;
    for (KanjiCard* c : candidates) {
        engine::Object* button = engine::Instantiate(*upgradeButtonTemplate, panelUpgradeButtonsWrapper);
        button->SetActive(true);
        if (engine::Object* caption = button->Find("Text"))
            SetText(caption->GetComponent<engine::Text>(),
                    "<size=56>" + c->Kanji() + "</size>\n<size=18><color=" + ColorManager::Hex_Primary + ">" +
                        Stars(c->Star) + "</color></size>");
        auto* b = button->GetComponent<engine::Button>();
        b->onClick.Clear();
        // The handler keeps a bare pointer, which UpgradeWith compares by address and does not
        // dereference.
        b->onClick.Add([this, c] { UpgradeWith(c); });
        candidates_.push_back(button);
    }
    // The card as it is, and one star higher with its stats recomputed (a copy: the card stays).
    KanjiCardRef after = card.Clone();
    after->CardObject = nullptr;
    // At MAX_STAR the star stays the same, so the second line shows no extra star.
    after->Star = std::min(card.Star + 1, KanjiCard::MAX_STAR);
    after->RecalculateAttributes(seat ? seat->MyIndex : 0);
    SetText(textUpgradePreviewBefore, Preview(card));
    SetText(textUpgradePreviewAfter, Preview(*after));
    SetShown(panelUpgradePreview, true);
    SetShown(panelUpgradeButtons, true);
    SetShown(buttonCloseUpgradeButtonsPanel, true);
}

// candidates_ holds the buttons made from the template; it is cleared with their destruction so
// that no pointer to a destroyed button remains.
void MatchInfoPanel::HideUpgradeButtonList() {
    for (engine::Object* o : candidates_)
        engine::Destroy(o);
    candidates_.clear();
    SetShown(panelUpgradeButtons, false);
    SetShown(buttonCloseUpgradeButtonsPanel, false);
}

void MatchInfoPanel::UpgradeWith(const KanjiCard* candidate) {
    if (!seat)
        return;
    // Finds the shared reference that belongs to the pressed candidate. A card that has left
    // AllCards since the list was made matches nothing, and the press has no effect.
    for (const KanjiCardRef& c : seat->Player().AllCards)
        if (c.get() == candidate) {
            // The copy keeps the card alive during the merge even if its entry leaves AllCards,
            // and the return avoids walking on through a list that may have changed.
            const KanjiCardRef source = c;
            seat->rows.UpgradeCard(source);
            return;
        }
}
