/*
 * Binds its built-in table and day counts once; each GetProgressData call parses the table afresh.
 */
#include "content/KanjiMasterData.h"

#include "content/EmbeddedTables.h"

KanjiMasterData::KanjiMasterData() : Raw(EmbeddedTables::KanjiMasterData()) {
    MaxDayByGrade = {124, 88, 96, 25, 15};
}

std::vector<std::shared_ptr<KanjiProgressInstant>> KanjiMasterData::GetProgressData() const {
    return GetProgressDataWithRaw(Raw);
}
