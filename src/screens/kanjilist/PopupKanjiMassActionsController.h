#pragma once
// The mass-actions popup of the kanji list: unlocks every locked kanji the list shows (inside the
// free slots, then for gold after a question) or resets them all after a question. It acts on the
// kanji handed over with it and on no other, so a search result or a group never reaches the
// user's other kanji.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "shell/PopupContent.h"

class KanjiInstant;
namespace engine {
class Text;
}

// What the list hands the popup when it opens it.
struct KanjiMassActionsDetail {
    int sortAttribute = 0;
    std::string filterKeys;                            // the open group "[key]", or "" when none is open
    std::string totalKanji;                            // the count the list shows
    std::vector<std::shared_ptr<KanjiInstant>> kanji;  // what the list shows: the actions' reach
};

class PopupKanjiMassActionsController : public PopupContent<KanjiMassActionsDetail> {
public:
    using KanjiRef = std::shared_ptr<KanjiInstant>;

    // ---- Layout -----------------------------------------------------------------------------------
    engine::Object* buttonUnlockAll = nullptr;
    engine::Object* buttonResetkAll = nullptr;
    engine::Text* text_UnlockAll = nullptr;
    engine::Text* text_ResetAll = nullptr;

    // Raised once an action has run: true after unlocking, false after resetting.
    engine::Event<bool> OnFinishedAction;

    // ---- State ------------------------------------------------------------------------------------
    int sortAttribute = 0;
    std::string filterKeys;
    std::string totalKanji;
    std::vector<KanjiRef> kanjiList;

    // ---- Controls ---------------------------------------------------------------------------------
    void UnlockAllKanji();
    void ResetAllKanji();
    void ModifyAllKanji(bool isUnlocking);

    // The locked kanji of the list in the order the unlock takes them: the table's (the plan's for a
    // plan day).
    std::vector<KanjiRef> LockedInTableOrder() const;

    std::string_view Kind() const override { return "PopupKanjiMassActionsController"; }

protected:
    void Fill(const KanjiMassActionsDetail& detail) override;

private:
    void SetButtonsEnabled(bool enabled);
    void Finish(bool isUnlocking, std::size_t count);
};
