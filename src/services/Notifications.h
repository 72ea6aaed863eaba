#pragma once
// Local reminders as the desktop can have them: channels, planned notifications kept in a file of the
// data folder, shown at their time while the app runs (through notify-send when installed, else in the
// log), and the notification that opened the app (`mirelo --open-notification` stands for a tap).
//
// File (JSON object):
//   "channels": [{"id","name","description": text, "importance": int}]   registered channels
//   "planned":  [Notification]                                           not shown yet, in planning order
//   "shown":    Notification or absent                                   the last one shown (a tap on it
//                                                                        opens the app with its data)
//   "nextId":   int
//   Notification: {"id": int, "channel": text, "title", "text", "data": text, "fireAtMs": int (epoch ms)}

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // none 0, low 2, default 3, high 4
};

struct LocalNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    std::string data;
    std::int64_t fireAtMs = 0;
};

class Notifications {
public:
    // clockMs: ms since the epoch; null reads the system clock.
    Notifications(std::filesystem::path file, std::function<std::int64_t()> clockMs = {});

    void CancelAll();
    void RegisterChannel(const NotificationChannel& channel);
    // Plans n on a registered channel; returns its id, or 0 when the channel is unknown.
    int Schedule(LocalNotification n, const std::string& channelId);
    const std::vector<LocalNotification>& Planned() const { return planned_; }
    const std::vector<NotificationChannel>& Channels() const { return channels_; }

    // The app was started from a notification: the soonest planned one, else the last shown one, becomes
    // the notification that opened the app. False when there is none.
    bool OpenFromNotification();
    // The notification that opened the app, or none.
    const std::optional<LocalNotification>& GetLastIntent() const { return opened_; }

    // Shows the planned notifications whose time has come. Called once per frame; cheap when none is due.
    void Update();
    // Replaces the desktop tool (tests).
    std::function<void(const LocalNotification&)> show;

private:
    void Load();
    void Save() const;
    std::int64_t Now() const;
    static void ShowOnDesktop(const LocalNotification& n);

    std::filesystem::path file_;
    std::function<std::int64_t()> clock_;
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> planned_;
    std::optional<LocalNotification> shown_, opened_;
    int nextId_ = 1;
};

}  // namespace services
