/*
 * Mirrors the match's tutorial state on screen every frame. Update pulls from
 * match->tutorialController, and for each control the tutorial highlights it keeps a copy of the
 * template laid exactly over the real one; SourceOf finds the real control, Place aligns the copy,
 * and a tap on the copy goes back to the controller's Tap. copies_ runs parallel to state->copies
 * by index, and kinds_ remembers the list the copies were built from, so both must change
 * together.
 */
#include "screens/match/MatchTutorialOverlay.h"

#include <string>

#include "cardgame/match/KanjiBoardGameController.h"
#include "cardgame/match/KanjiBoardGameSimulateController.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/match/CardObjectView.h"
#include "screens/match/MatchInfoPanel.h"
#include "screens/match/MatchQuestionPanels.h"
#include "shell/FormatText.h"

namespace {

using KB = KanjiBoardGameManager;

// Acts only on a change of the object's own flag, since Update calls this every frame.
void SetShown(engine::Object* o, bool shown) {
    if (o && o->ActiveSelf() != shown)
        o->SetActive(shown);
}

// Null for a missing parent or an index outside its children, so callers can pass an index they
// have not checked.
engine::Object* Child(engine::Object* parent, int index) {
    return parent && index >= 0 && index < parent->ChildCount() ? parent->GetChild(index) : nullptr;
}

engine::Object* CardObject(const KanjiCardRef& card) {
    auto* view = card ? dynamic_cast<CardObjectView*>(card->CardObject.get()) : nullptr;
    return view ? view->Object() : nullptr;
}

// The caption a copy shows: the real control's own text, or its "Text" child's.
std::string CaptionOf(const engine::Object& source) {
    if (auto* t = source.GetComponent<engine::Text>())
        return t->text;
    if (engine::Object* child = source.Find("Text"))
        if (auto* t = child->GetComponent<engine::Text>())
            return t->text;
    // BuildCardObject names a card's main label "Kanji", so a copied card shows its character.
    if (engine::Object* kanji = source.Find("Kanji"))
        if (auto* t = kanji->GetComponent<engine::Text>())
            return t->text;
    return {};
}

}  // namespace

// Finds the live control a copy stands for, always on the main player's seat. Null means it does
// not exist at the moment, and Update then hides the copy. The result is looked up afresh each
// frame, because the seat may move between the boost and the shop question, or its cards may
// change.
engine::Object* MatchTutorialOverlay::SourceOf(const TutorialCopy& copy) const {
    if (!match || match->seats.empty())
        return nullptr;
    KanjiBoardGameSimulateController& seat = *match->seats[static_cast<std::size_t>(KB::MainPlayerIndex)];
    KanjiBoardGameShopManager* shop = seat.shop;
    const bool boost = seat.panels.boost;
    switch (copy.kind) {
        case TutorialCopyKind::QuestionText:
            if (boost)
                return questions && questions->textBoost ? questions->textBoost->GetObject() : nullptr;
            return seatPanel ? seatPanel->Find("panelShopping/panelInitQuestion/textInitQuestion") : nullptr;
        case TutorialCopyKind::RightAnswer:
        case TutorialCopyKind::WrongAnswer: {
            const bool right = copy.kind == TutorialCopyKind::RightAnswer;
            if (boost) {
                const int r = seat.boostQuestion.rightIndex;
                // The wrong answer is the one after the right one, wrapping at the end: with three
                // answers, right index 2 gives 0. The r >= 0 test below must stay, as a right
                // index of -1 would become a huge subscript.
                const int i = right ? r : (r + 1) % MatchQuestionPanels::BOOST_ANSWERS;
                return questions && r >= 0
                           ? questions->boostButtons[static_cast<std::size_t>(i)].button->GetObject()
                           : nullptr;
            }
            if (!shop || !seatPanel)
                return nullptr;
            const int r = shop->initQuestion.rightIndex;
            // The shop question has two answers, so the wrong one is 1 - r. An unset r of -1 gives
            // -1 or 2, both outside the two children, and Child returns null.
            return Child(seatPanel->Find("panelShopping/panelInitQuestion/panelAnswers"), right ? r : 1 - r);
        }
        case TutorialCopyKind::PriceLabel:
            return seatPanel ? Child(seatPanel->Find("panelShopping/panelShoppingPrices"), copy.index)
                             : nullptr;
        case TutorialCopyKind::CardView:
            if (shop && copy.index >= 0 && copy.index < static_cast<int>(shop->offerLabels.size()))
                return CardObject(shop->offerLabels[static_cast<std::size_t>(copy.index)].card);
            return nullptr;
        case TutorialCopyKind::BenchCard: {
            const auto& bench = seat.Player().CardsOnWait;
            return copy.index >= 0 && copy.index < static_cast<int>(bench.size())
                       ? CardObject(bench[static_cast<std::size_t>(copy.index)])
                       : nullptr;
        }
        case TutorialCopyKind::UpgradeButton:
            return info ? Child(info->panelUpgradeButtonsWrapper, 0) : nullptr;
    }
    return nullptr;
}

// Anchors the copy to the wrapper's lower left corner, so its position is the source's centre less
// the wrapper's minimum. A 200 by 90 source centred at (300, 400) in a wrapper starting at (100,
// 50) lands at (200, 350). Needs panelWrapperFull set, which holds because copies are made only
// when it is.
void MatchTutorialOverlay::Place(engine::Object* copy, const engine::Object& source) const {
    const engine::CanvasRect target = source.WorldRect();
    const engine::CanvasRect frame = panelWrapperFull->WorldRect();
    copy->rect.SetAnchors({0, 0}, {0, 0}, {0, 0}, {0, 0});
    copy->rect.sizeDelta = {target.Width(), target.Height()};
    copy->rect.anchoredPosition = {target.Center().x - frame.min.x, target.Center().y - frame.min.y};
}

void MatchTutorialOverlay::Update(float) {
    KanjiBoardGameTutorialController* state = match ? &match->tutorialController : nullptr;
    const bool shown = state && state->shown && !KB::IsMultiplayMode;
    SetShown(panelTutorial, shown);
    // While hidden, copies_ and kinds_ stay as they are and serve again if the same list returns.
    if (!shown)
        return;
    SetShown(panelBackdrop, state->panelBackdrop);
    if (textIntro) {
        // Each argument defaults to its own placeholder, so with one text argument a "{1}" in the
        // text stays as written. Arguments past the third are ignored.
        std::string_view a[3] = {"{0}", "{1}", "{2}"};
        for (std::size_t i = 0; i < 3 && i < state->textArgs.size(); ++i)
            a[i] = state->textArgs[i];
        const std::string text =
            state->textKey.empty()
                ? std::string()
                : shelltext::Format(LanguageManager::GetText(state->textKey), {a[0], a[1], a[2]});
        if (textIntro->text != text)
            textIntro->text = text;
    }
    if (textCountDown) {
        // A negative count hides the label; 0 is still shown.
        SetShown(textCountDown->GetObject(), state->countDownCopy >= 0);
        textCountDown->text = std::to_string(state->countDownCopy);
    }
    // The copies follow the state's list: made again when it changes, placed again every frame.
    std::vector<TutorialCopyKind> kinds;
    // Only kinds and their order are compared. A changed index needs no rebuild, as SourceOf reads
    // it from the state each frame.
    for (const TutorialCopy& c : state->copies)
        kinds.push_back(c.kind);
    // If the wrapper or template is unset, kinds_ is left alone, so the build is tried again next
    // frame.
    if (kinds != kinds_ && panelWrapperFull && copyTemplate) {
        for (engine::Object* o : copies_)
            engine::Destroy(o);
        copies_.clear();
        for (const TutorialCopy& c : state->copies) {
            engine::Object* copy = engine::Instantiate(*copyTemplate, panelWrapperFull);
            const TutorialCopyKind kind = c.kind;
            auto* button = copy->GetComponent<engine::Button>();
            button->onClick.Clear();
            button->interactable = c.action != nullptr;
            // A copied text is the text alone, over the dimmed screen.
            if (!c.action)
                if (auto* image = copy->GetComponent<engine::Image>())
                    image->color = ColorManager::Transparent;
            // Captures the kind by value, because c refers into a list that may have changed by
            // the time of the tap.
            button->onClick.Add([this, kind] {
                if (match)
                    match->tutorialController.Tap(kind);
            });
            copies_.push_back(copy);
        }
        kinds_ = kinds;
    }
    // Bounded by both lists, as their lengths can differ when the rebuild above did not run.
    for (std::size_t i = 0; i < copies_.size() && i < state->copies.size(); ++i) {
        engine::Object* source = SourceOf(state->copies[i]);
        SetShown(copies_[i], source != nullptr);
        if (!source)
            continue;
        Place(copies_[i], *source);
        if (engine::Object* caption = copies_[i]->Find("Text"))
            if (auto* t = caption->GetComponent<engine::Text>()) {
                if (t->text != CaptionOf(*source))
                    t->text = CaptionOf(*source);
                // Font size and colour follow only a source that is itself a text; copies of
                // buttons and cards keep the template's style.
                if (auto* own = source->GetComponent<engine::Text>()) {
                    t->fontSize = own->fontSize;
                    t->color = own->color;
                }
            }
    }
    if (cursor) {
        engine::Object* first = copies_.empty() ? nullptr : copies_.front();
        // The cursor points at the first copy only, and hides when that copy is absent or has no
        // source. This runs after the loop so it uses this frame's placement.
        SetShown(cursor, state->cursorShown && first && first->ActiveSelf());
        if (first && state->cursorShown) {
            // At the copy's lower right corner.
            cursor->rect.SetAnchors({0, 0}, {0, 0}, {0, 0}, {0, 0});
            cursor->rect.sizeDelta = {80, 80};
            // Same anchors as in Place, so the copy's position can be reused: a 200 by 90 copy at
            // (200, 350) puts the cursor at (300, 305).
            cursor->rect.anchoredPosition =
                first->rect.anchoredPosition +
                engine::Vec2{first->rect.sizeDelta.x / 2, -first->rect.sizeDelta.y / 2};
        }
    }
}
