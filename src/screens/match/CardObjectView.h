#pragma once
// A card drawn on its card object: kanji, stats, stars, rarity border, bonus and spell marks and
// the dead cover. The object's texts and images are addressed by their position in depth-first
// child order (the layout of BuildCardObject); a card object that was destroyed draws nothing.

#include <memory>
#include <utility>

#include "cardgame/rules/CardView.h"
#include "cardgame/rules/ObjectPool.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/UI.h"

class CardObjectView : public CardView {
public:
    static constexpr int textBaseKanjiIndex = 0;
    static constexpr int textStarIndex = 1;
    static constexpr int textHPIndex = 2;
    static constexpr int textATKIndex = 3;
    static constexpr int textARMIndex = 4;
    static constexpr int textSpell2Index = 5;
    static constexpr int textSpell4Index = 6;
    static constexpr int TEXT_COUNT = 7;
    static constexpr int imgRarityBorderIndex = 0;
    static constexpr int imgHPIconIndex = 2;
    static constexpr int imgATKIconIndex = 3;
    static constexpr int imgARMIconIndex = 4;
    static constexpr int imgATKEffectIndex = 5;
    static constexpr int imgDEFEffectIndex = 6;
    static constexpr int imgSpell2Index = 7;
    static constexpr int imgSpell2BoostIndex = 8;
    static constexpr int imgSpell4Index = 9;
    static constexpr int imgSpell4BoostIndex = 10;
    static constexpr int imgUpgradeIndex = 11;
    static constexpr int imgBonusInitIndex = 12;
    static constexpr int imgBonusBoostIndex = 13;
    static constexpr int imgDeadCoverIndex = 14;
    static constexpr int IMAGE_COUNT = 15;
    static constexpr float DeadImgOpacity = 0.8f;

    explicit CardObjectView(engine::Object* object) : object_(object) {}
    ~CardObjectView() override = default;

    engine::Object* Object() const { return object_.Get(); }
    // Null when the object is gone or lacks the element.
    engine::Text* TextAt(int index) const;
    engine::Image* ImageAt(int index) const;

    void RenderCard(const KanjiCard& card, int seat) override;
    void RenderAttributes(const KanjiCard& card) override;
    void AnimateDead(const KanjiCard& card, bool showEffect) override;
    void AnimateLevelUp(const KanjiCard& card) override;

private:
    engine::Ref<engine::Object> object_;
};

// A card object taken from a pool: when its card lets go of the view (sold, merged into another
// card, an offer that was not bought), the object is hidden and goes back on the pool.
class PooledCardObjectView final : public CardObjectView {
public:
    PooledCardObjectView(engine::Object* object, std::shared_ptr<ObjectPool> pool)
        : CardObjectView(object), pool_(std::move(pool)) {}
    ~PooledCardObjectView() override;
    PooledCardObjectView(const PooledCardObjectView&) = delete;
    PooledCardObjectView& operator=(const PooledCardObjectView&) = delete;

private:
    std::shared_ptr<ObjectPool> pool_;
};
