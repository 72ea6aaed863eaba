/*
 * Hands each log line to every installed capture and prints it to stderr when none is installed or
 * one asks for it. Captures register themselves on construction and leave on destruction. One
 * mutex covers both the list and the captured entries, so lines from several threads stay whole
 * and reach all captures in the same order.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// A function-local static is built on first use, so logging also works while other files' globals
// are still being initialised.
std::recursive_mutex& LogMutex() {
    static std::recursive_mutex m;
    return m;
}

std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

}  // namespace

void WriteLogLine(LogLevel level, std::string_view line) {
    std::lock_guard lock(LogMutex());
    const std::string text(line);
    // One willing capture is enough: with two installed, only one of them asking, the line is
    // still printed once.
    bool toStderr = Captures().empty();
    for (LogCapture* c : Captures()) {
        c->Add(level, text);
        toStderr = toStderr || c->alsoToStderr_;
    }
    if (toStderr) {
        std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "error: " : "", text.c_str());
        std::fflush(stderr);
    }
}

void Log(std::string_view line) {
    WriteLogLine(LogLevel::Info, line);
}
void LogError(std::string_view line) {
    WriteLogLine(LogLevel::Error, line);
}

LogCapture::LogCapture(bool alsoToStderr) : alsoToStderr_(alsoToStderr) {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    auto& v = Captures();
    // Removes by address, so captures may end in any order.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Takes no lock itself; WriteLogLine calls it with the mutex held.
void LogCapture::Add(LogLevel level, const std::string& line) {
    entries_.push_back({level, line});
}

// Returns copies, so the caller can go through them while other threads keep logging.
std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(LogMutex());
    std::vector<std::string> out;
    for (const auto& e : entries_)
        out.push_back(e.line);
    return out;
}

std::vector<std::string> LogCapture::ErrorLines() const {
    std::lock_guard lock(LogMutex());
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.level == LogLevel::Error)
            out.push_back(e.line);
    return out;
}

int LogCapture::Count(std::string_view line) const {
    std::lock_guard lock(LogMutex());
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.line == line; }));
}

int LogCapture::CountContaining(std::string_view part) const {
    std::lock_guard lock(LogMutex());
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.line.find(part) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(LogMutex());
    entries_.clear();
}

}  // namespace engine
