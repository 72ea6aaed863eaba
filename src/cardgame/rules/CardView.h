#pragma once
// The screen side of a card, as the rules see it: the card asks its view to draw itself and to
// play its short effects. The view layer implements it on a card object; headless runs give every
// owned card a NullCardView, so "has a card object" keeps its meaning while nothing is drawn.
// Copies made for the fight computation have no view at all.

class KanjiCard;

class CardView {
public:
    virtual ~CardView() = default;
    // The whole card: kanji, stats, stars, rarity border and bonus marks for the seat.
    virtual void RenderCard(const KanjiCard& card, int seat) = 0;
    // The three stat texts only.
    virtual void RenderAttributes(const KanjiCard& card) = 0;
    // The dead cover, and with `showEffect` the death effect.
    virtual void AnimateDead(const KanjiCard& card, bool showEffect) = 0;
    // The level-up effect of a star gain.
    virtual void AnimateLevelUp(const KanjiCard& card) = 0;
};

// A view that draws nothing: the card object of owned cards in headless runs.
class NullCardView : public CardView {
public:
    void RenderCard(const KanjiCard&, int) override {}
    void RenderAttributes(const KanjiCard&) override {}
    void AnimateDead(const KanjiCard&, bool) override {}
    void AnimateLevelUp(const KanjiCard&) override {}
};
