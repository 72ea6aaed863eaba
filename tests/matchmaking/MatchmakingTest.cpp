// Matchmaking through the overlay's launcher, with real clients on the in-process server: the
// waiting list, the master's start, the full room, the queue toast, forged starts, leaving for good
// and the lobby invitation; then the launcher's pure rules.
#include "LobbyHarness.h"

#include "engine/Log.h"
#include "localization/LanguageManager.h"
#include "tests/support/ScreenShot.h"

namespace lobby::test {
namespace {

using services::rooms::RoomListEntry;
using services::rooms::Target;
using services::rooms::Value;

// Starts a screen switch on behalf of a test.
class Switcher : public engine::Component {};

// The tests read the right to start from the button's `interactable` flag: it should be on with
// the master role and two active players together. The launcher is fetched anew at each call,
// because a screen switch puts another launcher in place of the old one.
bool StartEnabled(LobbyClient& c) {
    return c.Launcher()->buttonStartWithAI->interactable;
}

TEST_F(LobbyTest, FirstUserWaitsAloneWithFourBotsAndNoStart) {
    // A name holding '#' and an avatar beyond the pictures: the name whole, the last picture.
    LobbyClient& lan = Open("Lan#2", "99");
    // Level 3 comes back in two forms below: as "N3" in the title and as the number 3 under the
    // room's "mode" property.
    PressLevel(lan, 3);
    ASSERT_TRUE(Waiting(lan, 1));
    // This pointer is also kept to be compared with after the screen switch, where a launcher
    // other than `l` shows that the new screen has its own.
    NetworkLauncher* l = lan.Launcher();
    EXPECT_EQ(l->textPlayerCount->text, "1/5");
    const auto rows = lan.Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].name, "Lan#2") << "the name is shown whole, '#' included";
    EXPECT_EQ(rows[0].picture, "Avatar-55") << "avatar 99 is clamped to the last picture";
    EXPECT_FLOAT_EQ(rows[0].alpha, 1.0f);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, "Bot") << "row " << i;
        EXPECT_EQ(rows[i].picture, "Avatar-55") << "row " << i;
        EXPECT_FLOAT_EQ(rows[i].alpha, 0.4f) << "a placeholder is drawn at 40 %";
    }
    EXPECT_FALSE(StartEnabled(lan)) << "no start with one player";
    EXPECT_TRUE(l->panelMatchingPlayers->ActiveSelf());
    EXPECT_EQ(l->textGameMode->text, "Versus other online players - N3");
    EXPECT_EQ(l->textTime->text, "0:01") << "the time counts at once";
    // The room this client made: its level, listed in the lobby.
    const auto& props = lan.Room().CustomProperties();
    // The assertion guards the `at()` below, which throws on a missing key. `std::get` throws as
    // well if the level was stored under another type than a 32-bit integer.
    ASSERT_TRUE(props.count("mode"));
    EXPECT_EQ(std::get<std::int32_t>(props.at("mode")), 3);
    EXPECT_EQ(lan.Room().MaxPlayers(), 5);
    // Time runs on the frames: two seconds later it reads 0:03.
    for (int i = 0; i < 60; ++i)
        Frame();
    // Sixty frames at 30 a second add two seconds to the 0:01 read above.
    EXPECT_EQ(lan.Launcher()->textTime->text, "0:03");

    // Another screen while waiting: the same room, the list rebuilt out of sight, the time going on.
    const std::string room = lan.Room().RoomName();
    As(lan, [&] {
        // A screen switch is a task and needs a component to run it, so an empty `Switcher` is
        // added to the first root object of the client's scene.
        engine::Object* screen = lan.engine->Scenes().GetSceneAt(0)->GetRoot(0);
        screen->AddComponent<Switcher>()->StartTask(
            ScreenManager::SwitchToScreen(lan.engine.get(), ScreenName::Dictionary, true));
    });
    // The null check matters: a null launcher also differs from `l`, so without it the wait could
    // end before the new screen has a launcher, and the checks below would go through a null
    // pointer.
    ASSERT_TRUE(
        Frames([&] { return lan.Screen() == "Dictionary" && lan.Launcher() && lan.Launcher() != l; }));
    // A few more frames pass before the rows are read, so that the new launcher has had time to
    // fill its list.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(lan.Room().RoomName(), room);
    EXPECT_EQ(lan.Rows().size(), 5u);
    EXPECT_FALSE(lan.Launcher()->panelMatchingPlayers->ActiveSelf()) << "the list is not shown again";
    EXPECT_TRUE(lan.Launcher()->panelMatchingStatus->ActiveSelf()) << "the time is";
    EXPECT_GE(lan.timer, 4.0f) << "the time goes on from where it was";
}

TEST_F(LobbyTest, SecondPlayerEnablesOnlyTheMastersStartAndTheStartSeatsBoth) {
    LobbyClient& host = Open("Host");
    LobbyClient& guest = Open("Guest");
    PressLevel(host, 2);
    // The host has to be in its room before the guest presses the same level. That order makes the
    // guest find this room instead of opening one, and makes the host the master and the first
    // row.
    ASSERT_TRUE(Waiting(host, 1));
    PressLevel(guest, 2);
    ASSERT_TRUE(Waiting(guest, 2));
    // Each client has its own view of the room, brought up to date as frames pass, so the host is
    // waited for separately before its texts are compared.
    ASSERT_TRUE(Waiting(host, 2));
    EXPECT_EQ(guest.Room().RoomName(), host.Room().RoomName()) << "the guest found the host's room";
    for (LobbyClient* c : {&host, &guest}) {
        EXPECT_EQ(c->Launcher()->textPlayerCount->text, "2/5") << c->name;
        const auto rows = c->Rows();
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0].name, "Host");
        EXPECT_EQ(rows[1].name, "Guest");
        EXPECT_EQ(rows[2].name, "Bot") << "players first, then the placeholders";
    }
    EXPECT_TRUE(StartEnabled(host)) << "the master may start with two players";
    EXPECT_FALSE(StartEnabled(guest)) << "only the master starts";

    // A level button while waiting: the queue toast, the list again, the same room, no request.
    As(guest, [&] { guest.Launcher()->CloseMatchingPlayers(); });
    const std::string room = guest.Room().RoomName();
    // Level 4 is pressed by a client queued for level 2. The title N2 and the mode `VSPlayers2`
    // below show that nothing of the press was taken over.
    PressLevel(guest, 4);
    ASSERT_EQ(guest.toasts.size(), 1u);
    EXPECT_EQ(guest.toasts[0], "You are in queue for a game. Please cancel first before joining new game.");
    EXPECT_TRUE(guest.Launcher()->panelMatchingPlayers->ActiveSelf());
    EXPECT_EQ(guest.Launcher()->textGameMode->text, "Versus other online players - N2") << "the room's level";
    EXPECT_EQ(guest.mode, GameBoardMode::VSPlayers2) << "the stray press does not change the match's mode";
    // A request sent by mistake would need some frames to take effect, so the room is compared
    // after ten of them and not at once.
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(guest.Room().RoomName(), room);
    EXPECT_FALSE(guest.isConnecting);

    // A member rewriting the room's level changes no client's match.
    guest.Room().SetCustomProperties({{"mode", 5}});
    // The host must have seen the 5 before the start. Otherwise the later check that both clients
    // play `VSPlayers2` could pass simply because the change had not arrived yet.
    ASSERT_TRUE(
        Frames([&] { return std::get<std::int32_t>(host.Room().CustomProperties().at("mode")) == 5; }));

    // The guest's press of start does nothing; the host's starts both.
    As(guest, [&] { guest.Launcher()->PlayWithAIs(); });
    EXPECT_FALSE(guest.isOnGame);
    As(host, [&] { host.Launcher()->PlayWithAIs(); });
    // The roster is waited for along with the screen, because the loop below dereferences it on
    // both clients.
    ASSERT_TRUE(Frames([&] {
        return host.Screen() == "KanjiBoardGame" && guest.Screen() == "KanjiBoardGame" &&
               host.Room().Roster() && guest.Room().Roster();
    }));
    for (LobbyClient* c : {&host, &guest}) {
        EXPECT_TRUE(c->isOnGame) << c->name;
        EXPECT_FALSE(c->isMatching) << c->name;
        EXPECT_EQ(c->mode, GameBoardMode::VSPlayers2) << c->name << " plays the level it asked for";
        // The vectors are compared in order, so this fixes the seats too: the host's actor number
        // first, then the guest's.
        EXPECT_EQ(*c->Room().Roster(),
                  (std::vector<int>{host.Room().LocalActor(), guest.Room().LocalActor()}))
            << c->name << " seats the humans from the roster the start fixed";
    }
    EXPECT_FALSE(host.Room().RoomOpen());
    EXPECT_FALSE(host.Room().RoomVisible());

    // Another online match from the end of this one: the old room is left for good, and the report
    // that it was left starts matchmaking again in a new room of the same level.
    const std::string oldRoom = host.Room().RoomName();
    // The flag goes up before the room is left, since the report of having left is what starts the
    // next search. Set later, it could miss that report.
    As(host, [&] {
        GameManager::IsPlayAgainMulti = true;
        NetworkLauncher::LeaveRoomForPlayAgain();
    });
    // `InRoom()` alone could still be true for the old room. `isMatching` went false when the
    // match started, so the two together mean that a new wait has begun.
    ASSERT_TRUE(Frames([&] { return host.isMatching && host.Room().InRoom(); }));
    EXPECT_NE(host.Room().RoomName(), oldRoom);
    EXPECT_FALSE(host.playAgain);
    // The old room's property was rewritten to 5 above, so a 2 here shows that the new room takes
    // its level from the host's own mode and not from the room it left.
    EXPECT_EQ(std::get<std::int32_t>(host.Room().CustomProperties().at("mode")), 2);
    // `Players()` also counts inactive members, so a size of 1 means that the host is gone from
    // the old room and not merely disconnected.
    ASSERT_TRUE(Frames([&] { return guest.Room().Players().size() == 1; }))
        << "no seat is kept in the old room";
}

TEST_F(LobbyTest, FifthPlayerStartsEveryClientAndTheRoomLeavesTheLobby) {
    LobbyClient& watcher = Open("Watcher");  // stays in the lobby
    // The addresses are kept across further `Open` calls, so a client must not move in memory when
    // another one is opened.
    std::vector<LobbyClient*> players;
    for (int i = 0; i < 5; ++i)
        players.push_back(&Open("P" + std::to_string(i)));
    // The first player opens the room alone, and the watcher must have heard of it before the
    // others press. This gives the later change of `openedLevel` from 5 to -1 a known starting
    // point.
    PressLevel(*players[0], 5);
    ASSERT_TRUE(Waiting(*players[0], 1));
    ASSERT_TRUE(Frames([&] { return watcher.openedLevel == 5; }))
        << "the opened room is announced in the lobby";
    // The players join one at a time, and the first player's count is awaited after each press:
    // `i` = 1 waits for 2 players, `i` = 3 for 4. One place is then still free.
    for (int i = 1; i < 4; ++i) {
        PressLevel(*players[static_cast<std::size_t>(i)], 5);
        ASSERT_TRUE(Waiting(*players[0], static_cast<std::size_t>(i) + 1));
    }
    EXPECT_FALSE(players[0]->isOnGame) << "four players wait for the master or a fifth";
    // No client calls `PlayWithAIs` in this test: the fifth arrival fills the room, and that alone
    // has to bring the start.
    PressLevel(*players[4], 5);
    ASSERT_TRUE(Frames([&] {
        for (LobbyClient* p : players)
            if (p->Screen() != "KanjiBoardGame" || !p->Room().Roster())
                return false;
        return true;
    })) << "every client of the room switched to the match";
    for (LobbyClient* p : players) {
        EXPECT_TRUE(p->isOnGame) << p->name;
        EXPECT_EQ(p->Room().Roster()->size(), 5u) << p->name;
        // Comparing with the first player's roster in order shows that the clients agree on the
        // seats and not just on who takes part.
        EXPECT_EQ(*p->Room().Roster(), *players[0]->Room().Roster()) << p->name << ": one roster for all";
    }
    ASSERT_TRUE(Frames([&] { return watcher.openedLevel == -1; })) << "the started room left the lobby";
    EXPECT_TRUE(watcher.Screen() == "WorldMap");
}

TEST_F(LobbyTest, StartFromANonMasterIsDroppedAndLogged) {
    LobbyClient& host = Open("Host");
    LobbyClient& guest = Open("Guest");
    LobbyClient& third = Open("Third");
    for (LobbyClient* c : {&host, &guest, &third}) {
        PressLevel(*c, 1);
        // The clients join in turn, so the expected count is 1 for the host, 2 for the guest and 3
        // for the third.
        ASSERT_TRUE(Waiting(*c, c == &host ? 1 : c == &guest ? 2 : 3));
    }
    // The capture has to exist before the event is raised, or the first dropped start could be
    // logged unseen.
    engine::LogCapture log;
    // The guest raises the start event directly, past the launcher's own check of the button
    // press. `Target::Others` reaches the host and the third client but not the sender, hence
    // exactly two log lines below.
    guest.Room().RaiseEvent(std::string(NetworkLauncher::START_CALL), Target::Others, {});
    ASSERT_TRUE(
        Frames([&] { return log.CountContaining("dropped \"StartKanjiBoardGame\" from actor") == 2; }));
    // Had a receiver accepted the start after all, these frames would give it time to switch its
    // screen before the checks.
    for (int i = 0; i < 10; ++i)
        Frame();
    for (LobbyClient* c : {&host, &guest, &third}) {
        EXPECT_FALSE(c->isOnGame) << c->name;
        EXPECT_TRUE(c->isMatching) << c->name;
        EXPECT_EQ(c->Screen(), "WorldMap") << c->name;
    }
}

TEST_F(LobbyTest, CancelLeavesForGoodAndFreesTheSlot) {
    LobbyClient& host = Open("Host");
    LobbyClient& guest = Open("Guest");
    PressLevel(host, 0);
    ASSERT_TRUE(Waiting(host, 1));
    PressLevel(guest, 0);
    ASSERT_TRUE(Waiting(host, 2));
    EXPECT_EQ(host.Launcher()->textGameMode->text, "Versus other online players - All");
    As(guest, [&] { guest.Launcher()->LeaveRoom(); });
    // The guest's own state is read with no frame in between: leaving clears `isMatching` and
    // hides the list at once, while the host learns of it some frames later.
    EXPECT_FALSE(guest.isMatching);
    EXPECT_FALSE(guest.Launcher()->panelMatchingPlayers->ActiveSelf());
    ASSERT_TRUE(Frames([&] { return host.Room().Players().size() == 1; }))
        << "the guest is no inactive member: it left for good";
    EXPECT_EQ(host.Launcher()->textPlayerCount->text, "1/5");
    EXPECT_EQ(host.Rows()[1].name, "Bot") << "the placeholder is back";
    EXPECT_FALSE(StartEnabled(host));
    EXPECT_FALSE(guest.Room().ReconnectAndRejoin()) << "a cancelled room is never rejoined";
    // Back in the lobby, the guest is told of the host's room again.
    ASSERT_TRUE(Frames([&] { return guest.openedLevel == 0; }));

    // A member whose link drops stays inactive: it takes no slot, and the count drops.
    LobbyClient& third = Open("Third");
    PressLevel(third, 0);
    ASSERT_TRUE(Waiting(host, 2));
    // Dropping the link differs from `LeaveRoom` above. `Players()` stays at 2 while
    // `ActivePlayers()` falls to 1, and the shown "1/5" follows the active ones.
    third.Room().Disconnect();
    ASSERT_TRUE(Frames([&] { return host.Room().ActivePlayers().size() == 1; }));
    EXPECT_EQ(host.Room().Players().size(), 2u) << "the dropped member is inactive, not gone";
    EXPECT_EQ(host.Launcher()->textPlayerCount->text, "1/5");
    EXPECT_EQ(host.Rows().size(), 5u);

    // The master leaves: the next master may start as soon as it is master with two players.
    PressLevel(guest, 0);
    LobbyClient& fourth = Open("Fourth");
    PressLevel(fourth, 0);
    // Three stands for the host, the guest and the fourth client; the third, whose link dropped,
    // is not in this count.
    ASSERT_TRUE(Waiting(host, 3));
    ASSERT_TRUE(Waiting(fourth, 3));
    EXPECT_FALSE(StartEnabled(guest));
    As(host, [&] { host.Launcher()->LeaveRoom(); });
    // The change of master and the host's departure need not show in the same frame, so the wait
    // asks for both.
    ASSERT_TRUE(
        Frames([&] { return guest.Room().IsMasterClient() && guest.Room().ActivePlayers().size() == 2; }));
    // The room's state is right by now; one more frame lets the launcher bring its button in line
    // with it.
    Frame();
    EXPECT_TRUE(StartEnabled(guest)) << "the new master gets the start";
    EXPECT_FALSE(StartEnabled(fourth));
}

TEST_F(LobbyTest, AModeThatIsNotOnlineIsRefused) {
    LobbyClient& lan = Open("Lan");
    // The mode is set directly and `Connect` called by hand, because a bot mode has no level to
    // press: `ModeIndex` gives -1 for `VSBotsFocus`.
    As(lan, [&] {
        KBGM::GameMode = GameBoardMode::VSBotsFocus;
        lan.Launcher()->Connect();
    });
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_FALSE(lan.isConnecting);
    EXPECT_FALSE(lan.Room().InRoom());
    EXPECT_FALSE(lan.isMatching);
}

// The case runs once for each language, and the language also ends the names of the saved
// pictures, so the two runs do not overwrite each other's.
class MatchingStatusShot : public LobbyTest, public ::testing::WithParamInterface<Languages> {};

TEST_P(MatchingStatusShot, WaitingListWithTwoPlayersAndThreeBots) {
    // The drawn client opens last: the app-wide toast finds the newest engine.
    LobbyClient& guest = Open("<b>Minh</b>", "99");
    LobbyClient& host = Open("Lan#1", "12", Drawn::Yes);
    // The language is set before the level is pressed, so that the texts of the waiting list are
    // made in it.
    As(host, [&] { GameManager::GameLanguage = GetParam(); });
    PressLevel(host, 0);
    ASSERT_TRUE(Waiting(host, 1));
    PressLevel(guest, 0);
    ASSERT_TRUE(Waiting(host, 2));
    // At 30 frames a second this is a little over two seconds of waiting.
    for (int i = 0; i < 65; ++i)
        Frame();
    bool saved = false;
    std::string texts;
    As(host, [&] {
        host.engine->Step(DT);
        texts = testsupport::SaveShot(
            *platform_, *host.engine, "lobby",
            std::string("matching-") + (GetParam() == Languages::English ? "en" : "vi"), &saved);
    });
    EXPECT_TRUE(saved);
    // The guest's name must be found with its tags, which shows that a player's name is drawn as
    // plain text and not read as markup. "- All" is the title's ending for level 0.
    for (const char* drawn : {"Lan#1", "<b>Minh</b>", "Bot", "2/5", "- All"})
        EXPECT_NE(texts.find(drawn), std::string::npos) << drawn << " is drawn";
    // A level button while waiting: the queue toast over the list.
    As(host, [&] { host.Launcher()->CloseMatchingPlayers(); });
    PressLevel(host, 3);
    As(host, [&] {
        host.engine->Step(DT);
        texts = testsupport::SaveShot(
            *platform_, *host.engine, "lobby",
            std::string("matching-queue-") + (GetParam() == Languages::English ? "en" : "vi"), &saved);
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(host.Launcher()->panelMatchingPlayers->ActiveSelf()) << "the list is shown again";
    // The expected text is looked up by its key because it differs between the two languages.
    EXPECT_NE(texts.find(LanguageManager::GetText("matchmatching.notification.waiting")), std::string::npos)
        << "the queue toast is drawn";
    // The list closed: the waiting time stays on screen.
    As(host, [&] {
        host.Launcher()->CloseMatchingPlayers();
        host.engine->Step(DT);
        texts = testsupport::SaveShot(
            *platform_, *host.engine, "lobby",
            std::string("matching-time-") + (GetParam() == Languages::English ? "en" : "vi"), &saved);
    });
    EXPECT_TRUE(saved);
    // Seconds are padded to two digits, so ":0" matches a time such as 0:04, that is, the first
    // ten seconds of a minute.
    EXPECT_NE(texts.find(":0"), std::string::npos) << "the waiting time is drawn";
}

// GoogleTest needs a unique name of letters, digits or underscores for each parameter, which "en"
// and "vi" satisfy.
INSTANTIATE_TEST_SUITE_P(Languages, MatchingStatusShot,
                         ::testing::Values(Languages::Vietnamese, Languages::English),
                         [](const auto& info) { return info.param == Languages::English ? "en" : "vi"; });

TEST(LauncherRules, AvatarsClampToThePictures) {
    // The whole text has to be a number: "7x" and " 7" fall back to 1, as do the empty text and
    // "x". A number too long for an `int` still goes to the end its sign points to, 55 or 1.
    const struct {
        const char* text;
        int shown;
    } cases[] = {{"7", 7},           {"1", 1}, {"55", 55}, {"56", 55}, {"99", 55}, {"0", 1},
                 {"-4", 1},          {"", 1},  {"x", 1},   {"7x", 1},  {" 7", 1},  {"99999999999", 55},
                 {"-99999999999", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(NetworkLauncher::ClampAvatar(c.text), c.shown) << "avatar \"" << c.text << "\"";
    // The picture's number is padded to two digits, so 7 becomes "07".
    EXPECT_EQ(NetworkLauncher::AvatarSprite(7), "Avatar/Avatar-07");
}

TEST(LauncherRules, WaitingTimeReadsMinutesAndTwoDigitSeconds) {
    // Minutes are neither padded nor turned into hours at ten: 65 seconds read 1:05 and 600 read
    // 10:00.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0, "0:00"}, {1, "0:01"}, {59, "0:59"}, {60, "1:00"}, {65, "1:05"}, {600, "10:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(NetworkLauncher::TimeText(c.seconds), c.text) << c.seconds << " s";
}

TEST(LauncherRules, OnlyOnlineModesHaveALevel) {
    EXPECT_EQ(NetworkLauncher::ModeIndex(GameBoardMode::VSPlayers0), 0);
    EXPECT_EQ(NetworkLauncher::ModeIndex(GameBoardMode::VSPlayers5), 5);
    EXPECT_EQ(NetworkLauncher::ModeIndex(GameBoardMode::VSBotsNormal), -1);
    EXPECT_EQ(NetworkLauncher::ModeIndex(GameBoardMode::VSBotsFocus), -1);
    // A value outside the named modes must give -1 as well, so the result can be used as a level
    // once it is known not to be negative.
    EXPECT_EQ(NetworkLauncher::ModeIndex(static_cast<GameBoardMode>(42)), -1);
}

TEST(LauncherRules, TheInvitationLooksAtTheLastListedEntryOnly) {
    // With no mode given, the property is left out altogether, which is a different case from a
    // property of the wrong type.
    auto entry = [](bool removed, std::optional<Value> mode) {
        RoomListEntry e;
        e.removed = removed;
        if (mode)
            e.props["mode"] = *mode;
        return e;
    };
    // Level 0 is a valid answer, so "no invitation" needs an empty optional and not a zero. A
    // removed entry in last place gives none even though an open N3 room stands before it.
    const struct {
        const char* what;
        std::vector<RoomListEntry> list;
        std::optional<int> level;
    } cases[] = {
        {"an empty update", {}, std::nullopt},
        {"one open room of N3", {entry(false, 3)}, 3},
        {"an open room, then a removed one", {entry(false, 3), entry(true, 2)}, std::nullopt},
        {"a removed room, then an open one", {entry(true, 3), entry(false, 0)}, 0},
        {"a level beyond the online modes", {entry(false, 9)}, std::nullopt},
        {"a negative level", {entry(false, -1)}, std::nullopt},
        {"a level of the wrong type", {entry(false, Value(std::string("3")))}, std::nullopt},
        {"no level at all", {entry(false, std::nullopt)}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetworkLauncher::OpenedRoomLevel(c.list), c.level) << c.what;
}

}  // namespace
}  // namespace lobby::test
