#pragma once
// The error that ends a parse of a built-in table or of the vocabulary file: which table, which
// line, and what was wrong there. The loading pass hands its text to its caller.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

class ContentTableError : public std::runtime_error {
public:
    ContentTableError(std::string_view table, std::size_t line, std::string_view what)
        : std::runtime_error(std::string(table) + " line " + std::to_string(line) + ": " + std::string(what)),
          table_(table),
          line_(line) {}

    const std::string& Table() const { return table_; }
    std::size_t Line() const { return line_; }

private:
    std::string table_;
    std::size_t line_;
};
