#pragma once
// The user options that the content reads, and what the loading pass is given. The options
// themselves belong to the user data (FireBaseManager::UserOptions); whoever changes one of these
// three keeps DataBaseManager::Options in step, so the plan queries read the live value.

#include <filesystem>
#include <string>

struct ContentOptions {
    std::string Language;                    // option "l": "vi" Vietnamese, anything else English
    std::string CurrentProgress = "0";       // option "pd": plan code "s", "k", or "0" for none
    std::string CurrentProgressGrade = "0";  // option "pg": grade 1..5 as decimal text, "0" for none
};

struct LoadDataBaseParams {
    ContentOptions Options;
    // Empty folders stand for the program's own (engine::Files::DataDir and ShareDir).
    std::filesystem::path DataFolder;     // persistent data folder: the vocabulary copy lives here
    std::filesystem::path ShippedFolder;  // read-only folder of the files shipped with the program
};

// How a loading pass ended: ok, or the error of the table row that stopped it.
struct LoadDataBaseResult {
    bool ok = false;
    std::string error;
};
