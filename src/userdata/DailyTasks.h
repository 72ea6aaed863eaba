#pragma once
// The five daily tasks: a date stamp, a dash and five flags in GameManager::DailyTasksStep, saved
// with the status file; the fifth flag of a day sends the daily-tasks command, which the server
// answers with the day's gold bonus (once a day, whatever the app sends).

#include <string>

class DailyTasks {
public:
    // Marks the task at `position` (0..4; `key` names its text) done in the day DailyTasksStep
    // holds.
    static void UpdateDailyStep(int position, const std::string& key);
    // Starts today with no task done, or re-sends a finished today.
    static void CheckDailySteps();
};
