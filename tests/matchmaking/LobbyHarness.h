// Online clients of the card-game lobby on the real server: each is an engine of its own with the
// matchmaking overlay on a stand-in screen, its own connection, and its own copy of the run's static
// state (every client of a real room is a process of its own, so the harness swaps a client's
// state in while that client runs its frame and out afterwards).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../rooms/RoomsHarness.h"
#include "cardgame/online/NetworkLauncher.h"
#include "cardgame/online/RoomService.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/sdl/SdlPlatform.h"
#include "screens/lobby/LobbyScenes.h"
#include "shell/NotificationController.h"
#include "shell/NotificationScene.h"
#include "userdata/FireBaseManager.h"

namespace lobby::test {

using KBGM = KanjiBoardGameManager;
inline constexpr float DT = 1.0f / 30.0f;

struct LobbyClient {
    std::unique_ptr<RoomService> service;
    std::unique_ptr<engine::Engine> engine;
    std::string token;
    // This client's copy of the run's statics.
    bool isMatching = false, isOnGame = false, isConnecting = false, playAgain = false;
    float timer = 0;
    int openedLevel = -1, matchingLevel = -1;
    engine::Ref<NetworkLauncher> launcher;
    GameBoardMode mode = GameBoardMode::VSPlayers3;
    std::string avatar = "7", name;
    std::vector<std::string> toasts;
    bool recordToasts = true;  // false: the app's own toast overlay shows them (a drawn client)

    services::rooms::RoomClient& Room() { return service->Client(); }
    NetworkLauncher* Launcher() { return launcher.Get(); }
    std::string Screen() const {
        engine::Scene* s = engine->Scenes().GetSceneAt(0);
        return s ? s->Name() : "";
    }
    // The rows of the waiting list in order: "name" for a player, and whether it is a placeholder.
    struct Row {
        std::string name, picture;
        float alpha = 1;
    };
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        NetworkLauncher* l = Launcher();
        if (!l || !l->panelPlayerList)
            return rows;
        for (int i = 0; i < l->panelPlayerList->ChildCount(); ++i) {
            engine::Object* row = l->panelPlayerList->GetChild(i);
            if (row->IsDestroyed())
                continue;
            auto* text = row->GetChild(1)->GetComponent<engine::Text>();
            rows.push_back({text->text, row->GetChild(0)->Name(),
                            row->GetChild(0)->GetComponent<engine::Image>()->color.a});
        }
        return rows;
    }
};

class LobbyTest : public rooms::test::RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        engine::Files::SetShareDir(MIRELO_SHARE_DIR);
        GameManager::Reset();
    }
    void TearDown() override {
        clients_.clear();
        platform_.reset();
        NotificationController::ResetInstance();
        FireBaseManager::ShellToast = nullptr;
        RoomService::SetCurrent(nullptr);
        FireBaseManager::ShowToast = nullptr;
        NetworkLauncher::IsMatchingMultiPlay = NetworkLauncher::IsOnGame = NetworkLauncher::isConnecting =
            false;
        NetworkLauncher::MatchingTimer = 0;
        NetworkLauncher::matchingLevel = -1;
        GameManager::Reset();
        KBGM::GameMode = GameBoardMode::VSBotsNormal;
        RoomsTest::TearDown();
    }

    template <typename Fn>
    void As(LobbyClient& c, Fn fn) {
        NetworkLauncher::IsMatchingMultiPlay = c.isMatching;
        NetworkLauncher::IsOnGame = c.isOnGame;
        NetworkLauncher::isConnecting = c.isConnecting;
        NetworkLauncher::MatchingTimer = c.timer;
        NetworkLauncher::matchingLevel = c.matchingLevel;
        GameManager::NetworkLauncher_ = c.launcher;
        GameManager::OpenningRoomLevel = c.openedLevel;
        GameManager::IsPlayAgainMulti = c.playAgain;
        KBGM::GameMode = c.mode;
        FireBaseManager::UserOptions()[Options::Avatar] = c.avatar;
        FireBaseManager::UserOptions()[Options::UserName] = c.name;
        FireBaseManager::ShowToast = nullptr;
        if (c.recordToasts)
            FireBaseManager::ShowToast = [&c](const std::string& text) { c.toasts.push_back(text); };
        RoomService::SetCurrent(c.service.get());
        fn();
        c.isMatching = NetworkLauncher::IsMatchingMultiPlay;
        c.isOnGame = NetworkLauncher::IsOnGame;
        c.isConnecting = NetworkLauncher::isConnecting;
        c.timer = NetworkLauncher::MatchingTimer;
        c.matchingLevel = NetworkLauncher::matchingLevel;
        c.launcher = GameManager::NetworkLauncher_;
        c.openedLevel = GameManager::OpenningRoomLevel;
        c.playAgain = GameManager::IsPlayAgainMulti;
        c.mode = KBGM::GameMode;
        RoomService::SetCurrent(nullptr);
        FireBaseManager::ShowToast = nullptr;
    }

    // A client on the home screen with the overlay; its launcher connects and enters the lobby.
    enum class Drawn { No, Yes };
    LobbyClient& Open(const std::string& name, const std::string& avatar = "7", Drawn drawn = Drawn::No) {
        auto c = std::make_unique<LobbyClient>();
        c->name = name;
        c->avatar = avatar;
        c->token = GuestToken();
        const std::string token = c->token;
        c->service = std::make_unique<RoomService>(
            RoomService::Options{Where(), [token] { return token; }, [this] { return clock_.load(); }});
        c->engine = std::make_unique<engine::Engine>(engine::EngineSettings{});
        if (drawn == Drawn::Yes) {
            platform_ = std::make_unique<engine::SdlPlatform>(
                engine::PlatformOptions{540, 960, engine::DisplayMode::Headless, "lobby", {}});
            EXPECT_TRUE(platform_->Ok());
            c->engine->SetMeasurePainter(&platform_->GetPainter());
        }
        for (ScreenName screen : ScreenManager::ScreenList) {
            const int index = ScreenManager::BuildIndexOf(screen);
            if (screen == ScreenName::MatchingStatus)
                c->engine->Scenes().Register(index, "MatchingStatus", &BuildMatchingStatus);
            else if (screen == ScreenName::Notification && drawn == Drawn::Yes)
                c->engine->Scenes().Register(index, "Notification", &BuildNotificationScene);
            else
                c->engine->Scenes().Register(
                    index, std::string(ScreenManager::NameOf(screen)),
                    [](engine::Scene& scene) { scene.CreateRoot(scene.Name())->rect.Stretch(); });
        }
        c->recordToasts = drawn == Drawn::No;
        LobbyClient& ref = *c;
        clients_.push_back(std::move(c));
        As(ref, [&] {
            ref.engine->Scenes().LoadScene(ScreenManager::BuildIndexOf(ScreenName::WorldMap));
            for (ScreenName overlay : ScreenManager::Overlays)
                ref.engine->Scenes().LoadScene(ScreenManager::BuildIndexOf(overlay),
                                               engine::LoadSceneMode::Additive);
            ref.engine->Step(DT);
        });
        EXPECT_TRUE(Frames([&] { return ref.Room().IsConnected(); })) << name << " connected";
        return ref;
    }

    // One frame of every client.
    void Frame() {
        for (auto& c : clients_)
            As(*c, [&] { c->engine->Step(DT); });
    }
    // Frames until pred holds (bounded in real time: the answers come over sockets).
    bool Frames(const std::function<bool()>& pred,
                std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            Frame();
            if (pred())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::yield();
        }
    }
    // The user presses a level button of the mode screen.
    void PressLevel(LobbyClient& c, int level) {
        As(c, [&] {
            KBGM::GameMode = KBGM::MultiPlayerMode[static_cast<std::size_t>(level)];
            c.Launcher()->Connect();
        });
    }
    bool Waiting(LobbyClient& c, std::size_t players) {
        return Frames([&] { return c.isMatching && c.Room().ActivePlayers().size() == players; });
    }

    std::unique_ptr<engine::SdlPlatform> platform_;  // for the one client a test draws
    std::vector<std::unique_ptr<LobbyClient>> clients_;
};

}  // namespace lobby::test
