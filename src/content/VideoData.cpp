/*
 * Fills VideoDict from two-cell rows, keeping both cells as text, so "1" and "01" are different
 * clips. The map owns copies, and the table text is not needed after the parse.
 */
#include "content/VideoData.h"

#include "content/ContentTableError.h"
#include "content/DataBaseManager.h"
#include "content/EmbeddedTables.h"
#include "content/TableText.h"

// Row form: clip key (decimal text) · tab · video id; both trimmed. Keys are unique.
namespace {
constexpr std::string_view kTable = "VideoData";
}

void VideoData::GetVideoData() {
    GetVideoData(EmbeddedTables::VideoData());
}

void VideoData::GetVideoData(std::string_view raw) {
    DataBaseManager::VideoDict = {};
    auto& dict = DataBaseManager::VideoDict;
    std::vector<std::string_view> cells;
    TableText::ForEachRow(raw, [&](std::size_t line, std::string_view row) {
        TableText::SplitCells(row, cells);
        // Cells beyond the second are ignored.
        if (cells.size() < 2)
            throw ContentTableError(kTable, line, "row has no video id");
        // Insert leaves the first entry in place when the key exists.
        if (!dict.Insert(std::string(cells[0]), std::string(cells[1])))
            throw ContentTableError(kTable, line, "clip " + std::string(cells[0]) + " is listed twice");
    });
}
