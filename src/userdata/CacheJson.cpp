/*
 * Turns the user's cached maps and lists into JSON text and back. The writers copy their container
 * into an ordered Json value and finish in Dump, so all text is formatted in one place. The
 * readers start in Parse, check the shape level by level and give up at the first item that does
 * not fit, so a caller gets the whole content or nullopt, never a part of it.
 */
#include "userdata/CacheJson.h"

#include <limits>

#include "services/DbTree.h"

namespace cachejson {

namespace {

// The false argument makes the library return a discarded value instead of throwing; text left
// over after a complete value is refused as well.
std::optional<Json> Parse(std::string_view text) {
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    return json;
}

std::optional<int> AsInt(const Json& value) {
    const auto n = services::dbtree::AsInteger(value);
    // The range is checked before narrowing, so 3000000000 is refused instead of turning into some
    // other int.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*n);
}

// An empty object is valid and gives an empty map, which callers must keep apart from nullopt.
std::optional<CheckMap> IntMapFromJson(const Json& json) {
    if (!json.is_object())
        return std::nullopt;
    CheckMap out;
    for (const auto& [key, value] : json.items()) {
        const auto n = AsInt(value);
        if (!n)
            return std::nullopt;
        out[key] = *n;
    }
    return out;
}

}  // namespace

std::string Dump(const Json& json) {
    // The -1 puts everything on one line without spaces, which leaves the ' ' argument without
    // effect; false keeps non-ASCII characters unescaped.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string WriteOptions(const TextMap& options) {
    // Starting from an object matters for an empty map: a default Json is null and would be
    // written as "null", which ReadOptions refuses, while this gives {}.
    Json json = Json::object();
    for (const auto& [key, value] : options)
        json[key] = value;
    return Dump(json);
}

std::string WriteKanjiList(const UserKanjiData& kanjiList) {
    Json json = Json::object();
    for (const auto& [kanji, words] : kanjiList) {
        // Created for each kanji even when it has no words, so such a kanji is still written, as
        // {}.
        Json wordsJson = Json::object();
        for (const auto& [wordId, fields] : words) {
            Json fieldsJson = Json::object();
            for (const auto& [name, value] : fields)
                fieldsJson[name] = value;
            wordsJson[wordId] = std::move(fieldsJson);
        }
        json[kanji] = std::move(wordsJson);
    }
    return Dump(json);
}

std::string WriteProgressSkipped(const SkippedMap& skipped) {
    Json json = Json::object();
    for (const auto& [plan, kanjis] : skipped) {
        Json plans = Json::object();
        for (const auto& [kanji, value] : kanjis)
            plans[kanji] = value;
        json[plan] = std::move(plans);
    }
    return Dump(json);
}

std::string WriteTextList(const std::vector<std::string>& list) {
    // An empty list has to come out as [], the only kind of value ReadTextList takes.
    Json json = Json::array();
    for (const auto& item : list)
        json.push_back(item);
    return Dump(json);
}

std::string WriteCheckMap(const CheckMap& check) {
    Json json = Json::object();
    for (const auto& [key, value] : check)
        json[key] = value;
    return Dump(json);
}

std::optional<TextMap> ReadOptions(std::string_view text) {
    const auto json = Parse(text);
    if (!json || !json->is_object())
        return std::nullopt;
    TextMap out;
    for (const auto& [key, value] : json->items()) {
        // Numbers are not converted: {"m": "0.5"} is read, {"m": 0.5} fails the whole text.
        if (!value.is_string())
            return std::nullopt;
        out[key] = value.get<std::string>();
    }
    return out;
}

std::optional<UserKanjiData> KanjiListFromJson(const Json& json) {
    if (!json.is_object())
        return std::nullopt;
    UserKanjiData out;
    for (const auto& [kanji, words] : json.items()) {
        // The entry is made before the value is looked at, so a kanji given as 0 stays in the
        // result with an empty word map when the loop moves on.
        auto& wordMap = out[kanji];
        if (!words.is_object()) {
            // The cloud's form of an unlocked kanji without words.
            if (AsInt(words) == 0)
                continue;
            return std::nullopt;
        }
        for (const auto& [wordId, fields] : words.items()) {
            auto fieldMap = IntMapFromJson(fields);
            if (!fieldMap)
                return std::nullopt;
            wordMap[wordId] = std::move(*fieldMap);
        }
    }
    return out;
}

std::optional<UserKanjiData> ReadKanjiList(std::string_view text) {
    // Only the parse is checked here, as KanjiListFromJson tests for an object itself.
    const auto json = Parse(text);
    if (!json)
        return std::nullopt;
    return KanjiListFromJson(*json);
}

// Unlike the kanji list, there is no short form with 0: each plan must hold an object, possibly an
// empty one.
std::optional<SkippedMap> ReadProgressSkipped(std::string_view text) {
    const auto json = Parse(text);
    if (!json || !json->is_object())
        return std::nullopt;
    SkippedMap out;
    for (const auto& [plan, kanjis] : json->items()) {
        auto map = IntMapFromJson(kanjis);
        if (!map)
            return std::nullopt;
        out[plan] = std::move(*map);
    }
    return out;
}

std::optional<std::vector<std::string>> ReadTextList(std::string_view text) {
    const auto json = Parse(text);
    if (!json || !json->is_array())
        return std::nullopt;
    std::vector<std::string> out;
    for (const auto& item : *json) {
        // One item that is not a string rejects the list, so positions never shift through a
        // skipped item.
        if (!item.is_string())
            return std::nullopt;
        out.push_back(item.get<std::string>());
    }
    return out;
}

std::optional<CheckMap> ReadCheckMap(std::string_view text) {
    const auto json = Parse(text);
    // A text holding valid JSON of another kind, such as an array, passes here and is refused by
    // IntMapFromJson.
    if (!json)
        return std::nullopt;
    return IntMapFromJson(*json);
}

}  // namespace cachejson
