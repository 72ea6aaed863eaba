/*
 * Sends each read or write of an option to a replacement function if one is set, otherwise to
 * FireBaseManager.
 */
#include "shell/ShellOptions.h"

#include "userdata/FireBaseManager.h"

namespace {

struct Store {
    ShellOptions::Getter get;
    ShellOptions::Updater update;
};

Store& Current() {
    static Store store;
    return store;
}

}  // namespace

std::string ShellOptions::Get(Options option) {
    if (Current().get)
        return Current().get(option);
    return FireBaseManager::GetOption(option);
}

void ShellOptions::Update(Options option, const std::string& value) {
    if (Current().update) {
        Current().update(option, value);
        return;
    }
    FireBaseManager::UpdateOption(option, value, true);
}

// Getter and updater are checked separately, so replacing just one leaves the other on the user
// data's store.
void ShellOptions::Replace(Getter get, Updater update) {
    Current() = Store{std::move(get), std::move(update)};
}
