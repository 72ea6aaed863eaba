/*
 * Text helpers that work on plain strings, plus a toast that goes to whichever handler is set,
 * ShowToast before ShellToast.
 */
#include "shell/FormatText.h"

#include "userdata/FireBaseManager.h"

namespace shelltext {

std::string Format(std::string text, std::initializer_list<std::string_view> values) {
    std::size_t index = 0;
    for (std::string_view value : values) {
        const std::string place = "{" + std::to_string(index++) + "}";
        // The search resumes behind the inserted value, so a value that contains its own place,
        // such as "{0}" for place 0, is not filled again and the loop ends.
        for (std::size_t at = text.find(place); at != std::string::npos;
             at = text.find(place, at + value.size()))
            text.replace(at, place.size(), value);
    }
    return text;
}

void Toast(const std::string& text) {
    if (FireBaseManager::ShowToast)
        FireBaseManager::ShowToast(text);
    else if (FireBaseManager::ShellToast)
        FireBaseManager::ShellToast(text);
}

std::string EscapeMarkup(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    for (char ch : input) {
        out += ch;
        if (ch == '<')
            out += "\u2060";
    }
    return out;
}

}  // namespace shelltext
