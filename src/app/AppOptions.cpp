/*
 * Reads the argument list into an AppOptions, one flag per turn of the loop, and holds the usage
 * text. A turn first splits off a value joined with "=", then the branch for the flag fetches and
 * checks its value through the small lambdas, which share the loop index and the error text. The
 * first argument that fails ends the parse with nullopt, so a caller gets either a complete set of
 * options or a reason, not a half-filled result.
 */
#include "app/AppOptions.h"

#include <charconv>

#include "engine/sdl/SdlPlatform.h"

namespace {

// Accepts the text only if the whole of it is one number in the range of T: "12x" stops at the x,
// short of the end, and is refused. from_chars takes no leading space or plus sign, and no minus
// sign for an unsigned T. On failure `out` keeps its old value.
template <typename T>
bool ParseInteger(const std::string& text, T& out) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return false;
    out = value;
    return true;
}

}  // namespace

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        const auto value = [&]() -> std::optional<std::string> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 >= args.size())
                return std::nullopt;
            // Moves the loop's own index, so the value is not read again as a flag. The next
            // argument is taken as it stands, even if it begins with "--".
            return args[++i];
        };
        const auto needValue = [&](std::string& into) {
            auto v = value();
            // An empty value is refused as well, because an empty string in AppOptions already
            // means the default or off.
            if (!v || v->empty()) {
                error = flag + " needs a value";
                return false;
            }
            into = *v;
            return true;
        };
        const auto noValue = [&](bool& into) {
            if (inlineValue) {
                error = flag + " takes no value";
                return false;
            }
            into = true;
            return true;
        };
        std::string text;
        bool ok = true;
        if (flag == "--data-dir") {
            ok = needValue(o.dataDir);
        } else if (flag == "--server") {
            ok = needValue(o.serverUrl);
            // rfind with position 0 is a prefix test, and it is case-sensitive.
            if (ok && o.serverUrl.rfind("http://", 0) != 0 && o.serverUrl.rfind("https://", 0) != 0 &&
                o.serverUrl.rfind("ws://", 0) != 0 && o.serverUrl.rfind("wss://", 0) != 0) {
                error = "--server needs an http(s):// or ws(s):// address, got \"" + o.serverUrl + "\"";
                ok = false;
            }
        } else if (flag == "--headless") {
            ok = noValue(o.headless);
        } else if (flag == "--script") {
            ok = needValue(o.scriptFile);
        } else if (flag == "--screenshot") {
            ok = needValue(o.screenshotFile);
        } else if (flag == "--frames") {
            ok = needValue(text);
            // Zero is allowed; negative counts are refused because -1 is the field's own mark for
            // "until quit".
            if (ok && (!ParseInteger(text, o.frames) || o.frames < 0)) {
                error = "--frames needs a count of frames, got \"" + text + "\"";
                ok = false;
            }
        } else if (flag == "--seed") {
            ok = needValue(text);
            // Parsed into a local first: o.seed stays unset unless the flag was given, which keeps
            // "--seed 0" distinct from no seed.
            std::uint32_t seed = 0;
            if (ok && !ParseInteger(text, seed)) {
                error = "--seed needs a number from 0 to 4294967295, got \"" + text + "\"";
                ok = false;
            }
            if (ok)
                o.seed = seed;
        } else if (flag == "--size") {
            ok = needValue(text);
            if (ok && !engine::SdlPlatform::ParseSize(text, o.width, o.height)) {
                error = "--size needs WIDTHxHEIGHT (64 to 8192 each), got \"" + text + "\"";
                ok = false;
            }
        } else if (flag == "--news-url" || flag == "--video-image-url" || flag == "--video-watch-url" ||
                   flag == "--video-resolver-url") {
            // One branch serves four flags; the reference picks the field, so the checks and the
            // trimming below work on it in place.
            std::string& into = flag == "--news-url"          ? o.newsUrl
                                : flag == "--video-image-url" ? o.videoImageUrl
                                : flag == "--video-watch-url" ? o.videoWatchUrl
                                                              : o.videoResolverUrl;
            ok = needValue(into);
            if (ok && into.rfind("http://", 0) != 0 && into.rfind("https://", 0) != 0) {
                error = flag + " needs an http(s):// address, got \"" + into + "\"";
                ok = false;
            }
            while (ok && !into.empty() && into.back() == '/')
                into.pop_back();
        } else if (flag == "--open-notification") {
            ok = noValue(o.openNotification);
        } else if (flag == "--help" || flag == "-h") {
            // Does not end the parse: a bad argument after it still makes the whole command line
            // fail.
            o.help = true;
        } else {
            // Quotes args[i] rather than `flag`, which has lost its "=value" part by now.
            error = "unknown argument \"" + args[i] + "\"";
            ok = false;
        }
        if (!ok)
            return std::nullopt;
    }
    return o;
}

// The defaults in this text (540x960, 90 frames) are written out by hand; change them together
// with the fields in AppOptions.h.
std::string AppOptions::Usage() {
    return R"(usage: mirelo [options]
  --data-dir DIR       persistent data folder (default $XDG_DATA_HOME/mirelo or ~/.local/share/mirelo)
  --server URL         use a running server instead of the one inside the app
  --headless           no window: draw off-screen
  --script FILE        run a driver script (see below), then stop
  --screenshot FILE    save a PNG of the last frame
  --frames N           stop after N frames (headless default: 90, that is 3 s; after a script: 0)
  --seed N             seed of the random streams
  --size WxH           window or off-screen size in pixels (default 540x960)
  --open-notification  start as if the planned notification had been tapped
  --news-url URL       the news search service (RSS) of the news screen (default: none, no articles)
  --video-image-url URL    the host of the clips' thumbnails (default: none)
  --video-watch-url URL    the host of the clips' watch pages (default: none)
  --video-resolver-url URL the video-link resolver the in-app clip player plays from (default: none)
  --help               this text

Driver scripts hold one command a line:
  frames N | seconds S | tap PATH | type PATH TEXT | drag PATH X Y | expect PATH TEXT
  expect-visible PATH | expect-hidden PATH | screenshot FILE | dump | quit      (# starts a comment)
PATH is the chain of object names from the scene root, "/"-separated; "*" matches one level.
X Y are screen pixels. A failing line prints what it found and the program exits with status 1.
)";
}
