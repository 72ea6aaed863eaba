/*
 * Unlocks or resets all kanji of the current list filter in one action. Fill stores the filter and
 * its kanji and writes both button captions. An unlock is first priced against free slots and
 * gold, and asks for confirmation when gold is needed; a reset always asks. Both then go through
 * ModifyAllKanji, which disables the buttons, sends the batch to FireBaseManager and, when the
 * outcome arrives, enables them again and raises OnFinishedAction.
 */
#include "screens/kanjilist/PopupKanjiMassActionsController.h"

#include <algorithm>
#include <map>

#include "content/DataBaseManager.h"
#include "content/KanjiInstant.h"
#include "content/KanjiProgressInstant.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/kanjilist/KanjiText.h"
#include "shell/ConfirmationController.h"
#include "shell/NotificationController.h"
#include "shell/PopupController.h"
#include "userdata/FireBaseManager.h"
#include "userdata/KanjiUnlockRules.h"

namespace {

void Toast(const std::string& text) {
    if (NotificationController* toast = NotificationController::Instance())
        toast->ShowNotification(text);
}

// Drops every bracket and keeps the rest, so "[3]" becomes "3" and "[]" becomes empty, which Fill
// treats as no value.
std::string StripBrackets(std::string text) {
    std::erase(text, '[');
    std::erase(text, ']');
    return text;
}

}  // namespace

void PopupKanjiMassActionsController::Fill(const KanjiMassActionsDetail& detail) {
    sortAttribute = detail.sortAttribute;
    filterKeys = detail.filterKeys;
    totalKanji = detail.totalKanji;
    kanjiList = detail.kanji;
    std::string value = StripBrackets(filterKeys);
    std::string label;
    // Values below TotalType name a kanji attribute, each with its own caption key, or the general
    // "filtered" caption when no value is left. From TotalType on the list follows the chosen
    // progress plan and the value is a day, so "[5]" reads as the day word followed by 5.
    if (sortAttribute < KanjiInstant::TotalType) {
        label = value.empty() ? LanguageManager::GetText("kanjilist.filter.filtered")
                              : LanguageManager::GetText("kanjilist.filter." + std::to_string(sortAttribute));
    } else {
        label = LanguageManager::GetText("share.progress." +
                                         FireBaseManager::GetOption(Options::CurrentProgress));
        value = LanguageManager::GetText("share.day") + " " + value;
    }
    if (text_UnlockAll != nullptr)
        text_UnlockAll->text = kanjilist::FormatText(LanguageManager::GetText("kanjilist.filter.unlockall"),
                                                     {totalKanji, label, value});
    if (text_ResetAll != nullptr)
        text_ResetAll->text = kanjilist::FormatText(LanguageManager::GetText("kanjilist.filter.resetall"),
                                                    {totalKanji, label, value});
    SetButtonsEnabled(true);
}

void PopupKanjiMassActionsController::SetButtonsEnabled(bool enabled) {
    for (engine::Object* o : {buttonUnlockAll, buttonResetkAll})
        if (o != nullptr)
            if (auto* button = o->GetComponent<engine::Button>())
                button->interactable = enabled;
}

// Returns the still locked kanji of the filter, each once, in a fixed order. The order matters
// because ModifyAllKanji cuts the list from the end when slots and gold do not cover it all.
std::vector<PopupKanjiMassActionsController::KanjiRef> PopupKanjiMassActionsController::LockedInTableOrder()
    const {
    // Ranks are keyed by pointer, and emplace keeps the first rank given. For a progress plan its
    // rows come first: with three distinct rows they hold 0 to 2, and the table's kanji at index 5
    // gets 8 unless a row already ranked it.
    std::map<const KanjiInstant*, std::size_t> rank;
    if (sortAttribute >= KanjiInstant::TotalType && DataBaseManager::KanjiProgressList)
        for (const auto& row : *DataBaseManager::KanjiProgressList)
            if (row && row->KanjiInstant)
                rank.emplace(row->KanjiInstant.get(), rank.size());
    const std::size_t tableStart = rank.size();
    for (std::size_t i = 0; i < DataBaseManager::KanjiList.size(); ++i)
        rank.emplace(DataBaseManager::KanjiList[i].get(), tableStart + i);
    std::vector<KanjiRef> locked;
    // Duplicates are dropped here so that a kanji listed twice is not counted, or priced, twice.
    for (const auto& k : kanjiList)
        if (k && k->GetUnlock() == 0 &&
            std::none_of(locked.begin(), locked.end(), [&](const KanjiRef& l) { return l == k; }))
            locked.push_back(k);
    const auto at = [&](const KanjiRef& k) {
        const auto it = rank.find(k.get());
        return it == rank.end() ? rank.size() : it->second;
    };
    std::stable_sort(locked.begin(), locked.end(),
                     [&](const KanjiRef& a, const KanjiRef& b) { return at(a) < at(b); });
    return locked;
}

void PopupKanjiMassActionsController::UnlockAllKanji() {
    const int n = static_cast<int>(LockedInTableOrder().size());
    // The code is either ALL_UNLOCKED, 0 when nothing can be afforded, positive when no gold is
    // needed, or negative for the number of kanji to be paid with gold. ALL_UNLOCKED is tested
    // first so that its value is not read as one of the others.
    const int code = kanjiunlock::PreviewCode(FireBaseManager::FreeSlots(), n, GameManager::GoldValue(),
                                              GameManager::KANJI_PRICE);
    if (code == kanjiunlock::ALL_UNLOCKED) {
        Toast(LanguageManager::GetText("kanjilist.notification.alreadyallunlocked"));
        return;
    }
    if (code == 0) {
        Toast(LanguageManager::GetText("kanjilist.notification.notenoughslotsgold"));
        return;
    }
    if (code > 0) {
        ModifyAllKanji(true);
        return;
    }
    // A code of -3 means three kanji cost gold, so the question names three times KANJI_PRICE and
    // the count 3.
    const int more = -code;
    ConfirmationController::Ask(
        this,
        kanjilist::FormatText(LanguageManager::GetText("kanjilist.confirmation.usegoldtounlock"),
                              {std::to_string(GameManager::KANJI_PRICE * more), std::to_string(more)}),
        1, 0, [this](int result) {
            if (result == 1)
                ModifyAllKanji(true);
        });
}

void PopupKanjiMassActionsController::ResetAllKanji() {
    ConfirmationController::Ask(this, LanguageManager::GetText("kanjilist.confirmation.reset"), 1, 0,
                                [this](int result) {
                                    if (result == 1)
                                        ModifyAllKanji(false);
                                });
}

void PopupKanjiMassActionsController::ModifyAllKanji(bool isUnlocking) {
    std::vector<KanjiRef> list;
    if (isUnlocking) {
        // The list is worked out afresh, as kanji, slots and gold may have changed while the
        // question was open.
        list = LockedInTableOrder();
        // Kanji held beyond the slots leave no free slot but do not eat into what the gold buys.
        const int room =
            std::max(0, FireBaseManager::FreeSlots()) + GameManager::GoldValue() / GameManager::KANJI_PRICE;
        if (static_cast<int>(list.size()) > room)
            list.resize(static_cast<std::size_t>(std::max(0, room)));
    } else {
        // A reset passes on the whole filtered list, locked kanji included, so the count reported
        // later is the size of that list.
        list = kanjiList;
    }
    const std::size_t count = list.size();
    // One action at a time: the buttons come back when this one has ended.
    SetButtonsEnabled(false);
    // The outcome may arrive after the popup is destroyed; the reference then tests false and done
    // leaves before touching any member.
    engine::Ref<engine::Component> self(this);
    auto done = [this, self, isUnlocking, count](KanjiUpdateOutcome outcome) {
        if (!self)
            return;
        SetButtonsEnabled(true);
        // A refusal (not enough gold, no connection) has shown its own message and changed nothing;
        // the list recolours anyway so that it shows what is held.
        if (outcome == KanjiUpdateOutcome::Updated || outcome == KanjiUpdateOutcome::NothingToDo)
            Finish(isUnlocking, count);
        else
            OnFinishedAction.Raise(isUnlocking);
    };
    if (isUnlocking)
        FireBaseManager::UnlockKanjiBash(list, false, done);
    else
        FireBaseManager::ResetKanjiBash(list, done);
}

void PopupKanjiMassActionsController::Finish(bool isUnlocking, std::size_t count) {
    const std::string key =
        isUnlocking ? "kanjilist.notification.doneunlock" : "kanjilist.notification.donereset";
    Toast(kanjilist::FormatText(
        LanguageManager::GetText(key),
        {"(" + std::to_string(count) + " " + LanguageManager::GetText("share.kanji") + ")"}));
    // The carrier is closed before listeners are told, so they run with this popup already asked
    // to close.
    if (auto* carrier = GetComponent<PopupController>())
        carrier->ClosePopup();
    OnFinishedAction.Raise(isUnlocking);
}
