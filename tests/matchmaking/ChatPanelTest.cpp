// The match chat with real clients on the in-process server: the host's match screen with its chat
// panel and ChatManager, a seated guest and an unseated member of the room writing through chat
// clients of their own. Typing past the cap, who a line names, markup typed by a player, the
// ticker's one waiting line; then screenshots of the panel in both languages.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../rooms/RoomsHarness.h"
#include "cardgame/online/ChatManager.h"
#include "cardgame/online/RoomService.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/sdl/SdlPlatform.h"
#include "screens/match/ChatPanelController.h"
#include "screens/match/MatchScenes.h"
#include "shell/AutoScrollPanel.h"
#include "tests/support/ScreenShot.h"

namespace lobby::test {
namespace {

using KBGM = KanjiBoardGameManager;
using services::chat::ChatClient;
using services::chat::ChatListener;
// Each engine step advances the match by a thirtieth of a second, however long the sockets take in
// real time.
constexpr float DT = 1.0f / 30.0f;

// Repeats whole strings, not bytes: 50 times "日" is 50 characters but 150 bytes in UTF-8, which
// lets the tests tell a cap on characters from one on bytes. Zero or fewer repeats give an empty
// string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Only the host runs an engine and a match screen; the guest and the watcher are room members
// whose chat clients write directly to the channel. Tests call OpenMatch first, then publish and
// step with Frames until the host's log shows the result.
class ChatPanelTest : public rooms::test::RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        engine::Files::SetShareDir(MIRELO_SHARE_DIR);
        GameManager::Reset();
        const std::string token = GuestToken();
        // The token is captured by value so the callback stays valid after SetUp returns, and the
        // clock is read through the fixture on each call.
        host_ = std::make_unique<RoomService>(
            RoomService::Options{Where(), [token] { return token; }, [this] { return clock_.load(); }});
        // The service is made current before the match screen is built, so the code behind that
        // screen can reach the room.
        RoomService::SetCurrent(host_.get());
        host_->Client().SetNickname("7", "Host");
        ASSERT_TRUE(host_->Connect());
        ASSERT_TRUE(Pump([&] { return host_->Client().IsConnected(); }));
        services::rooms::RoomSettings settings;
        settings.props = {{"mode", 1}};
        settings.lobbyProps = {"mode", "ai"};
        host_->Client().CreateRoom(settings);
        ASSERT_TRUE(Pump([&] { return host_->Client().InRoom(); }));
        guest_ = &Joiner("Guest", 1);
        watcher_ = &Joiner("Watcher", 1);
        // All three members must be known to the host before the seats are filled, because the
        // actor numbers below come from the joined room.
        ASSERT_TRUE(Pump([&] { return host_->Client().Players().size() == 3; }));

        // The match seats the host and the guest; the watcher is a member of the room without a seat.
        KBGM::ResetMatchState();
        KBGM::IsMultiplayMode = true;
        // Index 0 is the host and index 1 the guest. The map filled below leads from an actor
        // number to that seat; the watcher gets no entry, which is what later makes its lines
        // nameless.
        const int actors[] = {host_->Client().LocalActor(), guest_->client->LocalActor()};
        const char* names[] = {"Host", "Guest"};
        for (int seat = 0; seat < 2; ++seat) {
            auto p = std::make_shared<PlayerInfo>();
            p->ID = actors[seat];
            p->Name = names[seat];
            KBGM::AllPlayerInfo.push_back(p);
            KBGM::PlayerIDIndexMap.Insert(p->ID, seat);
        }
    }
    // The engine goes before the platform because it may hold the platform's painter for measuring
    // text. The current service is cleared before the host is destroyed, so the static pointer
    // never outlives it.
    void TearDown() override {
        engine_.reset();
        platform_.reset();
        KBGM::ResetMatchState();
        KBGM::IsMultiplayMode = false;
        RoomService::SetCurrent(nullptr);
        AutoScrollPanel::SetCurChatMessageSlideObject(nullptr);
        host_.reset();
        RoomsTest::TearDown();
    }

    // The host's match screen, its chat started; with a platform when the test takes pictures.
    void OpenMatch(bool drawn) {
        if (drawn) {
            platform_ = std::make_unique<engine::SdlPlatform>(
                engine::PlatformOptions{540, 960, engine::DisplayMode::Headless, "chat", {}});
            ASSERT_TRUE(platform_->Ok());
        }
        engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{});
        // The painter is attached before the scene is built, so text is measured with the real
        // fonts from the start; without a platform the engine runs without it.
        if (platform_)
            engine_->SetMeasurePainter(&platform_->GetPainter());
        engine::Scene* scene = engine_->Scenes().CreateScene("KanjiBoardGame");
        BuildKanjiBoardGame(*scene);
        panel_ = engine_->Scenes().FindObjectOfType<ChatPanelController>(engine::Visibility::IncludeHidden);
        ASSERT_NE(panel_, nullptr) << "the match screen carries the chat panel";
        // One frame runs before the chat starts, giving the new scene's components their first
        // update.
        engine_->Step(DT);
        panel_->StartChat();
        // The chat client is checked for null first, as it may not exist yet on the early frames.
        ASSERT_TRUE(Frames([&] {
            return panel_->chatManager->chatClient && panel_->chatManager->chatClient->IsConnected();
        }));
        EXPECT_EQ(panel_->chatManager->channel, host_->Client().RoomName());
        // The user ID joins the two nickname parts with "#" and ends in the room's actor number:
        // for actor 1 it would be "7#Host1".
        EXPECT_EQ(panel_->chatManager->userId, "7#Host" + std::to_string(host_->Client().LocalActor()));
        // Give the subscription its answer before anyone writes.
        for (int i = 0; i < 5; ++i)
            Frames([] { return true; });
        // The other members' clients are made only once the host is listening, so nothing they
        // write can come before its subscription.
        guestChat_ = Chat(*guest_);
        watcherChat_ = Chat(*watcher_);
    }

    // A chat client of a member, subscribed to the room's channel; counts the messages it got.
    ChatClient* Chat(rooms::test::Seat& seat) {
        // The counter is shared between the listener and the `received_` map, so either may go
        // first without leaving the other with a dangling reference.
        auto got = std::make_shared<int>(0);
        ChatListener l;
        // One delivery can carry several messages, so the number of senders in it is added rather
        // than one per call.
        l.messagesReceived = [got](const std::string&, const std::vector<int>& s,
                                   const std::vector<std::string>&) { *got += static_cast<int>(s.size()); };
        // Connecting is not enough: the function returns only after the server has confirmed the
        // subscription, so a message published afterwards is counted. The sender gets its own
        // messages back too, which the ticker test relies on.
        auto subscribed = std::make_shared<bool>(false);
        l.subscribed = [subscribed](const std::string&) { *subscribed = true; };
        chats_.push_back(
            std::make_unique<ChatClient>(ChatClient::Options{Where(), [this] { return clock_.load(); }}, l));
        ChatClient* c = chats_.back().get();
        c->Connect(seat.token, std::string(mirelo::protocol::kRoomsVersion));
        EXPECT_TRUE(Until([c] { return c->IsConnected(); }));
        c->Subscribe(host_->Client().RoomName());
        EXPECT_TRUE(Until([&] { return *subscribed; }));
        received_[c] = got;
        return c;
    }
    // The client must come from Chat, as only those have a counter in the map.
    int Got(ChatClient* c) { return *received_[c]; }

    // Host frames (its engine and its room connection) with the others' clients, until pred holds.
    bool Frames(const std::function<bool()>& pred) {
        // The engine steps first, then the room connection is serviced, and the condition is
        // tested last, so it sees the state after both. The engine check lets this run before
        // OpenMatch as well.
        return Until([&] {
            if (engine_)
                engine_->Step(DT);
            host_->Service();
            return pred();
        });
    }
    // Services the room connection only; SetUp uses it while there is no engine yet.
    bool Pump(const std::function<bool()>& pred) {
        return Until([&] {
            host_->Service();
            return pred();
        });
    }

    struct Line {
        std::string name, message;
        bool markup = true;
    };
    // A line object holds the name as its first child and the message as its second. Markup counts
    // as enabled if either label would interpret it, so a false value vouches for both.
    static Line Read(engine::Object* line) {
        auto* name = line->GetChild(0)->GetComponent<engine::Text>();
        auto* message = line->GetChild(1)->GetComponent<engine::Text>();
        return {name->text, message->text, name->richText || message->richText};
    }
    std::vector<Line> Log() {
        std::vector<Line> out;
        for (int i = 0; i < panel_->panelChatDetailsTextWrapper->ChildCount(); ++i)
            out.push_back(Read(panel_->panelChatDetailsTextWrapper->GetChild(i)));
        return out;
    }

    std::unique_ptr<RoomService> host_;
    rooms::test::Seat* guest_ = nullptr;
    rooms::test::Seat* watcher_ = nullptr;
    ChatClient* guestChat_ = nullptr;
    ChatClient* watcherChat_ = nullptr;
    std::map<ChatClient*, std::shared_ptr<int>> received_;
    std::unique_ptr<engine::SdlPlatform> platform_;
    std::unique_ptr<engine::Engine> engine_;
    ChatPanelController* panel_ = nullptr;
};

TEST_F(ChatPanelTest, TypingPastTheCapIsRefusedWhole) {
    OpenMatch(false);
    engine::InputField* input = panel_->inputChatMessage;
    // The cases run in order on the same input and build on each other: a refused text leaves the
    // previous one in place. That is why pasting 60 letters still shows the 50 kanji. The counter
    // gives what is left, so the 12 characters of "hello, world" make it 38/50.
    const struct {
        const char* what;
        std::string typed;
        std::string kept;
        const char* counter;
    } cases[] = {
        {"an empty input", "", "", "50/50"},
        {"twelve characters", "hello, world", "hello, world", "38/50"},
        {"fifty kanji (150 bytes)", Repeat("日", 50), Repeat("日", 50), "0/50"},
        {"the 51st character", Repeat("日", 51), Repeat("日", 50), "0/50"},
        {"a paste of 60 onto 50", Repeat("a", 60), Repeat("日", 50), "0/50"},
    };
    for (const auto& c : cases) {
        input->SetText(c.typed);
        EXPECT_EQ(input->GetText(), c.kept) << c.what;
        EXPECT_EQ(panel_->chatMessage, c.kept) << c.what;
        EXPECT_EQ(panel_->textChatCharCounter->text, c.counter) << c.what;
    }
    // Send with an empty input: nothing goes, the details stay open.
    input->SetText("");
    panel_->ToggleChatDetails();
    ASSERT_TRUE(panel_->panelChatDetails->ActiveSelf());
    panel_->SendChatMessage();
    EXPECT_TRUE(panel_->panelChatDetails->ActiveSelf());
    // These frames give a message sent by mistake time to travel through the server, so the zero
    // below means more than "not yet".
    for (int i = 0; i < 10; ++i)
        Frames([] { return true; });
    EXPECT_EQ(Got(guestChat_), 0) << "an empty message is never published";
    // The manager refuses what the panel would never hand it.
    EXPECT_FALSE(panel_->chatManager->SendChatMessage(Repeat("x", 51)));
    EXPECT_FALSE(panel_->chatManager->SendChatMessage(""));
}

TEST_F(ChatPanelTest, LinesNameTheStampedSenderAndShowMarkupAsTyped) {
    OpenMatch(false);
    // The host's own message, typed with markup: shown when the channel brings it back, as typed.
    panel_->inputChatMessage->SetText("<b>x");
    panel_->ToggleChatDetails();
    panel_->SendChatMessage();
    EXPECT_FALSE(panel_->panelChatDetails->ActiveSelf()) << "sending closes the details";
    EXPECT_EQ(panel_->inputChatMessage->GetText(), "");
    EXPECT_EQ(panel_->textChatCharCounter->text, "50/50");
    // Checked before any frame runs: sending adds nothing locally, so the host's line can come
    // only from the channel.
    EXPECT_TRUE(Log().empty()) << "not shown before the channel delivers it";
    ASSERT_TRUE(Frames([&] { return Log().size() == 1; }));
    // Each message is awaited before the next is published, which fixes the order of the log for
    // the index checks below.
    ASSERT_TRUE(guestChat_->Publish(host_->Client().RoomName(), "hi\nthere"));
    ASSERT_TRUE(Frames([&] { return Log().size() == 2; }));
    ASSERT_TRUE(watcherChat_->Publish(host_->Client().RoomName(), "who am I?"));
    ASSERT_TRUE(Frames([&] { return Log().size() == 3; }));
    const auto log = Log();
    EXPECT_EQ(log[0].name, "Host");
    EXPECT_EQ(log[0].message, "<b>x") << "markup a player typed is shown literally";
    EXPECT_FALSE(log[0].markup);
    EXPECT_EQ(log[1].name, "Guest") << "the sender is the actor the server stamped";
    EXPECT_EQ(log[1].message, "hi there") << "a line break of a peer stays on its line";
    EXPECT_EQ(log[2].name, "???") << "a member the match did not seat is unknown";
}

TEST_F(ChatPanelTest, OfThreeMessagesInOneScrollTheFirstAndThirdScroll) {
    OpenMatch(false);
    const std::string channel = host_->Client().RoomName();
    for (const char* text : {"one", "two", "three"})
        ASSERT_TRUE(guestChat_->Publish(channel, text));
    // All three reach the host before its next frame: they arrive within one scroll.
    ASSERT_TRUE(Until([&] { return Got(guestChat_) == 3; }));
    std::set<std::string> scrolled;
    // The ticker is sampled after every frame and the texts seen are collected, as a line may be
    // gone by the end. An empty ticker alone would not prove the end, since it is also empty
    // before the first line starts, so the log must be full and "three" must have been seen.
    ASSERT_TRUE(Frames([&] {
        for (int i = 0; i < panel_->panelChatSlider->ChildCount(); ++i) {
            engine::Object* line = panel_->panelChatSlider->GetChild(i);
            if (line->ActiveSelf())
                scrolled.insert(Read(line).message);
        }
        return Log().size() == 3 && scrolled.count("three") &&
               AutoScrollPanel::curChatMessageSlideObject() == nullptr;
    })) << "the ticker runs out";
    EXPECT_EQ(scrolled, (std::set<std::string>{"one", "three"})) << "the second waited and was replaced";
    EXPECT_EQ(Log().size(), 3u) << "every message stays in the log";
    // Once the ticker has run out, a new message clears the old lines and scrolls at once.
    ASSERT_TRUE(guestChat_->Publish(channel, "four"));
    ASSERT_TRUE(Frames([&] { return Log().size() == 4; }));
    // A single child shows that the finished lines were removed, not just hidden, when the new
    // message arrived.
    ASSERT_EQ(panel_->panelChatSlider->ChildCount(), 1);
    EXPECT_TRUE(panel_->panelChatSlider->GetChild(0)->ActiveSelf());
    EXPECT_EQ(Read(panel_->panelChatSlider->GetChild(0)).message, "four");
}

TEST_F(ChatPanelTest, ReceivedTextIsCheckedAndKeptToItsLine) {
    EXPECT_EQ(ChatManager::Received("<b>x"), "<b>x");
    // Each control character becomes one space, so the tab gives one and the carriage return with
    // line feed gives two.
    EXPECT_EQ(ChatManager::Received("a\tb\r\nc"), "a b  c");
    EXPECT_EQ(ChatManager::Received(Repeat("日", 50)), Repeat("日", 50));
    EXPECT_EQ(ChatManager::Received(Repeat("日", 51)), std::nullopt) << "more than the cap is dropped";
    // Counts characters, not bytes: the string is seven bytes in UTF-8 but three code points. The
    // cap of 50 above follows the same count.
    EXPECT_EQ(ChatManager::CodePoints("日本a"), 3u);
}

class ChatPanelShot : public ChatPanelTest, public ::testing::WithParamInterface<Languages> {};

TEST_P(ChatPanelShot, DetailsWithTheLogAndATickerLine) {
    // The language is set after SetUp, which resets the game state, and before the scene is built,
    // so the panel's labels are created in it.
    GameManager::GameLanguage = GetParam();
    OpenMatch(true);
    const std::string channel = host_->Client().RoomName();
    ASSERT_TRUE(guestChat_->Publish(channel, "こんにちは! Chào bạn"));
    ASSERT_TRUE(Frames([&] { return Log().size() == 1; }));
    ASSERT_TRUE(watcherChat_->Publish(channel, "<b>x</b> is not bold"));
    ASSERT_TRUE(Frames([&] { return Log().size() == 2; }));
    // Three seconds of frames let the ticker move on before the details are opened for the
    // picture.
    for (int i = 0; i < 90; ++i)
        engine_->Step(DT);
    panel_->ToggleChatDetails();
    // Five characters counting the space, which is where the 45/50 looked for below comes from.
    panel_->inputChatMessage->SetText("gg 日本");
    engine_->Step(DT);
    bool saved = false;
    // The call also returns the texts that were drawn, so the checks cover what reached the
    // picture and not only what the labels hold. The file name carries the language, keeping the
    // two runs from overwriting each other.
    const std::string texts = testsupport::SaveShot(
        *platform_, *engine_, "lobby",
        std::string("chat-") + (GetParam() == Languages::English ? "en" : "vi"), &saved);
    EXPECT_TRUE(saved);
    EXPECT_NE(texts.find("<b>x</b> is not bold"), std::string::npos) << "drawn as typed";
    EXPECT_NE(texts.find("???"), std::string::npos);
    EXPECT_NE(texts.find("45/50"), std::string::npos);
}

// The name function replaces the numeric suffixes, so a failing run shows its language as "en" or
// "vi".
INSTANTIATE_TEST_SUITE_P(Languages, ChatPanelShot,
                         ::testing::Values(Languages::Vietnamese, Languages::English),
                         [](const auto& info) { return info.param == Languages::English ? "en" : "vi"; });

}  // namespace
}  // namespace lobby::test
