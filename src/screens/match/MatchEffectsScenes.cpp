/*
 * Builds the scene objects the match effects work on: dressed cards and slot frames, the seat's
 * displays, the templates for trails, floating numbers and badges, and the loading panel.
 * BuildMatchEffects runs the builders on the root, and they share the small helpers Child, Picture
 * and Words. Most displays are created switched off and without text, to be filled and shown by
 * other code. That code finds objects by name, child position or component order, so names and
 * creation order here are part of the contract. The scene must be built before
 * MatchEffects::Attach, which shows the loading panel at once.
 */
#include "screens/match/MatchEffectsScenes.h"

#include <array>
#include <string>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "core/ColorManager.h"
#include "engine/Engine.h"
#include "engine/ParticleBurst.h"
#include "engine/Resources.h"
#include "engine/TrailRenderer.h"
#include "engine/UI.h"
#include "screens/match/CardObjectView.h"
#include "shell/kit/Kit.h"

namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

constexpr Color SHADE{0.02f, 0.03f, 0.06f, 0.78f};
constexpr Color FACE_TINT{0.20f, 0.23f, 0.32f, 1};
constexpr Color RESULT_WIN{0.16f, 0.52f, 0.30f, 0.94f};
constexpr Color RESULT_DRAW{0.33f, 0.36f, 0.44f, 0.94f};
constexpr Color RESULT_LOSE{0.60f, 0.18f, 0.18f, 0.94f};
constexpr Color DAMAGE{1.0f, 0.36f, 0.30f, 1};
constexpr Color HEAL{0.45f, 0.95f, 0.55f, 1};
// Five badges fit the 1070-wide row: 5 x 206 plus 4 gaps of 8 is 1062.
constexpr Vec2 BADGE{206, 130};
constexpr float CARD_W = 170, CARD_H = 210;

Object* Child(Object* parent, const std::string& name, Vec2 size, Vec2 at) {
    Object* object = parent->CreateChild(name);
    object->rect.sizeDelta = size;
    object->rect.anchoredPosition = at;
    return object;
}

// Adds an image that ignores taps, so that it does not take them from a button behind it. An empty
// picture name leaves the sprite null for later code to set, as with the avatars. Slicing needs a
// loaded sprite and a border above 0; otherwise the image keeps its default type.
engine::Image* Picture(Object* parent, const std::string& name, Vec2 size, Vec2 at, std::string_view picture,
                       Color color, float border = 0) {
    Object* object = Child(parent, name, size, at);
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = MatchPicture(picture);
    image->color = color;
    image->raycastTarget = false;
    if (border > 0 && image->sprite) {
        image->type = engine::ImageType::Sliced;
        image->border = {border, border, border, border};
    }
    return image;
}

// The label starts without text and does not wrap; callers that need wrapping or bold set it on
// the returned label.
engine::Text* Words(Object* parent, const std::string& name, Vec2 size, Vec2 at, float fontSize, Color color,
                    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    Object* object = Child(parent, name, size, at);
    auto* label = object->AddComponent<engine::Text>();
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = anchor;
    label->wrap = false;
    label->raycastTarget = false;
    return label;
}

// Counterpart of Picture for an image that already exists. It leaves colour and tap handling alone
// and accepts null, so DressCard can pass on whatever the card view returns.
void Sprite(engine::Image* image, std::string_view picture, float border = 0) {
    if (!image)
        return;
    image->sprite = MatchPicture(picture);
    if (border > 0 && image->sprite) {
        image->type = engine::ImageType::Sliced;
        image->border = {border, border, border, border};
    }
}

// The card templates keep their child order (the card view addresses it); only their looks change.
void DressCard(Object* card) {
    // Null is expected: a Templates object that BuildMatchEffects has just created holds no cards
    // yet.
    if (!card)
        return;
    CardObjectView view(card);
    Sprite(view.ImageAt(CardObjectView::imgRarityBorderIndex), "CardBorder", 26);
    if (engine::Image* face = view.ImageAt(1)) {
        Sprite(face, "CardFace", 22);
        face->color = FACE_TINT;
    }
    Sprite(view.ImageAt(CardObjectView::imgHPIconIndex), "IconHP");
    Sprite(view.ImageAt(CardObjectView::imgATKIconIndex), "IconATK");
    Sprite(view.ImageAt(CardObjectView::imgARMIconIndex), "IconARM");
    Sprite(view.ImageAt(CardObjectView::imgATKEffectIndex), "FlashAttack");
    Sprite(view.ImageAt(CardObjectView::imgDEFEffectIndex), "FlashShield");
    Sprite(view.ImageAt(CardObjectView::imgSpell2Index), "SpellMark");
    Sprite(view.ImageAt(CardObjectView::imgSpell2BoostIndex), "BoostMark");
    Sprite(view.ImageAt(CardObjectView::imgSpell4Index), "SpellMark");
    Sprite(view.ImageAt(CardObjectView::imgSpell4BoostIndex), "BoostMark");
    Sprite(view.ImageAt(CardObjectView::imgUpgradeIndex), "MergeMark");
    Sprite(view.ImageAt(CardObjectView::imgBonusInitIndex), "BonusMark");
    Sprite(view.ImageAt(CardObjectView::imgBonusBoostIndex), "BonusMark");
    Sprite(view.ImageAt(CardObjectView::imgDeadCoverIndex), "DeadCover");
    // The flashes reach a little beyond the card, as a glow does.
    for (int index : {CardObjectView::imgATKEffectIndex, CardObjectView::imgDEFEffectIndex})
        if (engine::Image* flash = view.ImageAt(index))
            flash->GetObject()->rect.sizeDelta = {CARD_W + 40, CARD_H + 40};
}

// Slot frames: the frame's own image is the drop highlight; its child the slot's outline.
void DressFrames(Object* seat) {
    for (const char* row : {"panelFrameUpContainer", "panelFrameDownContainer", "panelFrameWaitContainer"}) {
        Object* container = seat->Find(row);
        if (!container)
            continue;
        // Only the "Outline" child is changed; the frame's own image keeps its look for the drop
        // highlight.
        for (int i = 0; i < container->ChildCount(); ++i)
            if (Object* outline = container->GetChild(i)->Find("Outline"))
                if (auto* image = outline->GetComponent<engine::Image>()) {
                    Sprite(image, "SlotFrame", 24);
                    image->color = Color{1, 1, 1, 0.16f};
                }
    }
}

void SpellDisplays(Object* seat) {
    // The band across the middle of the panel, between the two boards.
    engine::Image* band = Picture(seat, "panelSpellBackground", {1080, 170}, {0, 345}, "SpellBand",
                                  Color{0.10f, 0.06f, 0.18f, 0.82f});
    Object* spell = band->GetObject();
    // The four cast labels share one place and size in the band and differ in name and colour, so
    // showing two at once would print one over the other. Band and labels are both switched off: a
    // label becomes visible only when the band is active as well.
    for (const char* name : {"textMySpell4Cast", "textMySpell2Cast"}) {
        engine::Text* label = Words(spell, name, {1000, 150}, {0, 0}, 58, ColorManager::Primary);
        label->fontStyle = engine::FontStyle::Bold;
        label->GetObject()->SetActive(false);
    }
    for (const char* name : {"textHisSpell4Cast", "textHisSpell2Cast"}) {
        engine::Text* label = Words(spell, name, {1000, 150}, {0, 0}, 58, DAMAGE);
        label->fontStyle = engine::FontStyle::Bold;
        label->GetObject()->SetActive(false);
    }
    spell->SetActive(false);

    // The turn: its word and its number in a disc, in the gap between the two boards.
    engine::Text* turn = Words(seat, "textNewTurnLabel", {200, 60}, {-115, 345}, 34, ColorManager::TextMuted,
                               engine::TextAnchor::MiddleRight);
    turn->GetObject()->SetActive(false);
    engine::Image* number =
        Picture(seat, "panelNewTurnNumber", {70, 70}, {10, 345}, "TurnDisc", ColorManager::Secondary);
    // The number is a child of the disc and stays active itself, so switching the disc shows or
    // hides both. The word beside them is a separate object with its own switch.
    Words(number->GetObject(), "textNewTurnNumber", {70, 70}, {0, 1}, 36, ColorManager::White)->fontStyle =
        engine::FontStyle::Bold;
    number->GetObject()->SetActive(false);
}

void WaveDisplays(Object* seat) {
    // Holds two displays in the same place, the versus panel and the result. Wrapper and contents
    // all start inactive, so showing either takes the wrapper and the wanted part.
    Object* wrapper = Child(seat, "panelWaveInfoWrapper", {760, 300}, {0, 345});
    engine::Image* versus = Picture(wrapper, "panelWaveVersus", {620, 230}, {0, 0}, "ResultPanel", SHADE, 40);
    engine::Text* vs = Words(versus->GetObject(), "textWaveVS", {580, 200}, {0, 0}, 56, ColorManager::White);
    vs->fontStyle = engine::FontStyle::Bold;
    vs->lineSpacing = 0.9f;
    versus->GetObject()->SetActive(false);

    Object* result = Child(wrapper, "panelWaveResult", {760, 300}, {0, 0});
    // The three backgrounds lie on top of each other, and each starts hidden so that one can be
    // chosen by the outcome. They are created before the two texts, which keeps them behind the
    // words.
    for (auto [name, color] :
         {std::pair{"panelWaveResultBGWin", RESULT_WIN}, std::pair{"panelWaveResultBGDraw", RESULT_DRAW},
          std::pair{"panelWaveResultBGLose", RESULT_LOSE}}) {
        Picture(result, name, {720, 260}, {0, 0}, "ResultPanel", color, 40)->GetObject()->SetActive(false);
    }
    engine::Text* title = Words(result, "textWaveResult", {700, 120}, {0, 48}, 92, ColorManager::White);
    title->fontStyle = engine::FontStyle::Bold;
    Words(result, "textWaveCalculateResult", {700, 80}, {0, -62}, 50, ColorManager::KanjiCardBonusStarColor);
    result->SetActive(false);
    wrapper->SetActive(false);
}

// Builds the strip for the seat's own figures. This is a function local to the file, separate from
// the StatDisplays class that MatchEffects creates.
void StatDisplays(Object* seat) {
    // A strip under the bench, left of the shop button: level with its experience, gold, the shop
    // odds and the buffers.
    engine::Image* strip =
        Picture(seat, "panelLevel", {740, 110}, {-165, -895}, "ResultPanel", Color{0, 0, 0, 0.45f}, 40);
    Object* level = strip->GetObject();
    engine::Image* disc = Picture(level, "LevelDisc", {84, 84}, {-320, 0}, "TurnDisc", ColorManager::Primary);
    Words(disc->GetObject(), "textLevel", {84, 84}, {0, 2}, 44, ColorManager::TextOnPrimary)->fontStyle =
        engine::FontStyle::Bold;
    Picture(level, "GoldIcon", {36, 36}, {-245, 22}, "Coin", ColorManager::Primary);
    Words(level, "textGold", {110, 44}, {-170, 22}, 32, ColorManager::Primary,
          engine::TextAnchor::MiddleLeft);
    Words(level, "textExp", {120, 40}, {-210, -22}, 28, ColorManager::TextMuted);
    engine::Text* ratio = Words(level, "textRatio", {380, 96}, {45, 0}, 26, ColorManager::White);
    // The odds are the one text in the strip that may need several lines, so wrapping is turned
    // back on.
    ratio->wrap = true;
    Object* buffers = Child(level, "panelMyBuffers", {170, 60}, {292, 0});
    // The pips sit at x = -54, 0 and 54. At 48 wide they leave gaps of 6 and take 156 of the
    // container's 170.
    for (int i = 0; i < 3; ++i) {
        engine::Image* pip =
            Picture(buffers, "Buffer" + std::to_string(i), {48, 48}, {static_cast<float>(i - 1) * 54, 0},
                    "TurnDisc", ColorManager::Secondary);
        Words(pip->GetObject(), "Text", {48, 48}, {0, 0}, 28, ColorManager::White);
    }
}

// Makes one flying trail: ribbon, bright head and sparks on a single object, so a copy carries all
// three. The colour given tints the ribbon and the end of the sparks, while the head and fresh
// sparks stay white.
Object* TrailTemplate(Object* templates, const std::string& name, Color color, float width) {
    Object* trail = Child(templates, name, {60, 60}, {0, 0});
    auto* ribbon = trail->AddComponent<engine::TrailRenderer>();
    ribbon->time = 0.28f;
    ribbon->width = width;
    ribbon->endWidth = 2;
    ribbon->color = color;
    // Same colour with alpha 0, so the tail fades out without changing hue.
    ribbon->endColor = Color{color.r, color.g, color.b, 0};
    auto* head = trail->AddComponent<engine::Image>();
    head->sprite = MatchPicture("TrailHead");
    head->color = Color{1, 1, 1, 0.95f};
    head->raycastTarget = false;
    auto* sparks = trail->AddComponent<engine::ParticleBurst>();
    sparks->sprite = MatchPicture("Spark");
    sparks->count = 10;
    sparks->lifetime = 0.45f;
    sparks->size = 26;
    sparks->endSize = 6;
    sparks->color = Color{1, 1, 1, 1};
    sparks->endColor = Color{color.r, color.g, color.b, 0};
    return trail;
}

// Makes a floating number from a burst, a shadow and the number itself. Shadow and number are
// separate labels, so both must be given the same text.
Object* FloatTemplate(Object* templates, const std::string& name, Color color, float size) {
    Object* text = Child(templates, name, {220, 90}, {0, 0});
    // Covers the whole float, so one alpha can fade burst, shadow and number together.
    text->AddComponent<engine::CanvasGroup>();
    // The critical-hit burst behind the number: the text's first image, shown for critical hits.
    // The number floats over the card's upper half, on a dark shadow so it reads over any kanji.
    Picture(text, "Burst", {150, 110}, {0, 30}, "CritBurst", ColorManager::KanjiCardBonusStarColor)
        ->GetObject()
        ->SetActive(false);
    // Offset 3 to the right and 3 down from the number, and created first so that it lies behind
    // it.
    engine::Text* shadow = Words(text, "Shadow", {220, 90}, {3, 27}, size, Color{0, 0, 0, 0.85f});
    shadow->fontStyle = engine::FontStyle::Bold;
    engine::Text* label = Words(text, "Text", {220, 90}, {0, 30}, size, color);
    label->fontStyle = engine::FontStyle::Bold;
    return text;
}

// A badge: the template's parts in the order the badges find them (image 0 background, 1 avatar,
// 2-4 result marks, 5 attack icon, 6 level background; labels 0 name, 1 level, 2 gold, 3 hit
// points; the first button; the first slider, whose image 1 is the focus indicator).
Object* BadgeTemplate(Object* templates) {
    Object* badge = kit::Sized(Child(templates, "badgeTemplate", BADGE, {0, 0}), BADGE);
    auto* back = badge->AddComponent<engine::Image>();
    back->sprite = MatchPicture("BadgeBack");
    back->color = Color{0.16f, 0.18f, 0.26f, 0.96f};
    if (back->sprite) {
        back->type = engine::ImageType::Sliced;
        back->border = {24, 24, 24, 24};
    }
    // The background is the button's graphic, and the one image of the badge whose raycastTarget
    // is not turned off, so taps on the avatar, marks or texts reach it.
    auto* tap = badge->AddComponent<engine::Button>();
    tap->targetGraphic = back;
    Picture(badge, "Avatar", {70, 70}, {-60, 14}, "", ColorManager::White);
    Words(badge, "Name", {104, 34}, {48, 40}, 24, ColorManager::Primary, engine::TextAnchor::MiddleLeft)
        ->fontStyle = engine::FontStyle::Bold;
    // The three marks share one spot and start hidden; more than one active would overlap. They
    // must stay between the avatar and the attack icon, because an image inserted earlier would
    // shift the numbers the badges use.
    Picture(badge, "MarkWin", {30, 30}, {-90, 44}, "MarkWin", Color{0.30f, 0.85f, 0.45f, 1})
        ->GetObject()
        ->SetActive(false);
    Picture(badge, "MarkDraw", {30, 30}, {-90, 44}, "MarkDraw", ColorManager::Information)
        ->GetObject()
        ->SetActive(false);
    Picture(badge, "MarkLoss", {30, 30}, {-90, 44}, "MarkLoss", Color{0.95f, 0.35f, 0.30f, 1})
        ->GetObject()
        ->SetActive(false);
    Picture(badge, "AtkIcon", {28, 28}, {-28, -16}, "AttackIcon", ColorManager::Information)
        ->GetObject()
        ->SetActive(false);
    engine::Image* level = Picture(badge, "LevelBG", {32, 32}, {-90, -16}, "TurnDisc", ColorManager::Primary);
    Words(level->GetObject(), "Level", {32, 32}, {0, 1}, 20, ColorManager::TextOnPrimary)->fontStyle =
        engine::FontStyle::Bold;
    // Must come after the level label, which is created inside its disc: counted through the
    // children, the labels are then name 0, level 1, gold 2 and hit points 3.
    Words(badge, "Gold", {104, 30}, {48, 12}, 24, ColorManager::Primary, engine::TextAnchor::MiddleLeft);
    Words(badge, "HP", {104, 30}, {48, -14}, 24, ColorManager::White, engine::TextAnchor::MiddleLeft);
    // The hit-point bar: its track, the focus indicator (a strip along the badge's foot) and the fill.
    Object* bar = Child(badge, "HPBar", {180, 12}, {0, -42});
    auto* track = bar->AddComponent<engine::Image>();
    track->sprite = MatchPicture("BarTrack");
    track->color = Color{0, 0, 0, 0.55f};
    track->raycastTarget = false;
    // Created before the fill, so that within the bar the track is image 0, the indicator 1 and
    // the fill 2. It is 186 wide, and its centre lies at -42 - 14 = -56 in the badge, whose foot
    // is at -65.
    Picture(bar, "Indicator", {BADGE.x - 20, 6}, {0, -14}, "BarTrack",
            ColorManager::KanjiCardPlayerBadgeNormalColor);
    Object* fill = bar->CreateChild("Fill");
    fill->rect.Stretch();
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->sprite = MatchPicture("BarFill");
    fillImage->color = Color{0.35f, 0.85f, 0.45f, 1};
    fillImage->raycastTarget = false;
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->fillRect = fill;
    // The bar only displays hit points; a player cannot drag it.
    slider->interactable = false;
    slider->maxValue = static_cast<float>(KanjiBoardGameManager::MAX_PLAYER_HP);
    // Reads the maximum set just above, so the order matters; a new badge starts with a full bar.
    slider->SetValueWithoutNotify(slider->maxValue);
    return badge;
}

// Builds the hidden panel that the LoadingPanel class later finds by these names, so a renamed
// child would silently drop out of its display.
void LoadingPanel(Object* root) {
    Object* panel = kit::Panel(root, "panelLoading", kit::Shown::No);
    auto* dim = panel->AddComponent<engine::Image>();
    dim->color = ColorManager::Background;
    Object* players = Child(panel, "panelLoadingPlayers", {1040, 260}, {0, 250});
    // Five entries fit in the row: 5 x 190 plus 4 gaps of 16 is 1014 of 1040.
    kit::Row(players, {.spacing = 16, .align = engine::TextAnchor::MiddleCenter});
    // An entry: the avatar in a ring over the name.
    Object* entry = Child(players, "panelLoadingAvatar", {190, 250}, {0, 0});
    kit::Sized(entry, {190, 250});
    Picture(entry, "Ring", {170, 170}, {0, 36}, "AvatarRing", ColorManager::Primary);
    Picture(entry, "Avatar", {150, 150}, {0, 36}, "", ColorManager::White);
    Words(entry, "Name", {190, 50}, {0, -90}, 30, ColorManager::Text);
    // Kept inactive as the pattern that LoadingPanel::Show copies once per player.
    entry->SetActive(false);

    Object* hints = Child(panel, "panelLoadingHints", {960, 360}, {0, -140});
    int n = 0;
    // Gives Hint0 to Hint5, all hidden. Show picks one by child index out of however many there
    // are, so another key in this list is enough to add a hint.
    for (const char* key :
         {"kanjiboard.hint.avatar", "kanjiboard.hint.level", "kanjiboard.hint.shop",
          "kanjiboard.hint.carddetail", "kanjiboard.hint.wordlist", "kanjiboard.hint.auto"}) {
        Object* hint = Child(hints, "Hint" + std::to_string(n++), {960, 360}, {0, 0});
        kit::Caption(hint, kit::Words::Key(key), kit::Type::Body)->wrap = true;
        hint->SetActive(false);
    }
    engine::Slider* bar = kit::ProgressBar(panel, "sliderLoading", {860, 24});
    bar->GetObject()->rect.anchoredPosition = {0, -420};
    // Matches LoadingPanel::Run, whose last step sets 100 / 20 = 5. Another maximum would leave
    // the bar short or fill it early.
    bar->maxValue = 5;
    bar->SetValueWithoutNotify(0);
    Object* wait = Child(panel, "textLoadingHint", {900, 70}, {0, -500});
    kit::Caption(wait, kit::Words::Key("kanjiboard.notification.waiting"), kit::Type::Body);
    // Show switches this on in multiplayer matches, where the skip button is hidden instead.
    wait->SetActive(false);
    // The handler is empty on purpose: Show clears it and adds the one that asks the match to
    // skip.
    engine::Button* skip = kit::Button(panel, "buttonLoadingSkip", kit::Words::Key("share.skip"),
                                       kit::SECONDARY, kit::BUTTON_LOW, [] {});
    skip->GetObject()->rect.anchoredPosition = {0, -640};
}

}  // namespace

// Loads a picture from the match folder: "CardFace" becomes "Match/CardFace". An empty name
// returns null without a load, which is how Picture makes images with no sprite yet.
std::shared_ptr<engine::Sprite> MatchPicture(std::string_view name) {
    if (name.empty())
        return nullptr;
    return engine::Resources::Default().LoadSprite("Match/" + std::string(name));
}

void BuildMatchEffects(Object* root) {
    Object* templates = root->Find("Templates");
    // A new Templates object is switched off so that the patterns under it are not drawn; one
    // already in the scene keeps its state.
    if (!templates) {
        templates = root->CreateChild("Templates");
        templates->SetActive(false);
    }
    DressCard(templates->Find("cardObjectTemplate"));
    DressCard(templates->Find("cardObjectDisplayTemplate"));
    // Only panelPlayer1 is dressed. Panels for other seats get these displays by being copied from
    // it afterwards.
    if (Object* seat = root->Find("panelPlayers/panelPlayer1")) {
        DressFrames(seat);
        SpellDisplays(seat);
        WaveDisplays(seat);
        StatDisplays(seat);
    }
    // The trails differ in colour and width (22, 30 and 26) and share the rest. Their names, like
    // those of the texts and the badge below, are the keys for finding them under Templates.
    TrailTemplate(templates, "trailNormalTemplate", Color{1.0f, 0.72f, 0.25f, 0.95f}, 22);
    TrailTemplate(templates, "trailSpellTemplate", Color{0.75f, 0.45f, 1.0f, 0.95f}, 30);
    TrailTemplate(templates, "trailBoostTemplate", Color{0.40f, 0.85f, 1.0f, 0.95f}, 26);
    FloatTemplate(templates, "textDamageTemplate", DAMAGE, 60);
    FloatTemplate(templates, "textHealTemplate", HEAL, 56);
    BadgeTemplate(templates);

    // The badges under the bench, behind the seat panels (the sell area covers them while a card is
    // dragged there); the round display keeps the top edge.
    Object* badges = Child(root, "panelPlayerBadges", {1070, BADGE.y}, {0, -705});
    // Taking the index of panelPlayers places the badges just before it among the root's children,
    // and so behind it. Without panelPlayers they stay last.
    if (Object* seats = root->Find("panelPlayers"))
        badges->SetSiblingIndex(seats->GetSiblingIndex());
    kit::Row(badges, {.spacing = 8, .align = engine::TextAnchor::MiddleCenter});
    // Added last, so that it covers what was built before it.
    LoadingPanel(root);
}
