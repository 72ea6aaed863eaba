/*
 * Supplies its own table and day counts; the inherited parse builds new rows on each call.
 */
#include "content/SoumatomeData.h"

#include "content/EmbeddedTables.h"

SoumatomeData::SoumatomeData() : Raw(EmbeddedTables::SoumatomeData()) {
    MaxDayByGrade = {45, 36, 36, 6, 6};
}

std::vector<std::shared_ptr<KanjiProgressInstant>> SoumatomeData::GetProgressData() const {
    return GetProgressDataWithRaw(Raw);
}
