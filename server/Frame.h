// Reading what a client sends before anything trusts it: a linear scan that bounds nesting and the number
// of values before the JSON is built, and the typed decoding of a database frame (Protocol.h section 4).
// Pure functions: the fuzz target and the hostile-frame tests call them directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/Tree.h"

namespace mirelo::frame {

// Parses text as JSON after a scan that refuses, without recursion and before any value exists, nesting
// deeper than maxNesting or more than maxValues values ("limit-exceeded"); text that is not JSON is
// "invalid-json". Never throws.
bool ParseBounded(std::string_view text, int maxNesting, std::size_t maxValues, tree::Json* out,
                  tree::Error* error);

enum class Op { Auth, Get, Set, Update, Remove, Listen, Unlisten, Ping };

// One database frame with every field of its op read at its type. value points into the parsed message.
struct Request {
    Op op = Op::Ping;
    bool opKnown = false;  // op holds a known op (also when a later field was refused)
    std::int64_t id = 0;
    std::string token;
    std::string path;
    std::int64_t listener = 0;
    const tree::Json* value = nullptr;  // set: the value; update: the children object
};

enum class Decoded {
    Ok,
    NoId,    // not an object, or no usable "id": answer with an error event
    Refused  // the id is usable: answer {"id","ok":false,"error"}
};

// Reads msg as a frame of Protocol.h. On a refusal *error holds the code and message.
Decoded Decode(const tree::Json& msg, Request* out, tree::Error* error);

}  // namespace mirelo::frame
