#pragma once
// Opens an address in the user's web browser (xdg-open, started directly with an argument vector,
// no shell). Only http and https addresses are opened; anything else is refused and logged, so a
// link from outside can never run a program or open a local file.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Browser {
public:
    // True when the address was handed to the browser (or to the test launcher).
    static bool Open(const std::string& url);
    // The one rule for a web link from outside (push messages, configuration, mails): "http://" or
    // "https://" in any case, then a host, and no space or control character anywhere.
    static bool IsAllowed(std::string_view url);
    // While set, Open hands allowed addresses to this function instead of starting a program.
    static void SetLauncherForTests(std::function<void(const std::string&)> launcher);
};

}  // namespace engine
