#pragma once
// The local seat's card info panel and upgrade list, a view of the seat's rows: a selected card
// fills the panel with its CardInfoText (the same card again only refreshes the sell area and the
// upgrade list unless the seat's bonuses were recomputed); the upgrade list shows each card that
// may merge into it, with the card before and one star after, and a press merges it.
//
// The rows report a tap (from the shop) with showUpgrade set and a refresh after a recomputation or
// a merge with it clear; a tap floats one of the kanji's readings (FloatText).

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cardgame/rules/SeatView.h"
#include "engine/Component.h"

class KanjiBoardGameSimulateController;
namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

class MatchInfoPanel : public engine::Component, public SeatView {
public:
    enum class Update { Normal, Forced };
    enum class Tap { No, Yes };
    static constexpr int SLIDING_WORDS = 6;  // labels of the sliding words

    KanjiBoardGameSimulateController* seat = nullptr;  // the local seat
    // The seat-wide dragging switch (off while the shop panel is open); none: on.
    std::function<bool()> draggingEnabled;
    // Floats the text over the card (the card's floating text); none: only recorded.
    std::function<void(KanjiCard& card, const std::string& text)> FloatText;
    std::string floatedText;                  // the last reading floated
    std::function<int(int)> pick;             // uniform index below n; none: the first
    const KanjiCard* selectedCard = nullptr;  // the card the panel shows

    // ---- Layout ------------------------------------------------------------------------------------
    engine::Object* panelSelectedInfo = nullptr;
    engine::Text *textSelectedKanji = nullptr, *textSelectedInfo = nullptr, *textSelectedHP = nullptr,
                 *textSelectedATK = nullptr, *textSelectedARM = nullptr, *textSelectedTanGo = nullptr,
                 *textSelectedJukuGo = nullptr, *textSuggest = nullptr;
    engine::Text *textSelectedUpgradeExtraInfo = nullptr, *textSelectedHPExtraInfo = nullptr,
                 *textSelectedATKExtraInfo = nullptr, *textSelectedARMExtraInfo = nullptr,
                 *textSelectedTanGoExtraInfo = nullptr, *textSelectedJukuGoExtraInfo = nullptr;
    engine::Image *imageSelectedHP = nullptr, *imageSelectedATK = nullptr, *imageSelectedARM = nullptr,
                  *imageSelectedUpgradeExtraInfo = nullptr, *imageSelectedHPExtraInfo = nullptr,
                  *imageSelectedATKExtraInfo = nullptr, *imageSelectedARMExtraInfo = nullptr;
    engine::Object* panelWordSlideWrapper = nullptr;
    std::array<engine::Text*, SLIDING_WORDS> textWordSlides{};
    engine::Object* panelUpgradeButtons = nullptr;
    engine::Object* panelUpgradeButtonsWrapper = nullptr;  // one candidate button per card
    engine::Object* panelUpgradePreview = nullptr;
    engine::Text* textUpgradePreviewBefore = nullptr;
    engine::Text* textUpgradePreviewAfter = nullptr;
    engine::Object* buttonCloseUpgradeButtonsPanel = nullptr;
    engine::Object* upgradeButtonTemplate = nullptr;  // a button; its caption shows the kanji and stars

    // The panel's own operation: isForcedUpdate rebuilds the texts of the card shown.
    void SelectCard(KanjiCard& card, Update update, Tap tap);
    void ClosePanel();

    // ---- SeatView ----------------------------------------------------------------------------------
    void SelectCard(KanjiCard& card, bool manual, bool showUpgrade) override;
    void EmptySelectedCardInfo() override;
    void ShowUpgradeButtonList(KanjiCard& card, const std::vector<KanjiCard*>& candidates) override;
    void HideUpgradeButtonList() override;

    std::string_view Kind() const override { return "MatchInfoPanel"; }

private:
    void Fill(const KanjiCard& card, bool newCard);
    void UpgradeWith(const KanjiCard* candidate);
    std::vector<engine::Object*> candidates_;
};
