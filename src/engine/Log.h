#pragma once
// Plain and error log lines of the whole program, written to stderr. Tests install a capture to
// read what was logged instead of scraping stderr.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

void Log(std::string_view line);
void LogError(std::string_view line);

// Collects the lines logged while it lives (from any thread); while one is installed, lines go to
// stderr only if a capture asks for it. Nested captures both receive.
class LogCapture {
public:
    explicit LogCapture(bool alsoToStderr = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;       // every line, errors included, in order
    std::vector<std::string> ErrorLines() const;  // error lines only
    // How many lines equal `line` exactly.
    int Count(std::string_view line) const;
    // How many lines contain `part`.
    int CountContaining(std::string_view part) const;
    void Clear();

private:
    struct Entry {
        LogLevel level;
        std::string line;
    };
    void Add(LogLevel level, const std::string& line);
    friend void WriteLogLine(LogLevel, std::string_view);
    bool alsoToStderr_;
    std::vector<Entry> entries_;
};

// Low-level entry used by Log and LogError.
void WriteLogLine(LogLevel level, std::string_view line);

}  // namespace engine
