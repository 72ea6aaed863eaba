#pragma once
// What the local seat's record sends when its stats change in an online match. The room protocol
// component implements it; offline none is installed and the record stays silent. Every call
// carries the sender seat's player ID and the value now stored.
//
//   call                            remote handler            value
//   SendUpdatedGoldEvent            "GetPlayerUpdatedGold"    gold
//   SendUpdatedHPEvent              "GetUpdatedHP"            hit points
//   SendUpdatedLevelEvent           "GetUpdatedLevel"         level, already clamped to 0..10
//   SendUpdatedExpEvent             "GetUpdatedExp"           experience
//   SendUpdatedBoostBonusEvent      "GetUpdatedBoostBonus"    boost bonus
//   SendUpdatedWinningStreakEvent   "GetUpdatedWinningStreak" fights won in a row
//   SendUpdatedLosingStreakEvent    "GetUpdatedLosingStreak"  fights lost in a row
//   SendUpdatedBuffersEvent         "GetUpdatedBuffers"       the three buffer levels
//   SendBoostedAWordEvent           "GetBoostedAWord"         a word id (decimal text)
//   SetProperties                   (room property write)     seat index in AllPlayerInfo, ID
//
// Each stat change sends its call first and then SetProperties.

#include <array>
#include <string_view>

class PlayerBroadcaster {
public:
    virtual ~PlayerBroadcaster() = default;
    virtual void SendUpdatedGoldEvent(int id, int value) = 0;
    virtual void SendUpdatedHPEvent(int id, int value) = 0;
    virtual void SendUpdatedLevelEvent(int id, int value) = 0;
    virtual void SendUpdatedExpEvent(int id, int value) = 0;
    virtual void SendUpdatedBoostBonusEvent(int id, int value) = 0;
    virtual void SendUpdatedWinningStreakEvent(int id, int value) = 0;
    virtual void SendUpdatedLosingStreakEvent(int id, int value) = 0;
    virtual void SendUpdatedBuffersEvent(int id, const std::array<int, 3>& buffers) = 0;
    virtual void SendBoostedAWordEvent(int id, std::string_view wordID) = 0;
    virtual void SetProperties(int seatIndex, int id) = 0;
};
