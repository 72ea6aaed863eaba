// The input the fuzzers feed: one text taken as a /db frame and as a REST request (path, form and body),
// through every parser a peer reaches before the rules. Used by the seeded loop of FrameFuzzTest.cpp and by
// the libFuzzer program of tools/fuzz.
#pragma once

#include <string>
#include <string_view>

#include "server/Frame.h"
#include "server/Http.h"
#include "server/Protocol.h"
#include "server/Tree.h"

namespace mirelo::test {

inline void FuzzFrameInput(std::string_view text) {
    namespace p = mirelo::protocol;
    tree::Json msg;
    tree::Error err;
    // As a REST request: the first line a target, the rest a body.
    std::size_t nl = text.find('\n');
    std::string_view target = text.substr(0, nl == std::string_view::npos ? text.size() : nl);
    std::string_view body = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    tree::Path path;
    tree::ParsePath(target, &path, &err);
    ParseForm(target);
    tree::Json restBody;
    if (frame::ParseBounded(body, p::kMaxFrameNesting, p::kMaxFrameValues, &restBody, &err)) {
        tree::Json norm;
        if (tree::Normalize(restBody, static_cast<int>(path.size()), 0, &norm, &err))
            tree::Dump(norm);
    }
    // As a frame.
    if (!frame::ParseBounded(text, p::kMaxFrameNesting, p::kMaxFrameValues, &msg, &err))
        return;
    frame::Request rq;
    if (frame::Decode(msg, &rq, &err) != frame::Decoded::Ok)
        return;
    if (!tree::ParsePath(rq.path, &path, &err))
        return;
    if (rq.value) {
        tree::Json norm;
        if (tree::Normalize(*rq.value, static_cast<int>(path.size()), 0, &norm, &err)) {
            tree::Json root = tree::Json::object();
            tree::SetAt(root, path, norm);
            tree::Dump(root);
        }
    }
}

}  // namespace mirelo::test
