#include "services/Notifications.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Files.h"
#include "engine/Log.h"

extern char** environ;

namespace services {
namespace {

using Json = nlohmann::ordered_json;

Json ToJson(const LocalNotification& n) {
    return Json{{"id", n.id},     {"channel", n.channelId}, {"title", n.title},
                {"text", n.text}, {"data", n.data},         {"fireAtMs", n.fireAtMs}};
}

std::optional<LocalNotification> FromJson(const Json& j) {
    if (!j.is_object())
        return std::nullopt;
    LocalNotification n;
    n.id = j.value("id", 0);
    n.channelId = j.value("channel", std::string());
    n.title = j.value("title", std::string());
    n.text = j.value("text", std::string());
    n.data = j.value("data", std::string());
    n.fireAtMs = j.value("fireAtMs", std::int64_t{0});
    return n;
}

// notify-send from PATH, or empty.
std::string FindTool(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path)
        return std::string();
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty())
            continue;
        std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

}  // namespace

Notifications::Notifications(std::filesystem::path file, std::function<std::int64_t()> clockMs)
    : file_(std::move(file)), clock_(std::move(clockMs)) {
    Load();
}

std::int64_t Notifications::Now() const {
    if (clock_)
        return clock_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Notifications::Load() {
    if (file_.empty())
        return;
    auto text = engine::Files::ReadAll(file_);
    if (!text)
        return;
    Json j = Json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        engine::LogError("notifications: the planned notifications are unreadable; none planned");
        return;
    }
    if (j.contains("channels") && j["channels"].is_array())
        for (const auto& c : j["channels"])
            if (c.is_object())
                channels_.push_back({c.value("id", std::string()), c.value("name", std::string()),
                                     c.value("description", std::string()), c.value("importance", 3)});
    if (j.contains("planned") && j["planned"].is_array())
        for (const auto& p : j["planned"])
            if (auto n = FromJson(p))
                planned_.push_back(*n);
    if (j.contains("shown"))
        shown_ = FromJson(j["shown"]);
    nextId_ = std::max(1, j.value("nextId", 1));
}

void Notifications::Save() const {
    if (file_.empty())
        return;
    Json channels = Json::array(), planned = Json::array();
    for (const auto& c : channels_)
        channels.push_back(Json{
            {"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    for (const auto& n : planned_)
        planned.push_back(ToJson(n));
    Json j{{"channels", channels}, {"planned", planned}, {"nextId", nextId_}};
    if (shown_)
        j["shown"] = ToJson(*shown_);
    std::string error;
    if (!engine::Files::WriteAtomic(file_, j.dump(-1, ' ', false, Json::error_handler_t::replace), &error))
        engine::LogError("notifications: could not keep the planned notifications: " + error);
}

void Notifications::CancelAll() {
    planned_.clear();
    Save();
}

void Notifications::RegisterChannel(const NotificationChannel& channel) {
    auto it =
        std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
    if (it != channels_.end())
        return;  // registering again changes nothing
    channels_.push_back(channel);
    Save();
}

int Notifications::Schedule(LocalNotification n, const std::string& channelId) {
    if (std::none_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channelId; })) {
        engine::LogError("notifications: no channel \"" + channelId + "\" is registered; nothing planned");
        return 0;
    }
    n.id = nextId_++;
    n.channelId = channelId;
    planned_.push_back(std::move(n));
    Save();
    return planned_.back().id;
}

bool Notifications::OpenFromNotification() {
    if (!planned_.empty()) {
        opened_ = *std::min_element(planned_.begin(), planned_.end(),
                                    [](const auto& a, const auto& b) { return a.fireAtMs < b.fireAtMs; });
    } else if (shown_) {
        opened_ = shown_;
    } else {
        engine::Log("notifications: started from a notification, but none is planned");
        return false;
    }
    return true;
}

void Notifications::Update() {
    if (planned_.empty())
        return;
    const std::int64_t now = Now();
    bool changed = false;
    for (auto it = planned_.begin(); it != planned_.end();) {
        if (it->fireAtMs > now) {
            ++it;
            continue;
        }
        if (show)
            show(*it);
        else
            ShowOnDesktop(*it);
        shown_ = *it;
        it = planned_.erase(it);
        changed = true;
    }
    if (changed)
        Save();
}

void Notifications::ShowOnDesktop(const LocalNotification& n) {
    static const std::string tool = FindTool("notify-send");
    if (tool.empty()) {
        engine::Log("notification: " + n.title + " | " + n.text);
        return;
    }
    // An argument vector, no shell: the texts may hold anything.
    std::vector<std::string> args = {tool, "--app-name=Mirelo", "--", n.title, n.text};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        engine::Log("notification: " + n.title + " | " + n.text);
        return;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
}

}  // namespace services
