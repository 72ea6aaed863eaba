#pragma once
// The JSON text forms of the cache files, both ways. Writers give compact JSON with object members
// in the map's own (insertion) order, since a cache file's hash is taken over exactly this text;
// readers give nullopt for a text that is not JSON of the expected shape, never an exception.
//
// Forms:
//   options          {"<option key>": "<text>", ...}
//   kanji list       {"<kanji>": {"<word id>": {"l": int, "m": int}, ...}, ...}  ({} without words;
//                    the plan-day mark is the word id "s" → {"d": 1})
//   progress skipped {"<plan code>": {"<kanji>": int, ...}, ...}
//   bookmarks        ["<word id>", ...]
//   vocab check      {"<word id>": int, ...}  (1 learnt, 0 not to learn)
//   learnt kanji     ["<kanji>", ...]

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/DataBaseManager.h"
#include "content/OrderedMap.h"

namespace cachejson {

using Json = nlohmann::ordered_json;
using TextMap = OrderedMap<std::string, std::string>;
using SkippedMap = OrderedMap<std::string, OrderedMap<std::string, int>>;
using CheckMap = OrderedMap<std::string, int>;

// Compact, UTF-8 kept as is; bytes that are not UTF-8 become U+FFFD instead of failing the save.
std::string Dump(const Json& json);

std::string WriteOptions(const TextMap& options);
std::string WriteKanjiList(const UserKanjiData& kanjiList);
std::string WriteProgressSkipped(const SkippedMap& skipped);
std::string WriteTextList(const std::vector<std::string>& list);
std::string WriteCheckMap(const CheckMap& check);

std::optional<TextMap> ReadOptions(std::string_view text);
std::optional<UserKanjiData> ReadKanjiList(std::string_view text);
std::optional<SkippedMap> ReadProgressSkipped(std::string_view text);
std::optional<std::vector<std::string>> ReadTextList(std::string_view text);
std::optional<CheckMap> ReadCheckMap(std::string_view text);

// The kanji list from a parsed value, as the cloud node k holds it too: a kanji may also be the
// number 0 (unlocked, no words). Integers may be JSON numbers or their decimal text.
std::optional<UserKanjiData> KanjiListFromJson(const Json& json);

}  // namespace cachejson
