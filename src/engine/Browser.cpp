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
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

}  // namespace

bool Browser::IsAllowed(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/')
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
        LogError("refused to open \"" + url + "\" in the browser: only http and https addresses are opened");
        return false;
    }
    {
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
    if (const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); rc != 0) {
        LogError("cannot start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }
    // Reaped off the main thread so the app never waits for the browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    Log("opened " + url + " in the browser");
    return true;
}

}  // namespace engine
