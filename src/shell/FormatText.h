#pragma once
// Fills the numbered places {0}, {1}, ... of a translated text with values, every occurrence of
// each. A place without a value stays as it stands. And the toast of a made-up text.

#include <initializer_list>
#include <string>
#include <string_view>

namespace shelltext {

std::string Format(std::string text, std::initializer_list<std::string_view> values);

// Shows an already translated text as a toast, the way FireBaseManager::Toast shows a key's text
// (so tests that catch toasts see these too).
void Toast(const std::string& text);

// Every "<" made harmless for a rich-text label: followed by U+2060 (WORD JOINER, draws nothing), so
// no text from outside (a feed, another player's name) becomes a tag.
std::string EscapeMarkup(std::string_view input);

}  // namespace shelltext
