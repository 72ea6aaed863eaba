/*
 * Checks a web address, then hands it to the test launcher if one is set, or else to a newly
 * started xdg-open. Refusals and openings are both logged through Describe, which shortens the
 * address first. The mutex guards the launcher, which may be set and used from different threads.
 */
#include "engine/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/Log.h"

extern char** environ;

namespace engine {
namespace {

std::mutex mutex;
std::function<void(const std::string&)> testLauncher;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    // Only s is lowered, so the prefix must be given in lower case.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

// Only the scheme and host reach the log: links may carry one-time tokens (verification, reset).
std::string Describe(std::string_view url) {
    const auto colon = url.find(':');
    // A colon beyond index 16 is not taken as the end of a scheme, so unrelated leading text stays
    // out of the log.
    if (colon == std::string_view::npos || colon > 16)
        return "an address with no scheme";
    std::string out(url.substr(0, colon + 1));
    if (url.substr(colon + 1, 2) == "//") {
        const auto hostEnd = url.find_first_of("/?#", colon + 3);
        out += "//" +
               std::string(url.substr(colon + 3, hostEnd == std::string_view::npos ? std::string_view::npos
                                                                                   : hostEnd - colon - 3));
    }
    // Control characters become '?', so a refused address cannot break the log line.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return "\"" + out + "\"";
}

}  // namespace

bool Browser::IsAllowed(std::string_view url) {
    // Index of the first character after the scheme, where the host must begin.
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return false;  // no host
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;  // spaces and control characters never belong in a link
    return true;
}

void Browser::SetLauncherForTests(std::function<void(const std::string&)> launcher) {
    std::lock_guard lock(mutex);
    testLauncher = std::move(launcher);
}

bool Browser::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        LogError("refused to open " + Describe(url) +
                 " in the browser: only http and https addresses are opened");
        return false;
    }
    Log("opening " + Describe(url) + " in the browser");
    {
        // The launcher runs with the lock held, so it must not call Open or SetLauncherForTests
        // itself.
        std::lock_guard lock(mutex);
        if (testLauncher) {
            testLauncher(url);
            return true;
        }
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number, hence strerror(rc) and not errno. Success means the
    // program was started; its exit status is not looked at.
    if (const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); rc != 0) {
        LogError("cannot start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }
    // Reaped off the main thread so the app never waits for the browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine
