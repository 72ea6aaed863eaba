#pragma once
// Where the shell reads and stores the user's options (the two volumes): the user data's option
// store unless a test puts a store of its own in place.

#include <functional>
#include <string>

#include "userdata/Options.h"

class ShellOptions {
public:
    ShellOptions() = delete;

    using Getter = std::function<std::string(Options)>;
    using Updater = std::function<void(Options, const std::string&)>;

    // The option's stored text.
    static std::string Get(Options option);
    // Stores the text in memory, in the user's cloud option and in the local options file.
    static void Update(Options option, const std::string& value);

    // Puts another store in place (tests); empty functions bring back the user data's store.
    static void Replace(Getter get, Updater update);
};
