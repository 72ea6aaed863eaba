/*
 * Turns a plan table into rows that share the records of KanjiDict, so that map must be filled
 * first or no row comes out. Both plans run through this one parse, and their rows take Done from
 * the "s" progress, whichever table is read.
 */
#include "content/ProgressData.h"

#include "content/ContentTableError.h"
#include "content/DataBaseManager.h"
#include "content/KanjiProgressInstant.h"
#include "content/SoumatomeData.h"
#include "content/TableText.h"

std::vector<std::shared_ptr<KanjiProgressInstant>> ProgressData::GetProgressDataWithRaw(
    std::string_view Raw) const {
    std::vector<std::shared_ptr<KanjiProgressInstant>> rows;
    int grade = 5;
    int day = 1;
    // Reused for every row; its views point into Raw.
    std::vector<std::string_view> cells;
    TableText::ForEachRow(Raw, [&](std::size_t line, std::string_view row) {
        TableText::SplitCells(row, cells);
        if (cells.size() < 3)
            throw ContentTableError("plan table", line,
                                    "row has " + std::to_string(cells.size()) + " cells, not 3");
        // Day and grade carry over from the row before; a row whose kanji is not in the table
        // (one holds a stray control character) still moves them.
        if (!cells[1].empty() && !TableText::ParseDecimal(cells[1], day))
            throw ContentTableError("plan table", line,
                                    "day is not a decimal number: \"" + std::string(cells[1]) + "\"");
        // ParseDecimal writes only on success, and an empty cell skips it: after a row with day 3
        // and grade 5, a row with both cells empty is again day 3, grade 5.
        if (!cells[2].empty() && !TableText::ParseDecimal(cells[2], grade))
            throw ContentTableError("plan table", line,
                                    "grade is not a decimal number: \"" + std::string(cells[2]) + "\"");
        const auto* kanji = DataBaseManager::KanjiDict.Find(cells[0]);
        // Leaves the lambda only, so the walk goes on with the next row.
        if (!kanji)
            return;
        rows.push_back(std::make_shared<KanjiProgressInstant>(
            *kanji, grade, day, DataBaseManager::CheckKanjiProgress(SoumatomeData::Code, cells[0])));
    });
    return rows;
}
