/*
 * Tests the unlock state first, then the skip list of the currently selected plan; a row without a
 * kanji gives 0.
 */
#include "content/KanjiProgressInstant.h"

#include "content/DataBaseManager.h"

int KanjiProgressInstant::GetUnlockedOrSkipped() const {
    if (!KanjiInstant)
        return 0;
    if (KanjiInstant->GetUnlock() == 1)
        return 1;
    const auto* skipped =
        DataBaseManager::UserData_ProgressSkippedKanjiList.Find(DataBaseManager::Options.CurrentProgress);
    return skipped && skipped->contains(KanjiInstant->Kanji()) ? 1 : 0;
}
