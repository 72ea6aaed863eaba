/*
 * Takes client text to a typed Request in two steps. ParseBounded first scans the raw characters
 * against the limits and only then builds the JSON. Decode reads that JSON in a fixed order: the
 * id, then the op, then the fields this op needs, stopping at the first one that does not fit. How
 * far it got decides between NoId and Refused, and so whether the answer can name the request. The
 * Request borrows from the parsed message, which has to outlive it.
 */
#include "server/Frame.h"

#include "server/Protocol.h"

namespace mirelo::frame {

namespace p = mirelo::protocol;
using tree::Json;

namespace {

tree::Error Err(std::string_view code, std::string message) {
    return tree::Error{std::string(code), std::move(message)};
}

// Counts nesting and values outside strings. It does not validate: the parser does that afterwards on
// text whose shape is known to be small enough.
bool ScanShape(std::string_view text, int maxNesting, std::size_t maxValues, tree::Error* error) {
    int depth = 0;
    // Starts at 1 because commas stand between values: "[1,2,3]" has two commas and counts as 3.
    // Containers add nothing themselves, so "[[1],2]" counts as 2.
    std::size_t values = 1;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '{':
            case '[':
                if (++depth > maxNesting) {
                    *error = Err(p::kErrLimitExceeded,
                                 "nested deeper than " + std::to_string(maxNesting) + " levels");
                    return false;
                }
                break;
            case '}':
            case ']':
                // A stray closing bracket can take depth below zero, but the parser stops with an
                // error at that bracket, so nothing behind it is built.
                --depth;
                break;
            case ',':
                if (++values > maxValues) {
                    *error = Err(p::kErrLimitExceeded, "more than " + std::to_string(maxValues) + " values");
                    return false;
                }
                break;
            default:
                break;
        }
    }
    return true;
}

bool IdOf(const Json& v, std::int64_t* out) {
    // Unsigned comes first because is_number_integer is true for it as well, and a value above the
    // int64 range would change when read as signed. Fractional forms such as 1.0 are refused.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(p::kMaxFrameId))
            return false;
        *out = static_cast<std::int64_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < 0 || i > p::kMaxFrameId)
            return false;
        *out = i;
        return true;
    }
    return false;
}

struct OpName {
    std::string_view name;
    Op op;
};
constexpr OpName kOps[] = {{p::kOpAuth, Op::Auth},         {p::kOpGet, Op::Get},
                           {p::kOpSet, Op::Set},           {p::kOpUpdate, Op::Update},
                           {p::kOpRemove, Op::Remove},     {p::kOpListen, Op::Listen},
                           {p::kOpUnlisten, Op::Unlisten}, {p::kOpPing, Op::Ping}};

}  // namespace

bool ParseBounded(std::string_view text, int maxNesting, std::size_t maxValues, Json* out,
                  tree::Error* error) {
    if (!ScanShape(text, maxNesting, maxValues, error))
        return false;
    // With exceptions off, bad text gives a discarded value instead of a throw. *out is assigned
    // only after that check.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        *error = Err(p::kErrInvalidJson, "not JSON");
        return false;
    }
    *out = std::move(parsed);
    return true;
}

Decoded Decode(const Json& msg, Request* out, tree::Error* error) {
    if (!msg.is_object()) {
        *error = Err(p::kErrInvalidJson, "the frame is not a JSON object");
        return Decoded::NoId;
    }
    auto id = msg.find("id");
    // Read before everything else and stored in out at once, so that each later refusal can be
    // answered under this id.
    if (id == msg.end() || !IdOf(*id, &out->id)) {
        *error = Err(p::kErrInvalidArgument, "the frame has no integer \"id\" from 0 to 2^53-1");
        return Decoded::NoId;
    }
    auto op = msg.find("op");
    if (op == msg.end() || !op->is_string()) {
        *error = Err(p::kErrInvalidArgument, "\"op\" must be a text");
        return Decoded::Refused;
    }
    const std::string& name = op->get_ref<const std::string&>();
    bool known = false;
    for (const auto& o : kOps)
        if (o.name == name) {
            out->op = o.op;
            known = true;
            // Set before the fields are read, so it stays true when one of them is refused.
            out->opKnown = true;
        }
    if (!known) {
        // Only the first bytes: the op is outside input and the answer must stay small.
        std::string shown = name.substr(0, 32);
        *error = Err(p::kErrUnknownOp, "unknown op \"" + shown + "\"");
        return Decoded::Refused;
    }
    // Shared by the ops with text fields. An empty text passes; only a missing field or another
    // type is refused.
    auto text = [&](const char* field, std::string* to) {
        auto f = msg.find(field);
        if (f == msg.end() || !f->is_string()) {
            *error = Err(p::kErrInvalidArgument, std::string("missing text field \"") + field + "\"");
            return false;
        }
        *to = f->get<std::string>();
        return true;
    };
    switch (out->op) {
        case Op::Auth:
            return text("token", &out->token) ? Decoded::Ok : Decoded::Refused;
        case Op::Ping:
            return Decoded::Ok;
        case Op::Unlisten: {
            auto l = msg.find("listener");
            if (l == msg.end() || !IdOf(*l, &out->listener)) {
                *error = Err(p::kErrInvalidArgument, "missing integer \"listener\" from 0 to 2^53-1");
                return Decoded::Refused;
            }
            return Decoded::Ok;
        }
        case Op::Get:
        case Op::Listen:
        case Op::Remove:
            return text("path", &out->path) ? Decoded::Ok : Decoded::Refused;
        case Op::Set: {
            if (!text("path", &out->path))
                return Decoded::Refused;
            // Only absence is refused: an explicit null is a value and passes.
            auto v = msg.find("value");
            if (v == msg.end()) {
                *error = Err(p::kErrInvalidArgument, "missing \"value\"");
                return Decoded::Refused;
            }
            // Points into msg without copying, so msg must not be changed or destroyed while the
            // request is in use.
            out->value = &*v;
            return Decoded::Ok;
        }
        case Op::Update: {
            if (!text("path", &out->path))
                return Decoded::Refused;
            // Only the container's type is checked here; the child names and values are passed on
            // unread.
            auto ch = msg.find("children");
            if (ch == msg.end() || !ch->is_object()) {
                *error = Err(p::kErrInvalidArgument, "missing object \"children\"");
                return Decoded::Refused;
            }
            out->value = &*ch;
            return Decoded::Ok;
        }
    }
    // Reached only if op holds a value outside the enum's names, since each named case returns.
    return Decoded::Refused;
}

}  // namespace mirelo::frame
