#include "screens/kanjilist/KanjiText.h"

#include <cctype>
#include <vector>

namespace kanjilist {

std::string FormatText(std::string text, std::initializer_list<std::string> args) {
    const std::vector<std::string> values(args);
    std::string out;
    // One pass from left to right, so a filled value is never read as a placeholder.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            std::size_t j = i + 1;
            std::size_t index = 0;
            while (j < text.size() && j - i <= 3 && std::isdigit(static_cast<unsigned char>(text[j])))
                index = index * 10 + static_cast<std::size_t>(text[j++] - '0');
            if (j > i + 1 && j < text.size() && text[j] == '}' && index < values.size()) {
                out += values[index];
                i = j + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace kanjilist
