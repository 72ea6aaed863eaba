#include "content/RadicalData.h"

#include "content/ContentTableError.h"
#include "content/DataBaseManager.h"
#include "content/EmbeddedTables.h"
#include "content/TableText.h"

// Row form: 6 tab-separated cells, each trimmed — 0 radical · 1 variant characters (no separator,
// often empty) · 2 strokes · 3 English meaning · 4 Vietnamese meaning · 5 Japanese name.
namespace {
constexpr std::string_view kTable = "RadicalData";
}

void RadicalData::GetKanjiRadicalData() {
    GetKanjiRadicalData(EmbeddedTables::RadicalData());
}

void RadicalData::GetKanjiRadicalData(std::string_view raw) {
    DataBaseManager::RadicalDict = {};
    auto& dict = DataBaseManager::RadicalDict;
    std::vector<std::string_view> cells;
    TableText::ForEachRow(raw, [&](std::size_t line, std::string_view row) {
        TableText::SplitCells(row, cells);
        if (cells.size() < 6)
            throw ContentTableError(kTable, line,
                                    "row has " + std::to_string(cells.size()) + " cells, not 6");
        auto radical = std::make_shared<RadicalInstant>();
        radical->Radical = cells[0];
        radical->Variant = cells[1];
        if (!TableText::ParseDecimal(cells[2], radical->Stroke))
            throw ContentTableError(
                kTable, line, "stroke count is not a decimal number: \"" + std::string(cells[2]) + "\"");
        radical->MeaningEn = cells[3];
        radical->MeaningVi = cells[4];
        radical->Pronounce = cells[5];
        // A radical's own row takes its character back from an earlier radical's variant; the
        // reverse never happens: a variant that is already a key (月, a variant of 肉 and a
        // radical of its own) keeps the record it has.
        if (!dict.Insert(radical->Radical, radical)) {
            if (dict.Find(radical->Radical)->get()->Radical == radical->Radical)
                throw ContentTableError(kTable, line, "radical " + radical->Radical + " is listed twice");
            *dict.Find(radical->Radical) = radical;
        }
        for (std::size_t pos = 0; pos < radical->Variant.size();) {
            const std::string_view variant = TableText::NextCodePoint(radical->Variant, pos);
            if (!dict.contains(variant))
                dict.Insert(std::string(variant), radical);
        }
    });
}
