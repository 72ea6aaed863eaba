/*
 * Parses the main kanji text into one shared record per row and files that record in three
 * containers: by table order, by kanji and by grade. The containers are emptied first and filled
 * row by row; a row is checked and converted before it touches them, so a malformed row leaves the
 * three in step with each other. The words named in a row stay ids here and are looked up in
 * VocabDict only when a record is asked for them.
 */
#include "content/KanjiData.h"

#include "content/ContentTableError.h"
#include "content/DataBaseManager.h"
#include "content/EmbeddedTables.h"
#include "content/TableText.h"

// Row form: 18 tab-separated cells, each trimmed —
//   0 kanji · 1 radical · 2 strokes · 3 grade (5 = N5) · 4 English meaning · 5 Vietnamese meaning
//   ("[han-viet, ...] ...") · 6 kana readings joined by "、" · 7 romaji joined by ", " · 8 parts
//   joined by spaces ("?" for a part without a character) · 9..11 related kanji · 12 word count ·
//   13 word ids joined by "," · 14 formation type (empty: 0) · 15 English and 16 Vietnamese
//   formation explanations · 17 picture names joined by spaces.
namespace {

constexpr std::string_view kTable = "KanjiData";
constexpr std::size_t kCells = 18;

// `what` names the cell's role, so the error tells which column of the row failed.
int Number(std::string_view cell, std::size_t line, std::string_view what) {
    int value = 0;
    if (!TableText::ParseDecimal(cell, value))
        throw ContentTableError(
            kTable, line, std::string(what) + " is not a decimal number: \"" + std::string(cell) + "\"");
    return value;
}

}  // namespace

void KanjiData::GetKanjiData() {
    GetKanjiData(EmbeddedTables::KanjiData());
}

void KanjiData::GetKanjiData(std::string_view raw) {
    DataBaseManager::KanjiList = {};
    DataBaseManager::KanjiDict = {};
    DataBaseManager::KanjiDictByGrade = {};
    auto& list = DataBaseManager::KanjiList;
    auto& dict = DataBaseManager::KanjiDict;
    auto& byGrade = DataBaseManager::KanjiDictByGrade;
    list.reserve(2200);
    dict.reserve(2200);

    std::vector<std::string_view> cells;
    TableText::ForEachRow(raw, [&](std::size_t line, std::string_view row) {
        TableText::SplitCells(row, cells);
        // Only a short row is refused; cells after the eighteenth are not read. The check must
        // come first, as the code below indexes up to cells[17].
        if (cells.size() < kCells)
            throw ContentTableError(kTable, line,
                                    "row has " + std::to_string(cells.size()) + " cells, not 18");
        if (cells[0].empty())
            throw ContentTableError(kTable, line, "row has no kanji");
        if (dict.contains(cells[0]))
            throw ContentTableError(kTable, line, "kanji " + std::string(cells[0]) + " is listed twice");

        KanjiSortValues sValues{std::string(cells[1]), Number(cells[2], line, "stroke count"),
                                Number(cells[3], line, "grade")};
        const int maxLevel = Number(cells[12], line, "word count");
        const int formType = cells[14].empty() ? 0 : Number(cells[14], line, "formation type");
        auto kanji = std::make_shared<KanjiInstant>(
            std::string(cells[0]), std::string(cells[4]), std::string(cells[5]), std::string(cells[6]),
            std::string(cells[7]), maxLevel, TableText::SplitNonEmpty(cells[8], ' '),
            std::array<std::string, 3>{std::string(cells[9]), std::string(cells[10]), std::string(cells[11])},
            std::move(sValues), TableText::SplitNonEmpty(cells[13], ','), formType, std::string(cells[15]),
            std::string(cells[16]), std::string(cells[17]));

        // The list and the grade group copy the pointer before the dictionary takes it over by
        // move. The key is copied out first, because `kanji` no longer reaches the record after
        // that move.
        list.push_back(kanji);
        byGrade[kanji->SValues().Grade].push_back(kanji);
        std::string key = kanji->Kanji();
        dict.Insert(std::move(key), std::move(kanji));
    });
}
