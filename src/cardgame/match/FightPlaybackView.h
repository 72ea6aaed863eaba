#pragma once
// The screen side of a seat's fight playback. Before the playback starts, the view gets the copies
// the playback will change (the seat's board and the opponent's, in the computing client's order)
// and may give them card objects, so the hit points on screen follow the fight; then it listens to
// the playback while the seat is shown (trails, floating texts, flashes, sounds). A seat without a
// view plays the same fight headless.

#include <vector>

#include "cardgame/rules/FightReplayReader.h"
#include "cardgame/rules/KanjiCard.h"

class FightPlaybackView : public FightReplayListener {
public:
    // `shown`: the seat's board is on screen as the fight starts.
    virtual void BeginFight(int /*opponent*/, std::vector<KanjiCardRef>& /*mine*/,
                            std::vector<KanjiCardRef>& /*his*/, SeatShown /*shown*/) {}
    // The playback reached its end (Finished or Skipped), before the seat settles.
    virtual void EndFight(PlaybackEnd /*end*/) {}
};
