#pragma once
// The user's data as the headless match runner fakes it: every write is recorded as one line, in
// order, and nothing is stored. Pair levels come back as 0 (recorded, not at the top level).

#include <string>
#include <vector>

#include "cardgame/match/MatchUserData.h"

class RecordingUserData final : public MatchUserData {
public:
    std::vector<std::string> calls;

    int UpdatePairLevel(std::string_view kanji, std::string_view wordID) override {
        calls.push_back("UpdatePairLevel " + std::string(kanji) + " " + std::string(wordID));
        return 0;
    }
    void UpdatePoint(int place) override { calls.push_back("UpdatePoint " + std::to_string(place)); }
    void UpdateDailyStep(int step, const std::string& key) override {
        calls.push_back("UpdateDailyStep " + std::to_string(step) + " " + key);
    }
    void SaveStatus() override { calls.push_back("SaveStatus"); }
    void AddBookmarks(const std::vector<std::string>& wordIDs) override {
        std::string line = "AddBookmarks";
        for (const std::string& id : wordIDs)
            line += " " + id;
        calls.push_back(line);
    }
    void SetHideAutoConfirmation(const std::string& value) override { calls.push_back("Option 12 " + value); }
    std::string LocalName() override { return "Player"; }
    int LocalAvatar() override { return 1; }
};
