/*
 * Paints a card's state onto an object tree that already exists, finding texts and images by
 * position and overwriting their content or colour. RenderCard does the full redraw and goes
 * through RenderAttributes for the three stats, which can also be refreshed alone. Lookups end in
 * a null pointer when the object or the element is missing, and the small writers skip null, so a
 * gap in the tree leaves one piece undrawn. The pooled variant adds a destructor that hides the
 * object and hands it back.
 */
#include "screens/match/CardObjectView.h"

#include <cmath>
#include <string>
#include <vector>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "core/ColorManager.h"

namespace {

// The list is gathered anew on each call, so an index holds only while the tree keeps its order: a
// text or image inserted earlier in the tree shifts all later ones.
template <typename T>
T* At(engine::Object* object, int index) {
    if (!object)
        return nullptr;
    // Hidden elements keep their place: the positions are fixed by the template, not by what shows.
    const std::vector<T*> all = object->GetComponentsInChildren<T>(engine::Visibility::IncludeHidden);
    return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(index)]
                                                              : nullptr;
}

void Tint(engine::Graphic* graphic, engine::Color color) {
    if (graphic)
        graphic->color = color;
}

void Write(engine::Text* text, std::string value) {
    if (text)
        text->text = std::move(value);
}

// A null list and an empty one both count as no bonus.
template <typename List>
bool Filled(const std::shared_ptr<List>& list) {
    return list && !list->empty();
}

engine::Color IconColor(bool bonus) {
    return bonus ? ColorManager::Primary : ColorManager::KanjiCardIconColor;
}

}  // namespace

engine::Text* CardObjectView::TextAt(int index) const {
    return At<engine::Text>(object_.Get(), index);
}

engine::Image* CardObjectView::ImageAt(int index) const {
    return At<engine::Image>(object_.Get(), index);
}

void CardObjectView::RenderAttributes(const KanjiCard& card) {
    if (!object_)
        return;
    // HP and ATK round up, so a card with 0.2 hit points left shows 1, not 0, while it still
    // lives.
    Write(TextAt(textHPIndex), std::to_string(static_cast<int>(std::ceil(card.HP))));
    Write(TextAt(textATKIndex), std::to_string(static_cast<int>(std::ceil(card.ATK))));
    Write(TextAt(textARMIndex), std::to_string(static_cast<int>(card.ARM)));
}

void CardObjectView::RenderCard(const KanjiCard& card, int seat) {
    if (!object_)
        return;
    Write(TextAt(textBaseKanjiIndex), card.Kanji());
    RenderAttributes(card);
    Tint(ImageAt(imgBonusInitIndex), card.HasBonusInit ? ColorManager::Primary : ColorManager::Transparent);
    Tint(ImageAt(imgBonusBoostIndex), card.HasBonusBoost ? ColorManager::Primary : ColorManager::Transparent);

    // Three outcomes: transparent without star partners, Information when partners exist but a
    // condition fails, the star colour when the merge is possible.
    engine::Color merge = ColorManager::Transparent;
    if (Filled(card.BonusStarList)) {
        bool partnerReady = false;
        for (const KanjiCard* partner : *card.BonusStarList)
            partnerReady = partnerReady || (partner && partner->HasBonusInit);
        // The card's own HasBonusInit matters only from RARITY_TO_STRICT_UPGRADE upward; below
        // that rarity one ready partner and a star to spare are enough.
        const bool canMerge =
            card.Star < KanjiCard::MAX_STAR &&
            (card.HasBonusInit || card.Rarity < KanjiBoardGameManager::RARITY_TO_STRICT_UPGRADE) &&
            partnerReady;
        merge = canMerge ? ColorManager::KanjiCardBonusStarColor : ColorManager::Information;
    }
    Tint(ImageAt(imgUpgradeIndex), merge);

    Tint(ImageAt(imgHPIconIndex), IconColor(Filled(card.BonusHPList)));
    Tint(ImageAt(imgATKIconIndex), IconColor(Filled(card.BonusATKList)));
    Tint(ImageAt(imgARMIconIndex), IconColor(Filled(card.BonusARMList)));
    Tint(ImageAt(imgSpell2BoostIndex),
         card.CheckBoostedWord2(seat) ? ColorManager::Primary : ColorManager::Transparent);
    Tint(ImageAt(imgSpell4BoostIndex),
         card.CheckBoostedWord4(seat) ? ColorManager::Primary : ColorManager::Transparent);

    // Clamped before it becomes an index: rarity 0 uses entry 0 and rarity 7 uses entry 4, never
    // outside the five colours.
    const int rarity = card.Rarity < 1 ? 1 : (card.Rarity > 5 ? 5 : card.Rarity);
    Tint(ImageAt(imgRarityBorderIndex),
         ColorManager::KanjiCardRarityColors[static_cast<std::size_t>(rarity - 1)]);

    std::string stars;
    for (int i = 0; i < card.Star; ++i)
        stars += KanjiCard::StarChar;
    Write(TextAt(textStarIndex), stars);

    // Only the alpha changes. Writing 0 for a living card also clears a cover left by AnimateDead.
    if (engine::Image* cover = ImageAt(imgDeadCoverIndex))
        cover->color.a = card.HP <= 0 ? DeadImgOpacity : 0;

    // A formed spell wins over a hint: it colours the mark and keeps the label white. A hint alone
    // colours the label and leaves the mark neutral.
    const auto spell = [&](bool bonus, bool hint, int label, int mark, engine::Color spellColor) {
        Tint(TextAt(label),
             bonus ? ColorManager::White : (hint ? ColorManager::Primary : ColorManager::White));
        Tint(ImageAt(mark), bonus ? spellColor : ColorManager::KanjiCardSpell0Color);
    };
    spell(Filled(card.BonusSpell2List), Filled(card.HintSpell2List), textSpell2Index, imgSpell2Index,
          ColorManager::KanjiCardSpell2Color);
    spell(Filled(card.BonusSpell4List), Filled(card.HintSpell4List), textSpell4Index, imgSpell4Index,
          ColorManager::KanjiCardSpell4Color);
}

// The cover only: the death particles belong to the effect templates, which this view does not hold.
void CardObjectView::AnimateDead(const KanjiCard& /*card*/, bool /*showEffect*/) {
    if (engine::Image* cover = ImageAt(imgDeadCoverIndex))
        cover->color.a = DeadImgOpacity;
}

// The new star shows in the next RenderCard; the card object itself has no level-up element.
void CardObjectView::AnimateLevelUp(const KanjiCard& /*card*/) {}

PooledCardObjectView::~PooledCardObjectView() {
    engine::Object* object = Object();
    if (!object || !pool_)
        return;
    object->SetActive(false);
    // An object pushed twice could be handed to two cards at once.
    if (!pool_->Contains(object))
        pool_->Push(object);
}
