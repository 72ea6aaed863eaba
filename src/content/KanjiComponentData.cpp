#include "content/KanjiComponentData.h"

#include "content/ContentTableError.h"
#include "content/DataBaseManager.h"
#include "content/EmbeddedTables.h"
#include "content/TableText.h"

// Table form: entries each introduced by "#": the kanji (one code point, the key), then from the
// line break after it the outlines of its parts up to the next "#", one outline per part in the
// order of the kanji's parts, separated by an empty line. The text before the first "#" holds no
// entry. Outlines are stored as they stand (with "\n" line breaks); the screens that draw one
// kanji read them.
namespace {

constexpr std::string_view kTable = "KanjiComponentData";

std::string WithLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

void KanjiComponentData::GetKanjiComponentData() {
    GetKanjiComponentData(EmbeddedTables::KanjiComponentData());
}

void KanjiComponentData::GetKanjiComponentData(std::string_view raw) {
    DataBaseManager::KanjiComponentDict = {};
    auto& dict = DataBaseManager::KanjiComponentDict;
    std::size_t line = 1;
    std::size_t at = raw.find('#');
    for (std::size_t pos = 0; pos < at && at != std::string_view::npos; ++pos)
        line += raw[pos] == '\n';
    while (at != std::string_view::npos) {
        const std::size_t next = raw.find('#', at + 1);
        const std::string_view piece =
            raw.substr(at + 1, (next == std::string_view::npos ? raw.size() : next) - at - 1);
        if (piece.empty())
            throw ContentTableError(kTable, line, "entry without a kanji");
        std::size_t keyEnd = 0;
        const std::string_view key = TableText::NextCodePoint(piece, keyEnd);
        if (TableText::IsBlank(piece.substr(keyEnd)))
            throw ContentTableError(kTable, line, "entry " + std::string(key) + " has no outline");
        if (!dict.Insert(std::string(key), WithLineFeeds(piece.substr(keyEnd))))
            throw ContentTableError(kTable, line, "kanji " + std::string(key) + " is listed twice");
        for (char c : piece)
            line += c == '\n';
        at = next;
    }
}
