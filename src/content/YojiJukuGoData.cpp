#include "content/YojiJukuGoData.h"

#include "content/ContentTableError.h"
#include "content/EmbeddedTables.h"
#include "content/TableText.h"
#include "content/WordInstant.h"

// Row form: idiom · reading pieces each followed by ";" · English meaning (parts of speech in
// round brackets first). The table has no Vietnamese meaning.
std::vector<std::shared_ptr<WordInstant>> YojiJukuGoData::GetYojiJukuGo() {
    return GetYojiJukuGo(EmbeddedTables::YojiJukuGoData());
}

std::vector<std::shared_ptr<WordInstant>> YojiJukuGoData::GetYojiJukuGo(std::string_view raw) {
    std::vector<std::shared_ptr<WordInstant>> idioms;
    std::vector<std::string_view> cells;
    TableText::ForEachRow(raw, [&](std::size_t line, std::string_view row) {
        TableText::SplitCells(row, cells);
        if (cells.size() < 3)
            throw ContentTableError("YojiJukuGoData", line,
                                    "row has " + std::to_string(cells.size()) + " cells, not 3");
        auto idiom = std::make_shared<WordInstant>();
        idiom->Word = cells[0];
        idiom->Pronounce = cells[1];
        idiom->MeaningEn = cells[2];
        idiom->MeaningVi = cells[2];
        idioms.push_back(std::move(idiom));
    });
    return idioms;
}
