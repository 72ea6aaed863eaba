/*
 * Shows one kanji with its level bar, similar kanji and word rows, and runs its unlock and reset.
 * A fill takes the kanji from the label of a list button, refreshes the unlock state and rebuilds
 * the rest only for a different kanji. Word rows come from a task that adds one row a frame and is
 * stopped before a refill and on disabling. An unlock goes through a free slot, the tutorial's
 * grant, a watched video or gold, and its outcome ends in one method that recolours the list
 * button, which is kept for that and for the popups opened from here.
 */
#include "screens/kanjilist/PopupKanjiDetailController.h"

#include <algorithm>

#include "content/DataBaseManager.h"
#include "content/KanjiInstant.h"
#include "content/TableText.h"
#include "content/WordInstant.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/kanjilist/KanjiText.h"
#include "shell/ConfirmationController.h"
#include "shell/NotificationController.h"
#include "shell/PopupController.h"
#include "shell/WatchAdsConfirmationController.h"
#include "shell/kit/Kit.h"

namespace {

void Toast(const std::string& text) {
    if (NotificationController* toast = NotificationController::Instance())
        toast->ShowNotification(text);
}

void SetShown(engine::Object* o, bool shown) {
    if (o != nullptr)
        o->SetActive(shown);
}

void SetText(engine::Text* label, const std::string& text) {
    if (label != nullptr)
        label->text = text;
}

// Gives null both for a row without that child and for a child without a text; SetText accepts
// null, so a row layout may leave labels out.
engine::Text* LabelOf(engine::Object* row, std::string_view name) {
    engine::Object* o = row->Find(name);
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

// A std::any keeps the exact type put into it, so callers pass the type the target popup is
// declared with: the breakdown popup, for one, takes a Ref to a Button, not a plain pointer.
void ShowCarrier(engine::Object* popup, std::any detail) {
    if (popup == nullptr)
        return;
    if (auto* carrier = popup->GetComponent<PopupController>())
        carrier->ShowPopup(std::move(detail));
}

bool IsBookmarked(const std::string& id) {
    const auto& marks = DataBaseManager::UserData_Bookmarks;
    return std::find(marks.begin(), marks.end(), id) != marks.end();
}

}  // namespace

int PopupKanjiDetailController::LitSegments(int level, int maxLevel) {
    // Guards the division: a kanji with no levels lights nothing.
    if (maxLevel == 0)
        return 0;
    // The fraction is cut, not rounded: level 1 of 4 gives 2.5 and lights 2 of the 10 segments.
    // The clamp covers a level above the maximum or below zero.
    const float lit = static_cast<float>(level) / static_cast<float>(maxLevel) * 10.0f;
    return std::clamp(static_cast<int>(lit), 0, 10);
}

// Joins the non-empty similar texts into one line and collects the kanji named in it. The list
// starts with the kanji itself and then follows the line backwards: if X, Y and Z are kanji of the
// table, the texts XY and YZ give the line "XY - YZ" and the list kanji, Z, Y, X. Without similar
// texts both stay empty.
PopupKanjiDetailController::Similar PopupKanjiDetailController::SimilarOf(const KanjiRef& kanji) {
    Similar out;
    for (const std::string& text : kanji->Similar()) {
        if (text.empty())
            continue;
        if (!out.line.empty())
            out.line += " - ";
        out.line += text;
    }
    if (out.line.empty())
        return out;
    out.list.push_back(kanji);
    std::vector<std::string> chars;
    // Split by code point, since a kanji takes several bytes in UTF-8; NextCodePoint moves pos
    // forward, so the loop has no step of its own.
    for (std::size_t pos = 0; pos < out.line.size();)
        chars.emplace_back(TableText::NextCodePoint(out.line, pos));
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        const std::string& c = *it;
        if (c == " " || c == kanji->Kanji())
            continue;
        // The dash of the separator has no test of its own; like other characters without a kanji
        // record, it drops out here.
        const KanjiRef* found = DataBaseManager::KanjiDict.Find(c);
        if (found == nullptr || !*found)
            continue;
        // A kanji named in two of the texts is one similar kanji.
        if (std::none_of(out.list.begin(), out.list.end(),
                         [&](const KanjiRef& k) { return k->Kanji() == c; }))
            out.list.push_back(*found);
    }
    return out;
}

void PopupKanjiDetailController::Fill(const engine::Ref<engine::Button>& detail) {
    // The tutorial hint is decided once, on the first fill, so later fills do not bring it back
    // after AskPrice has hidden it.
    if (!shownOnce_) {
        shownOnce_ = true;
        SetShown(panelTutorialStep5, !GameManager::IsFinishTutorial);
    }
    engine::Button* button = detail.Get();
    if (button == nullptr)
        return;
    engine::Text* first =
        button->GetObject()->GetComponentInChildren<engine::Text>(engine::Visibility::IncludeHidden);
    const KanjiRef* found = first ? DataBaseManager::KanjiDict.Find(first->text) : nullptr;
    if (found == nullptr || !*found)
        return;
    kanjiButton = detail;
    kanjiInstant = *found;
    // This and the unlock and reset buttons are set ahead of the same-kanji return below, because
    // the kanji may have been unlocked or reset since the popup was last filled.
    SetShown(openKBDSButton, DataBaseManager::KanjiComponentDict.contains(kanjiInstant->Kanji()));
    const bool unlocked = kanjiInstant->GetUnlock() == 1;
    SetShown(unlockButton, !unlocked);
    SetShown(resetButton, unlocked);
    if (kanjiInstant == prevKanjiInstant) {
        // Rows left unbuilt by an earlier hiding stay as they are.
        return;
    }
    prevKanjiInstant = kanjiInstant;
    const KanjiInstant& k = *kanjiInstant;
    SetText(kanjiMain, k.Kanji());
    SetText(pronounce, k.Reading());
    SetText(radical, k.SValues().Radical);
    SetText(stroke, std::to_string(k.SValues().Stroke));
    SetText(grade, "N" + std::to_string(k.SValues().Grade));
    SetText(meaning, k.Meaning());
    SetText(level, std::to_string(k.Level()) + " / " + std::to_string(k.MaxLevel()));
    PaintLevelBar();

    // The running task must end before the list is emptied, or it would go on adding the previous
    // kanji's words among the new rows.
    StopTask(rowTask_);
    if (pairListContainer != nullptr)
        for (int i = 0; i < pairListContainer->ChildCount(); ++i)
            engine::Destroy(pairListContainer->GetChild(i));
    builtRows_ = 0;
    // Emptied before the new task starts, as BuildWordRow adds the learnt rows to it.
    LearntPairWord.clear();
    rowTask_ = StartTask(BuildWordRows(k.GetPairWordList()));
    GototopScroll();
    SetShown(buttonHideLearnt, true);
    SetShown(buttonShowLearnt, false);
    FillSimilar();
}

// Hiding the popup ends the row building, so no rows are created while it is not shown.
void PopupKanjiDetailController::OnDisable() {
    StopTask(rowTask_);
}

void PopupKanjiDetailController::PaintLevelBar() {
    if (panelLevelBar == nullptr)
        return;
    const int lit = LitSegments(kanjiInstant->Level(), kanjiInstant->MaxLevel());
    // Bounded by the children as well, so a bar with fewer than ten segments is painted as far as
    // it goes. With 2 lit, segments 0 and 1 take the active colour.
    for (int i = 0; i < 10 && i < panelLevelBar->ChildCount(); ++i)
        if (auto* image = panelLevelBar->GetChild(i)->GetComponent<engine::Image>())
            image->color = i < lit ? ColorManager::LevelBarActive : ColorManager::LevelBarNormal;
}

void PopupKanjiDetailController::FillSimilar() {
    Similar similar = SimilarOf(kanjiInstant);
    if (similarList == nullptr)
        return;
    // Colour, style and size are set in both cases, because the same label is reused and would
    // otherwise keep the look of the previous kanji.
    if (similar.line.empty()) {
        similarList->text = LanguageManager::GetText("kanjilist.detail.empty");
        similarList->color = ColorManager::Information;
        similarList->fontStyle = engine::FontStyle::Italic;
        similarList->fontSize = 24;
        SetShown(openSimilarListButton, false);
        return;
    }
    similarList->text = similar.line;
    similarList->color = ColorManager::White;
    similarList->fontStyle = engine::FontStyle::Normal;
    similarList->fontSize = 28;
    SetShown(openSimilarListButton, true);
    KanjiList_Similar = std::move(similar.list);
}

// The words are taken by value: the coroutine's frame then holds its own copy across the waits,
// where a reference could outlive the caller's list.
engine::Task PopupKanjiDetailController::BuildWordRows(std::vector<WordRef> words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        // No wait before the first row, so three words need two waits and a long list is spread
        // over frames instead of stalling one.
        if (i > 0)
            co_await engine::NextFrame();
        BuildWordRow(words[i]);
    }
}

void PopupKanjiDetailController::BuildWordRow(const WordRef& word) {
    if (pairListContainer == nullptr || !makeWordRow || !word)
        return;
    engine::Button* rowButton = makeWordRow(pairListContainer);
    engine::Object* row = rowButton->GetObject();
    ++builtRows_;
    // Learnt means exactly the top word level. Such a row is remembered for HideLearnt and
    // ShowLearnt, gets coloured text and loses its bookmark button.
    const bool learnt = kanjiInstant->GetWordLevel(word->ID) == GameManager::MAX_WORD_LEVEL;
    if (learnt)
        LearntPairWord.emplace_back(row);
    const std::string open = "<color=" + ColorManager::Hex_Primary + ">";
    SetText(LabelOf(row, "Word"), learnt ? open + word->Word + "</color>" : word->Word);
    SetText(LabelOf(row, "Reading"), word->Pronounce);
    SetText(LabelOf(row, "Meaning"), word->Meaning());
    SetText(LabelOf(row, "Learnt"),
            learnt ? open + LanguageManager::GetText("kanjilist.detail.learnt") + "</color>" : std::string());
    SetShown(row->Find("Idiom"), DataBaseManager::YojiDict.contains(word->ID));
    if (engine::Object* mark = row->Find("Bookmark")) {
        mark->SetActive(!learnt);
        if (!learnt) {
            auto* markButton = mark->GetComponent<engine::Button>();
            // Handlers that came with the row are dropped first, so one click toggles the bookmark
            // once.
            markButton->onClick.Clear();
            markButton->onClick.Add([this, markButton, word] { Bookmark(markButton, word); });
            if (auto* icon = mark->GetComponentInChildren<engine::Image>(engine::Visibility::IncludeHidden))
                icon->color = IsBookmarked(word->ID) ? ColorManager::Primary : ColorManager::Information;
        }
    }
    // The word is captured by value, which keeps the record usable for as long as the row can be
    // clicked.
    rowButton->onClick.Add([this, word] { ShowExample(word); });
}

void PopupKanjiDetailController::HideLearnt() {
    // The rows are held by references that are tested before use, since a row may have been
    // destroyed in the meantime.
    for (auto& row : LearntPairWord)
        if (row)
            row->SetActive(false);
    SetShown(buttonHideLearnt, false);
    SetShown(buttonShowLearnt, true);
    GototopScroll();
}

void PopupKanjiDetailController::ShowLearnt() {
    for (auto& row : LearntPairWord)
        if (row)
            row->SetActive(true);
    SetShown(buttonHideLearnt, true);
    SetShown(buttonShowLearnt, false);
    GototopScroll();
}

void PopupKanjiDetailController::GototopScroll() {
    if (engine::ScrollRect* scroll = kit::ScrollOf(pairListContainer))
        scroll->SetNormalizedPosition({0, 1});
}

void PopupKanjiDetailController::NavigateToKanjiBreakDownScreen() {
    if (kanjiButton)
        ShowCarrier(popupBreakDown, kanjiButton);
}

void PopupKanjiDetailController::NavigateToKanjiLearnScreen() {
    if (!kanjiInstant)
        return;
    // Learning needs an unlocked kanji; a locked one gets a message, and this popup stays open.
    if (kanjiInstant->GetUnlock() != 1) {
        Toast(LanguageManager::GetText("kanjilist.notification.unlocktolearn"));
        return;
    }
    ShowCarrier(popupLearn, kanjiButton);
}

void PopupKanjiDetailController::ShowExample(const WordRef& wordInstant) {
    ShowCarrier(popupExample, wordInstant);
}

void PopupKanjiDetailController::Bookmark(engine::Button* wordButton, const WordRef& wordInstant) {
    // Only words of the vocabulary table can be bookmarked; for others the click has no effect.
    if (!wordInstant || !DataBaseManager::VocabDict.contains(wordInstant->ID))
        return;
    auto* icon =
        wordButton->GetObject()->GetComponentInChildren<engine::Image>(engine::Visibility::IncludeHidden);
    // The current state decides the direction, so the same button adds and removes. The icon is
    // repainted at once, without waiting for an answer from the cloud call.
    if (IsBookmarked(wordInstant->ID)) {
        if (icon != nullptr)
            icon->color = ColorManager::Information;
        FireBaseManager::RemoveBookmarks({wordInstant->ID});
    } else {
        if (icon != nullptr)
            icon->color = ColorManager::Primary;
        FireBaseManager::AddBookmarks({wordInstant->ID});
    }
}

void PopupKanjiDetailController::ShowUnlockPanel() {
    ShowCarrier(popupUnlock, kanjiButton);
    ClosePopup();
}

void PopupKanjiDetailController::OpenSimilarList() {
    // The list is handed over through GameManager, so it is set before the switch starts. It
    // begins with this kanji, followed by the similar ones.
    GameManager::KanjiToShowList = KanjiList_Similar;
    StartTask(ScreenManager::SwitchToScreen(ScreenName::KanjiList, true));
}

void PopupKanjiDetailController::ClosePopup() {
    if (auto* carrier = GetComponent<PopupController>())
        carrier->ClosePopup();
}

// ---- Unlock and reset ------------------------------------------------------------------------------

void PopupKanjiDetailController::UnlockSelectedKanji() {
    if (!kanjiInstant || kanjiInstant->GetUnlock() == 1)
        return;
    // A free slot is used first and without a price dialog, but only after the tutorial. The order
    // of these branches matters, as each one returns and the later ones count on the earlier being
    // ruled out.
    if (GameManager::IsFinishTutorial && FireBaseManager::FreeSlots() > 0) {
        UnlockKanji(false);
        return;
    }
    // The tutorial's first kanji: its price dialog shows, and confirming grants it. No gold is made
    // up for the dialog: the cloud record holds none, so a paid unlock would be refused.
    if (!GameManager::IsFinishTutorial && GameManager::GoldValue() == 0) {
        AskPrice(true);
        return;
    }
    // Too little gold leads to the video offer, as long as today's views are below the limit. Gold
    // equal to the price is enough and goes on to the connection check.
    if (GameManager::GoldValue() < GameManager::KANJI_PRICE) {
        if (GameManager::ViewedVideosToday >= GameManager::MaxVideoViewsADay) {
            Toast(LanguageManager::GetText("share.watchads.notification.maxview"));
            return;
        }
        WatchAdsConfirmationController::Ask(
            this,
            kanjilist::FormatText(LanguageManager::GetText("share.watchads.unlock"), {kanjiInstant->Kanji()}),
            [this] {
                // A video watched to its end in the dialog: counted here, once, and it pays the kanji.
                FireBaseManager::UpdateVideoViewed();
                UnlockKanji(true);
            },
            {});
        return;
    }
    // The answer may arrive after this popup is gone. The reference tells whether the component
    // still exists, and is tested before a member is touched.
    engine::Ref<engine::Component> self(this);
    FireBaseManager::CheckConnection([this, self](bool connected) {
        if (!self)
            return;
        if (!connected) {
            Toast(LanguageManager::GetText("share.error.internet"));
            return;
        }
        AskPrice(false);
    });
}

void PopupKanjiDetailController::AskPrice(bool tutorialGrant) {
    if (!GameManager::IsFinishTutorial)
        SetShown(panelTutorialStep5, false);
    ConfirmationController::Ask(this, LanguageManager::GetText("kanjilist.unlock.confirm"), 1,
                                GameManager::KANJI_PRICE, [this, tutorialGrant](int result) {
                                    // Only result 1 counts as a yes; on another answer the kanji
                                    // stays locked and nothing is charged.
                                    if (result != 1 || !kanjiInstant)
                                        return;
                                    if (!tutorialGrant) {
                                        UnlockKanji(false);
                                        return;
                                    }
                                    engine::Ref<engine::Component> self(this);
                                    // The grant takes its own cloud call instead of the paid
                                    // unlock, yet reports through AfterUnlock like the others.
                                    FireBaseManager::GrantTutorialKanji(kanjiInstant,
                                                                        [this, self](KanjiUpdateOutcome o) {
                                                                            if (self)
                                                                                AfterUnlock(o);
                                                                        });
                                });
}

// The common end of the free slot, video and gold paths; the flag tells the cloud call whether a
// video paid. The result comes in a callback, so the kanji must not be taken as unlocked when this
// returns.
void PopupKanjiDetailController::UnlockKanji(bool fromWatchAds) {
    engine::Ref<engine::Component> self(this);
    FireBaseManager::UnlockKanji(kanjiInstant, fromWatchAds, [this, self](KanjiUpdateOutcome outcome) {
        if (self)
            AfterUnlock(outcome);
    });
}

// The colour follows the kanji's present unlock state rather than an outcome, so it fits after an
// unlock, a refusal and a reset alike. If the list button no longer exists, nothing is painted.
void PopupKanjiDetailController::Recolour() {
    if (engine::Button* button = kanjiButton.Get())
        if (auto* image = button->GetObject()->GetComponent<engine::Image>())
            image->color = kanjiInstant && kanjiInstant->GetUnlock() == 1 ? ColorManager::CellButtonUnlock
                                                                          : ColorManager::CellButtonNormal;
}

// Only an unlock the cloud holds is reported as one; a refusal has shown its own message (not
// enough gold, no connection) and leaves the kanji locked.
void PopupKanjiDetailController::AfterUnlock(KanjiUpdateOutcome outcome) {
    Recolour();
    if (outcome == KanjiUpdateOutcome::Updated)
        Toast(kanjilist::FormatText(LanguageManager::GetText("kanjilist.notification.doneunlock"),
                                    {kanjiInstant->Kanji()}));
    // NothingToDo closes the popup without a message, as nothing was changed; with the remaining
    // outcomes it stays open so the user can try again.
    if (outcome == KanjiUpdateOutcome::Updated || outcome == KanjiUpdateOutcome::NothingToDo)
        ClosePopup();
}

void PopupKanjiDetailController::ResetKanji() {
    if (!kanjiInstant)
        return;
    ConfirmationController::Ask(
        this, LanguageManager::GetText("kanjilist.confirmation.reset"), 1, 0, [this](int result) {
            // The reset runs only after a yes, and the kanji is checked again because the dialog
            // answers later than the check above.
            if (result != 1 || !kanjiInstant)
                return;
            engine::Ref<engine::Component> self(this);
            FireBaseManager::ResetKanji(kanjiInstant, [this, self](KanjiUpdateOutcome outcome) {
                if (!self)
                    return;
                Recolour();
                if (outcome == KanjiUpdateOutcome::Updated)
                    Toast(kanjilist::FormatText(LanguageManager::GetText("kanjilist.notification.donereset"),
                                                {kanjiInstant->Kanji()}));
                if (outcome == KanjiUpdateOutcome::Updated || outcome == KanjiUpdateOutcome::NothingToDo)
                    ClosePopup();
            });
        });
}
