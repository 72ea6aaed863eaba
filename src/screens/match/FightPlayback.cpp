/*
 * Turns the events of a simulated fight into what one seat sees and hears: spell labels, attack
 * trails, flashes, floating numbers and sounds. BeginFight must come first, because it ties the
 * fight's card copies to the card objects on screen, and the later callbacks find their places
 * through those. The callbacks start new effects only while the seat is showing. Movement runs in
 * coroutines started through MatchEffects, which test their object again after each wait, as it
 * may be destroyed meanwhile. Trails and texts are borrowed from pools and returned when their
 * coroutine ends.
 */
#include "screens/match/FightPlayback.h"

#include <algorithm>
#include <cmath>

#include "cardgame/match/KanjiBoardGameController.h"
#include "cardgame/match/KanjiBoardGameSimulateController.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "content/WordInstant.h"
#include "core/ColorManager.h"
#include "core/Helper.h"
#include "engine/Engine.h"
#include "engine/ParticleBurst.h"
#include "engine/TrailRenderer.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/match/CardObjectView.h"
#include "screens/match/MatchEffects.h"
#include "screens/match/SeatBoardView.h"
#include "shell/FormatText.h"

namespace {

using KB = KanjiBoardGameManager;
using engine::Object;
using engine::Ref;
using engine::Vec3;

constexpr engine::Color ATTACK_FLASH{1.0f, 0.80f, 0.35f, 1};
constexpr engine::Color SHIELD_FLASH{0.45f, 0.80f, 1.0f, 1};
constexpr float ATTACK_FLASH_SECONDS = 0.35f;
constexpr float SHIELD_SECONDS = 3;  // the defence flash fades over 3 s

// An object without an engine yields 0, so its animation stands still for that frame.
float FrameTime(const Object& object) {
    const engine::Engine* engine = object.GetEngine();
    return engine ? engine->GetTime().deltaTime : 0;
}

bool Gone(const Ref<Object>& object) {
    return !object || object->IsDestroyed();
}

// The object is hidden as well as pooled: activity is how trails_ and texts_ tell a running effect
// from a finished one.
void ReturnToPool(ObjectPool& pool, Object* object) {
    if (!pool.Contains(object))
        pool.Push(object);
    object->SetActive(false);
}

// The flight of a trail along the quadratic curve through `control`: the curve parameter runs at
// `speed` a second and the trail stands on the target when it reaches 1; then the sparks burst,
// emission stops, and after TRAIL_KEEP the trail goes back to its pool.
engine::Task Fly(Ref<Object> trail, Vec3 from, Vec3 to, engine::Vec2 control, float speed, ObjectPool* pool) {
    float t = 0;
    while (!Gone(trail) && t < 1) {
        co_await engine::NextFrame();
        if (Gone(trail))
            co_return;
        // Capped at 1, so a long frame cannot carry the trail past its target and the last step
        // lands exactly on it.
        t = std::min(1.0f, t + FrameTime(*trail) * speed);
        // The weights u², 2tu and t² sum to 1. At t = 0.5 the trail stands at a quarter of the
        // start, half of the control point and a quarter of the target; the control point pulls
        // the path but is not itself reached.
        const float u = 1 - t;
        trail->SetLocalPosition({u * u * from.x + 2 * t * u * control.x + t * t * to.x,
                                 u * u * from.y + 2 * t * u * control.y + t * t * to.y, to.z});
    }
    if (Gone(trail))
        co_return;
    // The object stays active during the wait below, since hiding it now would cut off the
    // ribbon's tail and the sparks.
    if (auto* ribbon = trail->GetComponent<engine::TrailRenderer>())
        ribbon->SetEmitting(false);
    if (auto* head = trail->GetComponent<engine::Image>())
        head->fade = 0;
    if (auto* sparks = trail->GetComponent<engine::ParticleBurst>())
        sparks->Play();
    co_await engine::Seconds(FightPlayback::TRAIL_KEEP);
    if (!Gone(trail))
        ReturnToPool(*pool, trail.Get());
}

// A floating text: it rises FLOAT_RISE with the quartic ease-out over `duration`, fading out over
// its last two thirds, then leaves its card for the pool.
engine::Task Float(Ref<Object> text, float x, float duration, ObjectPool* pool) {
    auto* group = text->GetComponent<engine::CanvasGroup>();
    float t = 0;
    while (t < duration) {
        co_await engine::NextFrame();
        if (Gone(text))
            co_return;
        t += FrameTime(*text);
        // Time is capped at the duration, so the last frame ends exactly at FLOAT_RISE and fully
        // faded. With a duration of 3 the text is opaque for 1 s and fades over the remaining 2 s.
        const float shown = std::min(t, duration);
        if (group && shown > duration / 3)
            group->alpha = 1 - Helper::GetEaseOutValue(shown - duration / 3, 0, 1, 2 * duration / 3);
        text->SetLocalPosition(
            {x, Helper::GetEaseOutValue(shown, 0, FightPlayback::FLOAT_RISE, duration), 0});
    }
    if (Gone(text))
        co_return;
    // The text hangs under a card object while it rises. It moves to the templates first, so that
    // the pooled text does not stay a child of that card and share its fate.
    if (Object* templates = text->Parent() ? text->Parent()->Root()->Find("Templates") : nullptr)
        text->SetParent(templates);
    ReturnToPool(*pool, text.Get());
}

// A flash image lit at once and faded out over `seconds`.
engine::Task Fade(Ref<Object> image, float seconds) {
    // The object must carry an Image; Flash passes the object of an image it has just found.
    auto* graphic = image->GetComponent<engine::Image>();
    while (!Gone(image) && graphic->color.a > 0) {
        co_await engine::NextFrame();
        if (Gone(image))
            co_return;
        // The fall is linear: from alpha 1 with 0.35 s, a frame of 0.035 s takes off 0.1. The
        // floor of 0 ends the loop.
        graphic->color.a = std::max(0.0f, graphic->color.a - FrameTime(*image) / seconds);
    }
}

// `fight` points at the live fight counter and `when` is its value at the start. If another fight
// has begun during the wait the two differ, and the old timer leaves the new fight's banner alone.
engine::Task HideLater(Ref<Object> object, float seconds, const int* fight, int when) {
    co_await engine::Seconds(seconds);
    if (!Gone(object) && *fight == when)
        object->SetActive(false);
}

// Drops everything from '<' to the next '>', so "<b>山</b>" becomes "山". A '>' outside a tag is
// kept, and a '<' that is never closed swallows the rest.
std::string StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inTag = false;
    for (char ch : text) {
        if (ch == '<')
            inTag = true;
        else if (ch == '>' && inTag)
            inTag = false;
        else if (!inTag)
            out += ch;
    }
    return out;
}

void Show(Object* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

}  // namespace

FightPlayback::FightPlayback(MatchEffects& effects, int seat) : effects_(effects), seat_(seat) {}

// Rounded up like the hit points on the card: 0.3 shows as -1 and 12.4 as -13.
std::string FightPlayback::DamageText(float damage) {
    return "-" + std::to_string(static_cast<long long>(std::ceil(damage)));
}

// seat_ must be a valid index with a controller behind it; neither is checked here.
KanjiBoardGameSimulateController& FightPlayback::Seat() const {
    return *effects_.Match().seats[static_cast<std::size_t>(seat_)];
}

bool FightPlayback::Shown() const {
    return Seat().rows.isShowing;
}

Object* FightPlayback::Panel() const {
    return effects_.Host().SeatPanel(seat_);
}

// Null when the seat has no panel. Callers pass the result to Show or test it, so a missing
// element is skipped.
Object* FightPlayback::Find(const char* path) const {
    Object* panel = Panel();
    return panel ? panel->Find(path) : nullptr;
}

// Null for a card without a view or with a view of another kind; such a card gets no trail, flash
// or floating text.
Object* FightPlayback::ObjectOf(const KanjiCard& card) const {
    auto* view = dynamic_cast<CardObjectView*>(card.CardObject.get());
    return view ? view->Object() : nullptr;
}

void FightPlayback::BeginFight(int opponent, std::vector<KanjiCardRef>& mine, std::vector<KanjiCardRef>& his,
                               SeatShown shown) {
    // Raised before anything else, so that a hide timer of the previous fight no longer matches.
    ++fight_;
    const PlayerInfo& me = *KB::AllPlayerInfo[static_cast<std::size_t>(seat_)];
    // The playback changes copies; drawn on the real cards' objects, the hit points on screen follow
    // it, and the next round's redraw gives the real values back.
    for (std::size_t k = 0; k < mine.size() && k < me.CardsOnBoard.size(); ++k)
        mine[k]->CardObject = me.CardsOnBoard[k]->CardObject;
    Object* templates = effects_.Templates();
    Object* emptyCard = templates ? templates->Find("cardObjectDisplayTemplate") : nullptr;
    if (opponent >= 0 && opponent < static_cast<int>(KB::AllPlayerInfo.size()) && emptyCard && Panel()) {
        // `his` is a reference, so after the swap the caller goes on with the board's clones,
        // which are drawn in this seat's panel. With a different count the cards passed in stay as
        // they are.
        SeatBoardView& board = effects_.Host().Board(seat_);
        board.SettleOpponentCards(KB::AllPlayerInfo[static_cast<std::size_t>(opponent)]->CardsOnBoard,
                                  opponent, *emptyCard);
        if (board.hisCloneKanjiCardsOnBoard.size() == his.size())
            his = board.hisCloneKanjiCardsOnBoard;
    }
    // The steps above run for a seat that is not shown too, so its cards are already tied to their
    // objects if it comes into view during the fight.
    if (shown != SeatShown::Yes)
        return;
    effects_.Sounds().PlayStartGame();
    if (!Seat().IsMainPlayer || opponent < 0 || opponent >= static_cast<int>(KB::AllPlayerInfo.size()))
        return;
    Object* wrapper = Find("panelWaveInfoWrapper");
    Object* versus = Find("panelWaveInfoWrapper/panelWaveVersus");
    Show(Find("panelWaveInfoWrapper/panelWaveResult"), false);
    Show(wrapper, true);
    Show(versus, true);
    // The name is escaped because a '<' in it would otherwise be read as markup by this label.
    if (Object* label = Find("panelWaveInfoWrapper/panelWaveVersus/textWaveVS"))
        if (auto* text = label->GetComponent<engine::Text>())
            text->text =
                "vs\n" + shelltext::EscapeMarkup(KB::AllPlayerInfo[static_cast<std::size_t>(opponent)]->Name);
    // The banner hides itself after VERSUS_SECONDS; EndFight hides it sooner if the fight is over
    // before that.
    if (versus)
        effects_.StartTask(HideLater(Ref<Object>(versus), VERSUS_SECONDS, &fight_, fight_));
}

// Clears the labels whether or not the seat is showing, so nothing put up earlier stays behind.
void FightPlayback::EndFight(PlaybackEnd /*end*/) {
    HideSpells();
    Show(Find("textNewTurnLabel"), false);
    Show(Find("panelNewTurnNumber"), false);
    Show(Find("panelWaveInfoWrapper/panelWaveVersus"), false);
}

void FightPlayback::HideSpells() {
    Show(Find("panelSpellBackground"), false);
}

void FightPlayback::OnSpell(int section, const WordInstant& word) {
    if (!Shown())
        return;
    // `section` is an index into this table, so its order is fixed: the even entries are the
    // Spell4 labels, and for those the word's reading is played below.
    static constexpr const char* LABELS[4] = {"textMySpell4Cast", "textMySpell2Cast", "textHisSpell4Cast",
                                              "textHisSpell2Cast"};
    Object* band = Find("panelSpellBackground");
    if (band) {
        band->SetActive(true);
        for (int i = 0; i < 4; ++i)
            if (Object* label = band->Find(LABELS[i])) {
                // Off and on again, so the label's appearing animation starts afresh.
                label->SetActive(false);
                if (i == section) {
                    if (auto* text = label->GetComponent<engine::Text>())
                        text->text = StripTags(word.Word) + "\n<color=white><size=28>" + word.Pronounce +
                                     "</size></color>";
                    label->SetActive(true);
                }
            }
    }
    if (section == 0 || section == 2)
        effects_.Sounds().PlayYoji(word.Pronounce);
    effects_.Sounds().PlayAttack();
}

void FightPlayback::AnimateAttackTrail(Vec3 from, Vec3 target, int type) {
    Object* templates = effects_.Templates();
    Object* cards = effects_.Host().Board(seat_).CardContainer();
    if (!templates || !cards)
        return;
    // Type 1 is the normal attack, 0 the spell, anything else the boost. Pool and template must be
    // picked by the same rule: the trail returns to this pool, and a mix-up would later hand out a
    // trail of the wrong look.
    ObjectPool& pool = type == 1   ? KB::DeletedAttackTrailNormalPool
                       : type == 0 ? KB::DeletedAttackTrailSpellPool
                                   : KB::DeletedBoostTrailPool;
    const char* name = type == 1   ? "trailNormalTemplate"
                       : type == 0 ? "trailSpellTemplate"
                                   : "trailBoostTemplate";
    Object* templ = templates->Find(name);
    if (!templ)
        return;
    Object* trail = KB::CollectCardObjectFromPool(pool, *templ, false);
    auto* ribbon = trail->GetComponent<engine::TrailRenderer>();
    // Emission stays off while a reused trail is moved to its new start, and the old points are
    // cleared before it resumes. Otherwise the ribbon would draw a streak from where the last
    // flight ended.
    if (ribbon)
        ribbon->SetEmitting(false);
    trail->SetParent(cards);
    trail->SetAsLastSibling();
    trail->SetLocalPosition({from.x, from.y, TRAIL_Z});
    if (ribbon) {
        ribbon->Clear();
        ribbon->SetEmitting(true);
    }
    // The last flight ended with the head faded to 0.
    if (auto* head = trail->GetComponent<engine::Image>())
        head->fade = 1;
    trail->SetActive(true);
    // The curve bends 50 units to the right when the target lies below the start, else to the left.
    const engine::Vec2 control{(from.x + target.x) / 2 + (target.y < from.y ? 50.0f : -50.0f),
                               (from.y + target.y) / 2};
    std::erase_if(trails_, [](const Ref<Object>& r) { return Gone(r) || !r->ActiveSelf(); });
    trails_.emplace_back(trail);
    ++launched_;
    // PLAY_BASE_SPEED divides the flight's speed and multiplies the floating texts' duration, so a
    // larger value slows both down.
    effects_.StartTask(Fly(Ref<Object>(trail), {from.x, from.y, TRAIL_Z}, {target.x, target.y, TRAIL_Z},
                           control, TRAIL_SPEED / KB::PLAY_BASE_SPEED, &pool));
}

void FightPlayback::Flash(Object* card, int imageIndex, float seconds) {
    // A temporary view, used only to find the image by its index. It must not be the pooled kind,
    // whose destructor would hide the card at the end of this function.
    CardObjectView view(card);
    engine::Image* image = view.ImageAt(imageIndex);
    if (!image)
        return;
    image->color = imageIndex == CardObjectView::imgATKEffectIndex ? ATTACK_FLASH : SHIELD_FLASH;
    effects_.StartTask(Fade(Ref<Object>(image->GetObject()), seconds));
}

void FightPlayback::OnLaunch(const KanjiCard& attacker, const KanjiCard& defender, int type,
                             bool isDefended) {
    if (!Shown())
        return;
    Object* from = ObjectOf(attacker);
    Object* to = ObjectOf(defender);
    if (!from || !to)
        return;
    // Local positions are handed over unchanged and used inside the card container, so both card
    // objects have to lie directly in it.
    AnimateAttackTrail(from->LocalPosition(), to->LocalPosition(), type);
    Flash(from, CardObjectView::imgATKEffectIndex, ATTACK_FLASH_SECONDS);
    if (isDefended)
        Flash(to, CardObjectView::imgDEFEffectIndex, SHIELD_SECONDS);
}

void FightPlayback::AnimateTextFloat(const KanjiCard& card, const std::string& text, bool extraImage,
                                     bool heal) {
    Object* object = ObjectOf(card);
    Object* templates = effects_.Templates();
    if (!object || !templates)
        return;
    Object* templ = templates->Find(heal ? "textHealTemplate" : "textDamageTemplate");
    if (!templ)
        return;
    ObjectPool& pool = heal ? KB::DeletedTextHealPool : KB::DeletedTextDamagePool;
    // Texts already rising from this card take the lanes 0, +1, -1, +2...; the new one the next free.
    std::erase_if(texts_, [](const Ref<Object>& r) { return Gone(r) || !r->ActiveSelf(); });
    // Counts the texts still active on this card. The integer division below turns counts 0, 1, 2,
    // 3 into offsets of 0, +1, -1 and +2 lanes.
    int lane = 0;
    for (const Ref<Object>& r : texts_)
        if (r->Parent() == object)
            ++lane;
    const float x = static_cast<float>((lane + 1) / 2) * (lane % 2 == 1 ? FLOAT_LANE : -FLOAT_LANE);
    // Taken only after the pruning above: a reused text that was still listed would be active
    // again and end up in texts_ twice.
    Object* floating = KB::CollectCardObjectFromPool(pool, *templ, true);
    floating->SetParent(object);
    // Must stay last among the children: CardObjectView finds the card's texts and images by
    // position, and a text placed before them would shift those indices.
    floating->SetAsLastSibling();
    floating->SetLocalPosition({x, 0, 0});
    floating->rect.localScale = {1, 1, 1};
    for (engine::Text* label :
         floating->GetComponentsInChildren<engine::Text>(engine::Visibility::IncludeHidden))
        label->text = text;
    const std::vector<engine::Image*> images =
        floating->GetComponentsInChildren<engine::Image>(engine::Visibility::IncludeHidden);
    // The first image is the extra mark. It is set on each use, because a reused text keeps the
    // state of its last one.
    if (!images.empty())
        images.front()->GetObject()->SetActive(extraImage);
    // Undoes the fade that Float finished with.
    if (auto* group = floating->GetComponent<engine::CanvasGroup>())
        group->alpha = 1;
    texts_.emplace_back(floating);
    effects_.StartTask(Float(Ref<Object>(floating), x, 2 * KB::PLAY_BASE_SPEED, &pool));
}

void FightPlayback::OnHit(const KanjiCard& defender, float damage, bool isCrit) {
    if (!Shown())
        return;
    AnimateTextFloat(defender, DamageText(damage), isCrit, false);
}

void FightPlayback::OnHeal(const KanjiCard& card, int amount) {
    // The numbers on the card are refreshed even for a seat that is not shown, so they are right
    // when it comes into view; only the floating text depends on Shown.
    if (card.CardObject)
        card.CardObject->RenderAttributes(card);
    if (!Shown())
        return;
    AnimateTextFloat(card, "+" + std::to_string(amount), false, true);
}

void FightPlayback::OnTurn(int turn) {
    // Comes before the Shown test, so a spell band raised earlier disappears even if the seat has
    // stopped showing since.
    HideSpells();
    if (!Shown())
        return;
    effects_.Sounds().PlayNewTurn();
    if (Object* label = Find("textNewTurnLabel")) {
        if (auto* text = label->GetComponent<engine::Text>())
            text->text = LanguageManager::GetText("kanjiboard.turn");
        label->SetActive(true);
    }
    if (Object* number = Find("panelNewTurnNumber")) {
        if (Object* digits = number->Find("textNewTurnNumber"))
            if (auto* text = digits->GetComponent<engine::Text>())
                text->text = std::to_string(turn);
        number->SetActive(true);
    }
}

void FightPlayback::OnAttackStep() {
    HideSpells();
    if (Shown())
        effects_.Sounds().PlayAttack();
}

// Finished trails stay listed until the next launch prunes them, hence the filter. The result
// holds bare pointers, good only as long as the objects live.
std::vector<Object*> FightPlayback::ActiveTrails() const {
    std::vector<Object*> out;
    for (const Ref<Object>& r : trails_)
        if (!Gone(r) && r->ActiveSelf())
            out.push_back(r.Get());
    return out;
}

std::vector<Object*> FightPlayback::ActiveTexts() const {
    std::vector<Object*> out;
    for (const Ref<Object>& r : texts_)
        if (!Gone(r) && r->ActiveSelf())
            out.push_back(r.Get());
    return out;
}
