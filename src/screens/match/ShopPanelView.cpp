/*
 * Copies the state of one seat's shop onto its panel, every frame and whenever Sync is called.
 * Sync compares the cards on offer with laid_, the list of the last layout, and has LayOut place
 * the card objects again only when they differ. Visibility, label texts and colours are compared
 * or set on each pass, so the shop never has to report a change. Data flows from the shop to the
 * panel, except for the tap handler that LayOut puts on offered cards of the local seat, which
 * calls back into the shop.
 */
#include "screens/match/ShopPanelView.h"

#include <string>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/match/CardObjectView.h"
#include "screens/match/UICardDragger.h"
#include "shell/UIDraggableObject.h"

using KB = KanjiBoardGameManager;

namespace {

// Ignores a null object, so the callers can pass the result of Find or Child unchecked, and calls
// SetActive only when the state really changes.
void SetShown(engine::Object* object, bool shown) {
    if (object && object->ActiveSelf() != shown)
        object->SetActive(shown);
}

void SetText(engine::Object* object, const std::string& value) {
    if (auto* text = object ? object->GetComponentInChildren<engine::Text>(true) : nullptr)
        if (text->text != value)
            text->text = value;
}

engine::Object* Child(engine::Object* parent, int index) {
    return parent && index < parent->ChildCount() ? parent->GetChild(index) : nullptr;
}

}  // namespace

// Every card takes its width plus 20, a gap of 10 on each side; at w = 170 that is 190 per place.
float ShopPanelView::StripWidth(float w) {
    return (w + 20) * static_cast<float>(KB::MAX_SHOPPING_CARDS);
}

// x is measured from the strip's centre. The first card's centre lies 10 + w/2 from the left edge,
// and each next one w + 20 further. With w = 170 and room for five cards, W is 950 and positions
// 0, 1 and 2 give -380, -190 and 0.
float ShopPanelView::OfferX(int d, float w) {
    const float fd = static_cast<float>(d);
    return (w - StripWidth(w)) / 2 + (2 * fd + 1) * 10 + w * fd;
}

void ShopPanelView::Update(float /*dt*/) {
    Sync();
}

// Walks the offered cards and then the pack in the order in which LayOut stored them, moving i
// along laid_. The final test catches an offer that only got shorter: three cards laid out and the
// first two still there leaves i at 2, not 3.
bool ShopPanelView::OfferChanged() const {
    std::size_t i = 0;
    const auto same = [&](const KanjiCardRef& card) { return i < laid_.size() && laid_[i++].lock() == card; };
    for (const auto& label : shop->offerLabels)
        if (!same(label.card))
            return true;
    for (const KanjiCardRef& card : shop->yojiPack)
        if (!same(card))
            return true;
    return i != laid_.size();
}

void ShopPanelView::LayOut() {
    engine::Object* panel = GetObject();
    engine::Object* strip = panel->Find("panelShopping/panelShoppingButtons");
    engine::Object* prices = panel->Find("panelShopping/panelShoppingPrices");
    engine::Object* hints = panel->Find("panelShopping/panelShoppingBonusHint");
    // Returning before laid_ is written keeps a non-empty new offer marked as changed, so the next
    // Sync tries again.
    if (!strip)
        return;
    const float w = cardSize.x;
    const float h = cardSize.y;
    strip->rect.sizeDelta.x = StripWidth(w);
    std::vector<KanjiCardRef> cards;
    for (const auto& label : shop->offerLabels)
        cards.push_back(label.card);
    const std::size_t offered = cards.size();
    cards.insert(cards.end(), shop->yojiPack.begin(), shop->yojiPack.end());
    // Recorded for all places, including those skipped below, so a card needs its view by the time
    // its offer is laid out.
    laid_.assign(cards.begin(), cards.end());
    for (std::size_t d = 0; d < cards.size(); ++d) {
        const KanjiCardRef& card = cards[d];
        auto* view = card ? dynamic_cast<CardObjectView*>(card->CardObject.get()) : nullptr;
        engine::Object* object = view ? view->Object() : nullptr;
        if (!object)
            continue;
        if (object->Parent() != strip)
            object->SetParent(strip);
        const bool isOffer = d < offered;
        object->SetActive(isOffer);
        const float s = KB::ON_WAIT_CARD_SCALE;
        object->rect.localScale = {s, s, s};
        if (auto* dragger = object->GetComponent<UICardDragger>()) {
            // A slide still running would go on moving the object after it has been placed here.
            dragger->StopSlide();
            dragger->isDraggingEnabled = false;
            dragger->kanjiCard = card;
            // Without these lists the dragger refuses a drag and ignores a double tap, so a shop
            // card cannot act as a card of a row.
            dragger->locationsManager = nullptr;
            dragger->locationsList = nullptr;
        }
        if (auto* drag = object->GetComponent<UIDraggableObject>())
            drag->dragDisabled = true;
        if (auto* button = object->GetComponent<engine::Button>()) {
            // The object may carry a handler from an earlier layout; without the clearing one tap
            // would buy more than once.
            button->onClick.Clear();
            if (local) {
                KanjiBoardGameShopManager* owner = shop;
                // The handler holds the card weakly: the button does not keep it alive, and a tap
                // after it is gone does nothing. The shop is held as a plain pointer and must
                // outlive the handler.
                const std::weak_ptr<KanjiCard> weak = card;
                button->onClick.Add([owner, weak] {
                    if (const KanjiCardRef c = weak.lock())
                        owner->ChooseACardToBuy(c);
                });
            }
        }
        if (!isOffer)
            continue;
        // d counts places without a card or view too, so a gap in the offer stays a gap and the
        // labels keep matching their cards.
        const float x = OfferX(static_cast<int>(d), w);
        object->SetLocalPosition({x, 0, object->rect.localZ});
        // At h = 210 the price label sits at y = -125 and the hint label at y = 117.
        if (engine::Object* price = Child(prices, static_cast<int>(d)))
            price->SetLocalPosition({x, -h / 2 - 20, price->rect.localZ});
        if (engine::Object* hint = Child(hints, static_cast<int>(d)))
            hint->SetLocalPosition({x, h / 2 + 12, hint->rect.localZ});
    }
}

void ShopPanelView::Sync() {
    if (!shop)
        return;
    engine::Object* panel = GetObject();
    const auto& p = shop->panels;
    SetShown(panel->Find("panelShopping"), p.shopping);
    if (OfferChanged())
        LayOut();
    SetShown(panel->Find("panelShopping/panelShoppingButtons"), p.cards);
    engine::Object* prices = panel->Find("panelShopping/panelShoppingPrices");
    engine::Object* hints = panel->Find("panelShopping/panelShoppingBonusHint");
    // Runs over all places, not just the offered ones, so that labels left from a longer offer are
    // hidden.
    for (int d = 0; d < KB::MAX_SHOPPING_CARDS; ++d) {
        const bool has = d < static_cast<int>(shop->offerLabels.size());
        const auto* label = has ? &shop->offerLabels[static_cast<std::size_t>(d)] : nullptr;
        engine::Object* price = Child(prices, d);
        engine::Object* hint = Child(hints, d);
        SetShown(price, label && label->shown && p.prices);
        SetShown(hint, label && label->shown && p.hints && !label->hint.empty());
        if (label) {
            SetText(price, label->price);
            SetText(hint, label->hint);
        }
    }
    SetShown(panel->Find("panelShopping/imageShopStar"), p.shopStar);
    engine::Object* refresh = panel->Find("panelShopping/panelShoppingRefresh");
    SetShown(refresh, p.refresh);
    SetText(refresh, shop->textRefreshPrice);
    SetShown(panel->Find("panelShopping/imageShopLocking"), p.lockImage);
    if (engine::Object* lock = panel->Find("panelShopping/buttonShopLocking"))
        if (auto* image = lock->GetComponent<engine::Image>())
            image->color = shop->isLockingShop ? ColorManager::Primary : ColorManager::Secondary;
    engine::Object* pack = panel->Find("panelShopping/panelShoppingYojiPack");
    SetShown(pack, p.yojiPack);
    SetText(pack, shop->yojiPackLabel);
    SetText(panel->Find("panelShopping/buttonBuyExp"), shop->textLevelPrice);
    SyncQuestion();
}

void ShopPanelView::SyncQuestion() {
    engine::Object* question = GetObject()->Find("panelShopping/panelInitQuestion");
    if (!question)
        return;
    const ShopQuestion& q = shop->initQuestion;
    SetShown(question, shop->panels.initQuestion && q.Asked());
    // The texts of a hidden question are left as they are; they are rewritten once it is shown.
    if (!shop->panels.initQuestion || !q.Asked())
        return;
    SetText(question->Find("textInitQuestion"), q.Prompt());
    engine::Object* answers = question->Find("panelAnswers");
    // The panel's answer buttons set the limit: with four buttons and three options the fourth is
    // hidden, and an option beyond the last button is not shown.
    for (int i = 0; answers && i < answers->ChildCount(); ++i) {
        engine::Object* button = answers->GetChild(i);
        const bool has = i < static_cast<int>(q.options.size());
        SetShown(button, has);
        if (!has)
            continue;
        const QuestionOption& option = q.options[static_cast<std::size_t>(i)];
        SetText(button, option.text);
        if (auto* image = button->GetComponent<engine::Image>())
            image->color = option.mark == AnswerMark::Right   ? ColorManager::Primary
                           : option.mark == AnswerMark::Wrong ? ColorManager::Danger
                                                              : ColorManager::Secondary;
    }
}
