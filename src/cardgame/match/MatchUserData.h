#pragma once
// Everything a match writes into the user's own data: the record of the rules (pair levels, rank
// points, the daily task) plus the status save of the tutorial flags, the bookmarks set from the
// result rows and the option that hides the auto-arrange confirmation. The match screen installs
// UserDataMatchRecord; the headless match runner installs a recorder instead.

#include <string>
#include <vector>

#include "cardgame/rules/MatchUserRecord.h"

class MatchUserData : public MatchUserRecord {
public:
    virtual void SaveStatus() = 0;
    virtual void AddBookmarks(const std::vector<std::string>& wordIDs) = 0;
    // Option 12 (HideAutomaticConfirmationKanjiBoard), "1" hidden.
    virtual void SetHideAutoConfirmation(const std::string& value) = 0;
    // The local seat's name and avatar (options 1 and 2).
    virtual std::string LocalName() = 0;
    virtual int LocalAvatar() = 0;
};

// The user's real data, through the user-data layer.
class UserDataMatchRecord final : public MatchUserData {
public:
    int UpdatePairLevel(std::string_view kanji, std::string_view wordID) override;
    void UpdatePoint(int place) override;
    void UpdateDailyStep(int step, const std::string& key) override;
    void SaveStatus() override;
    void AddBookmarks(const std::vector<std::string>& wordIDs) override;
    void SetHideAutoConfirmation(const std::string& value) override;
    std::string LocalName() override;
    int LocalAvatar() override;  // 1 when the option is not a number 1..55
};
