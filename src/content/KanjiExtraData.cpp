#include "content/KanjiExtraData.h"

#include "content/ContentTableError.h"
#include "content/DataBaseManager.h"
#include "content/EmbeddedTables.h"
#include "content/TableText.h"

// Row form: 7 tab-separated cells, each trimmed — 0 kanji · 1 strokes · 2 radical (maybe with its
// variants in brackets) · 3 English meaning · 4 kun readings · 5 on readings · 6 Vietnamese meaning.
// Note the English meaning stands before the readings, unlike the record's constructor.
namespace {
constexpr std::string_view kTable = "KanjiExtraData";
}

void KanjiExtraData::GetKanjiExtraData() {
    GetKanjiExtraData(EmbeddedTables::KanjiExtraData());
}

void KanjiExtraData::GetKanjiExtraData(std::string_view raw) {
    DataBaseManager::KanjiExtraDict = {};
    auto& dict = DataBaseManager::KanjiExtraDict;
    std::vector<std::string_view> cells;
    TableText::ForEachRow(raw, [&](std::size_t line, std::string_view row) {
        TableText::SplitCells(row, cells);
        if (cells.size() < 7)
            throw ContentTableError(kTable, line,
                                    "row has " + std::to_string(cells.size()) + " cells, not 7");
        int stroke = 0;
        if (!TableText::ParseDecimal(cells[1], stroke))
            throw ContentTableError(
                kTable, line, "stroke count is not a decimal number: \"" + std::string(cells[1]) + "\"");
        if (dict.contains(cells[0]))
            throw ContentTableError(kTable, line, "kanji " + std::string(cells[0]) + " is listed twice");
        dict.Insert(std::string(cells[0]),
                    std::make_shared<KanjiExtraInstant>(
                        std::string(cells[0]), std::string(cells[3]), std::string(cells[6]),
                        std::string(cells[2]), std::string(cells[4]), std::string(cells[5]), stroke));
    });
}
