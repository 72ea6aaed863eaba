#pragma once
// What the screens and bars ask of online play: matchmaking (the launcher of the current screen)
// and the online match's network manager. The online client (OnlinePlayClient) is installed in
// GameManager::Online by the matchmaking launcher; with none installed a join request tells that
// online play is not available and the other calls do nothing. Main thread only.

class OnlinePlay {
public:
    virtual ~OnlinePlay() = default;
    // The nickname, and a connection to the rooms service when neither waiting in a room nor
    // connected.
    virtual void Init() = 0;
    // Joins or creates a room of KanjiBoardGameManager::GameMode (the queue toast and the waiting
    // list when already waiting).
    virtual void Connect() = 0;
    // After an online match, for another one: the match flag is cleared and the room left as an
    // inactive member; the report that it was left restarts matchmaking.
    virtual void LeaveRoomToPlayAgain() = 0;
    // Leaves the online match for good: the match and matching flags cleared, no reconnection
    // tried, disconnected from the rooms service.
    virtual void QuitGame() = 0;
};
