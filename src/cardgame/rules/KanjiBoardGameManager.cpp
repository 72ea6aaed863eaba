#include "cardgame/rules/KanjiBoardGameManager.h"

std::string KanjiBoardGameManager::ReplaceHighlight(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    std::size_t i = 0;
    while (i < input.size()) {
        if (input[i] == '<') {
            // The tag may not span lines: look for its end only up to the next line break.
            std::size_t end = i + 1;
            while (end < input.size() && input[end] != '>' && input[end] != '\n')
                ++end;
            if (end < input.size() && input[end] == '>') {
                i = end + 1;
                continue;
            }
        }
        out.push_back(input[i]);
        ++i;
    }
    return out;
}
