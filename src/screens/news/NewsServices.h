#pragma once
// The outside services the news screen talks to, set by the app from its flags. An empty address
// means the service is off: nothing is asked of it (a feed then adds no row, a thumbnail keeps its
// plain picture, a clip opens no page, the player shows nothing). Each is an http or https address
// without a trailing slash; the paths and queries are the screen's own (NewsRules.h).
#include <string>

struct NewsServices {
    static inline std::string newsSearchUrl;     // RSS search: <url>/rss/search?...
    static inline std::string videoImageUrl;     // thumbnails: <url>/vi/<id>/mqdefault.jpg
    static inline std::string videoWatchUrl;     // watch pages: <url>/watch?v=<id>&t=<s>
    static inline std::string videoResolverUrl;  // playable media: <url>/watch?v=<id>&options=-f+worst
};
