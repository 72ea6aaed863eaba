#pragma once
// Filling "{0}", "{1}" ... of a text of the language table, in argument order.

#include <initializer_list>
#include <string>

namespace kanjilist {

std::string FormatText(std::string text, std::initializer_list<std::string> args);

}  // namespace kanjilist
