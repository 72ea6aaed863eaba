#pragma once
// What the local seat's team editing sends in an online match. The room protocol component
// implements it; offline none is installed and nothing is sent. Each call first writes the seat's
// two team strings into the room properties, then makes the remote call to the other clients,
// which replay it on their copy of the seat. `id` is the sender's player ID (MainPlayerID).
//
//   call                          remote handler        arguments
//   SendAddedCardToTeamEvent      "GetAddedCardToTeam"  kanji of the card put on the board, board slot
//   SendDrewCardEvent             "GetDrewCard"         kanji of the card taken to the bench, bench slot
//   SendSwappedCardEvent          "GetSwappedCard"      kanji of the card that was on the bench, kanji of
//                                                       the card that was on the board
//   SendMigratedCardEvent         "GetMigratedCard"     kanji of the card moved, its new board slot
//   SendUpgradeCardEvent          "GetUpgradeCard"      kanji of the receiving card, kanji of the card
//                                                       merged into it
//
// A kanji is one code point and names a card within a seat; slots are 0-based.

#include <string_view>

class SeatBroadcaster {
public:
    virtual ~SeatBroadcaster() = default;
    virtual void SendAddedCardToTeamEvent(int id, std::string_view kanji, int slot) = 0;
    virtual void SendDrewCardEvent(int id, std::string_view kanji, int slot) = 0;
    virtual void SendSwappedCardEvent(int id, std::string_view kanjiOnWait,
                                      std::string_view kanjiOnBoard) = 0;
    virtual void SendMigratedCardEvent(int id, std::string_view kanji, int slot) = 0;
    virtual void SendUpgradeCardEvent(int id, std::string_view receivingKanji,
                                      std::string_view sourceKanji) = 0;
};
