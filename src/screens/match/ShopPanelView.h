#pragma once
// The shop panel of one seat as its headless shop leaves it: shown or hidden, the offer laid out
// in the strip with its price and hint labels, the refresh price, the lock, the merge star, the
// idiom pack and the purchase's reading question. It follows the shop's state every frame; a new
// offer (other cards than the last layout) is laid out again.
//
// Offer layout, for card d of the offer (the offered cards, then the pack's):
//   W = (w + 20) x MAX_SHOPPING_CARDS is the strip's width (w, h: the card template's size);
//   card d at x = (w - W) / 2 + (2d + 1) x 10 + w x d, y = 0, at ON_WAIT_CARD_SCALE; its price label
//   at (x, -h/2 - 20), its hint label at (x, h/2 + 12). Pack cards get their views hidden and no labels.
// On the local seat an offered card is bought by a tap and cannot be dragged.

#include <memory>
#include <vector>

#include "cardgame/rules/KanjiCard.h"
#include "engine/Component.h"
#include "engine/Geometry.h"

class KanjiBoardGameShopManager;

class ShopPanelView : public engine::Component {
public:
    KanjiBoardGameShopManager* shop = nullptr;
    bool local = false;               // the local user's seat: taps buy, answers are given here
    engine::Vec2 cardSize{170, 210};  // w and h of the card template

    void Update(float dt) override;
    // Follows the shop's state now (the frame's Update does it too).
    void Sync();
    // The x of offer position d in the strip.
    static float OfferX(int d, float w);
    static float StripWidth(float w);

private:
    bool OfferChanged() const;
    void LayOut();
    void SyncQuestion();
    std::vector<std::weak_ptr<KanjiCard>> laid_;
};
