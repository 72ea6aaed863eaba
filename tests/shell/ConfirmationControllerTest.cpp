/*
 * Checks the confirmation dialog from the request to its answer. A request comes through
 * GameManager's event or through Ask, opens the dialog and sets its labels. Pressing a control
 * closes the dialog and raises 1 for confirm or 0 for cancel, which reaches the callback of the
 * pending request. The dialog holds one question at a time, so a new request answers the open one
 * with 0. Other tests cover requests that end unanswered, because the requester or the screen went
 * away or because there was no dialog to show them.
 */
#include "shell/ConfirmationController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/UI.h"

namespace {

using shelltest::ShellApp;

class ConfirmationDialog : public ::testing::Test {
protected:
    ConfirmationDialog() {
        // The language is static and may be left over from another test, while most of the
        // expected labels are the English ones.
        GameManager::GameLanguage = Languages::English;
        // The dialog comes with the screen switched to, since the app's first screen is loaded
        // without it. The pointer is good for this screen, and a test that switches again must
        // look the dialog up anew.
        app.Switch(ScreenName::KanjiList);
        dialog = app.One<ConfirmationController>();
    }
    engine::Object* Button(const char* name) const {
        return dialog->panelConfirmation->Find(std::string("Buttons/") + name);
    }
    // A tap through the hit test, as a user's finger.
    void Press(const char* name) {
        app.Step();
        // A failed ASSERT in a helper leaves the helper but not the test, so the checks after a
        // Press still run.
        ASSERT_EQ(app.engine.Tap(Button(name)), engine::TapResult::Delivered) << name;
        app.Step();
    }

    ShellApp app;
    ConfirmationController* dialog = nullptr;
};

// A null confirmLabel means that the confirm button is hidden and its text is not checked.
struct DialogCase {
    const char* name;
    int type;
    int price;
    bool confirmShown;
    const char* confirmLabel;
    const char* cancelLabel;
    const char* priceText;  // null: the price row is hidden
};

TEST_F(ConfirmationDialog, ShowsTheControlsLabelsAndPriceOfEachRequest) {
    ASSERT_NE(dialog, nullptr);
    // The rows run in this order on one dialog that is not closed in between, so each also checks
    // what the one before left behind. The price of -1 must hide the row that 5 has just shown,
    // and type 7 keeps "Agree" and "No" from the type 1 request before it.
    const DialogCase cases[] = {
        {"yes/no", 1, 0, true, "Agree", "No", nullptr},
        {"confirm/cancel", 2, 0, true, "Confirm", "Cancel", nullptr},
        {"close only", 3, 0, false, nullptr, "Close", nullptr},
        {"price", 1, 5, true, "Agree", "No", "5"},
        {"price below one", 1, -1, true, "Agree", "No", nullptr},
        {"unknown type keeps the labels", 7, 0, true, "Agree", "No", nullptr},
    };
    for (const DialogCase& c : cases) {
        GameManager::OnShowConfirmation().Raise(std::string("message ") + c.name, c.type, c.price);
        EXPECT_TRUE(dialog->panelBlock->ActiveSelf()) << c.name;
        EXPECT_TRUE(dialog->panelConfirmation->ActiveSelf()) << c.name;
        EXPECT_EQ(dialog->textMessage->text, std::string("message ") + c.name);
        EXPECT_EQ(dialog->buttonConfirm->ActiveSelf(), c.confirmShown) << c.name;
        if (c.confirmLabel) {
            EXPECT_EQ(dialog->textConfirm->text, c.confirmLabel) << c.name;
        }
        EXPECT_EQ(dialog->textCancel->text, c.cancelLabel) << c.name;
        EXPECT_EQ(dialog->panelPrice->ActiveSelf(), c.priceText != nullptr) << c.name;
        if (c.priceText) {
            EXPECT_EQ(dialog->textPrice->text, c.priceText) << c.name;
        }
    }
}

TEST_F(ConfirmationDialog, LabelsFollowTheCurrentLanguage) {
    GameManager::GameLanguage = Languages::Vietnamese;
    // The dialog was built while English was set, so the Vietnamese labels show that the texts are
    // chosen at each request and not once when the screen loads.
    GameManager::ShowConfirmation("?", 1);
    EXPECT_EQ(dialog->textConfirm->text, "Đồng ý");
    EXPECT_EQ(dialog->textCancel->text, "Không");
}

struct AnswerCase {
    const char* name;
    bool tutorialFinished;
    const char* control;
    std::vector<std::string> events;
};

TEST_F(ConfirmationDialog, AnswersWithTheControlsValueAfterTheTutorialStep) {
    const AnswerCase cases[] = {
        {"confirm", true, "ButtonConfirm", {"answer 1"}},
        {"cancel", true, "ButtonCancel", {"answer 0"}},
        {"confirm in the tutorial", false, "ButtonConfirm", {"step 6", "answer 1"}},
        {"cancel in the tutorial", false, "ButtonCancel", {"step 6", "answer 0"}},
    };
    for (const AnswerCase& c : cases) {
        // Set before Ask, because the flag decides whether the tutorial panel is shown when the
        // dialog opens.
        GameManager::IsFinishTutorial = c.tutorialFinished;
        // Both sources of events write into one list, so the comparison checks their order as
        // well: the tutorial step has to come before the answer. The subscription is declared
        // after the list and so ends before the list it writes to.
        std::vector<std::string> events;
        engine::Subscription step =
            GameManager::OnFinishedTutorialStep6().Subscribe([&] { events.push_back("step 6"); });
        ASSERT_TRUE(ConfirmationController::Ask(
            nullptr, c.name, 2, 0, [&](int v) { events.push_back("answer " + std::to_string(v)); }));
        EXPECT_EQ(dialog->panelTutorialStep6->ActiveSelf(), !c.tutorialFinished) << c.name;
        Press(c.control);
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_FALSE(dialog->panelConfirmation->ActiveSelf()) << c.name;
        EXPECT_FALSE(dialog->panelBlock->ActiveSelf()) << c.name;
        EXPECT_FALSE(dialog->panelTutorialStep6->ActiveSelf()) << c.name;
    }
}

TEST_F(ConfirmationDialog, TheCloseOnlyDialogAnswersZero) {
    // Starts at -1, so that a missing answer cannot pass for the expected 0.
    int answer = -1;
    ConfirmationController::Ask(nullptr, "info", 3, 0, [&](int v) { answer = v; });
    Press("ButtonCancel");
    EXPECT_EQ(answer, 0);
}

TEST_F(ConfirmationDialog, AReplacedRequestIsAnsweredZeroAndTheAnswerReachesOnlyTheNewOne) {
    // Lists and not single numbers, so that a second answer to the same request would show.
    std::vector<int> first, second;
    ConfirmationController::Ask(app.Requester(), "first", 1, 0, [&](int v) { first.push_back(v); });
    // Answers the first request with 0 inside this call, before anything is pressed. The later
    // confirmation must then reach the second one alone.
    ConfirmationController::Ask(app.Requester(), "second", 1, 5, [&](int v) { second.push_back(v); });
    EXPECT_EQ(first, std::vector<int>{0}) << "replaced: cancelled at once";
    EXPECT_EQ(dialog->textMessage->text, "second");
    Press("ButtonConfirm");
    EXPECT_EQ(first, std::vector<int>{0}) << "one answer per request";
    EXPECT_EQ(second, std::vector<int>{1});
    EXPECT_EQ(ConfirmationController::PendingRequestCount(), 0u);
}

// Only the dialog's own answer reaches a request: an answer raised elsewhere (another dialog's askers
// raise GameManager::FinishConfirmation themselves) is not taken for it.
TEST_F(ConfirmationDialog, AnAnswerRaisedOutsideTheDialogReachesNoRequest) {
    std::vector<int> answers;
    ConfirmationController::Ask(app.Requester(), "unlock?", 1, 5, [&](int v) { answers.push_back(v); });
    GameManager::FinishConfirmation(1);
    EXPECT_TRUE(answers.empty()) << "not this dialog's answer";
    // The request stays pending and the dialog can still be answered: the press below delivers 0,
    // not the 1 raised elsewhere.
    EXPECT_EQ(ConfirmationController::PendingRequestCount(), 1u);
    Press("ButtonCancel");
    EXPECT_EQ(answers, std::vector<int>{0});
}

TEST_F(ConfirmationDialog, AskersThatSubscribeThemselvesAlsoGetOnlyTheirOwnAnswer) {
    // The protocol of askers that use GameManager directly: raise, subscribe, unsubscribe at the
    // first answer.
    struct Asker {
        std::vector<int> answers;
        engine::Event<int>::Id id = 0;
        void Ask(const std::string& message) {
            // Raising comes before subscribing. The raise cancels the open request with a 0, and
            // an asker already subscribed would take that 0 for its own answer. Here the second
            // request gives the first asker its 0, the first unsubscribes, and the later 1 finds
            // the second alone.
            GameManager::ShowConfirmation(message, 1);
            id = GameManager::OnFinishConfirmation().Add([this](int v) {
                answers.push_back(v);
                // Removes the handler while the event is still calling it, so the event has to
                // allow its list to change during a raise.
                GameManager::OnFinishConfirmation().Remove(id);
            });
        }
    } first, second;
    first.Ask("first");
    second.Ask("second");
    Press("ButtonConfirm");
    EXPECT_EQ(first.answers, std::vector<int>{0});
    EXPECT_EQ(second.answers, std::vector<int>{1});
}

TEST_F(ConfirmationDialog, AnAnswerThatAsksTheNextQuestionKeepsTheDialogOpen) {
    int second = -1;
    ConfirmationController::Ask(nullptr, "first", 2, 0, [&](int v) {
        // This runs while the first press is being handled. If the dialog closed itself after the
        // callback returned, it would hide the second question that has just been opened.
        if (v == 1)
            ConfirmationController::Ask(nullptr, "second", 2, 0, [&](int w) { second = w; });
    });
    Press("ButtonConfirm");
    EXPECT_TRUE(dialog->panelConfirmation->ActiveSelf());
    EXPECT_EQ(dialog->textMessage->text, "second");
    Press("ButtonCancel");
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(dialog->panelConfirmation->ActiveSelf());
}

TEST_F(ConfirmationDialog, ARequesterDestroyedBeforeTheAnswerHearsNothing) {
    bool called = false;
    engine::Component* requester = app.Requester();
    // Passing a component ties the request to that component's life. The requests made with null
    // in other tests have no such tie.
    ConfirmationController::Ask(requester, "?", 1, 0, [&](int) { called = true; });
    engine::Destroy(requester);
    Press("ButtonConfirm");
    EXPECT_FALSE(called);
}

TEST_F(ConfirmationDialog, SwitchingScreensRemovesTheDialogsTheirSubscriptionsAndTheirRequests) {
    bool oldAnswered = false;
    // Made without a requester, so it is the end of the screen, and not of a component, that must
    // drop it.
    ConfirmationController::Ask(nullptr, "old screen", 1, 0, [&](int) { oldAnswered = true; });
    app.Switch(ScreenName::Settings);
    // The event is static and outlives the screen. A subscription left by the old dialog would be
    // counted here as a second one and would be called for a dialog that no longer exists.
    EXPECT_EQ(GameManager::OnShowConfirmation().Count(), 1u) << "only the new screen's dialog listens";
    EXPECT_EQ(ConfirmationController::PendingRequestCount(), 0u) << "the old screen's request is dropped";
    // The old pointer went with its screen, and Press uses this member, so it must be set before
    // the next press.
    dialog = app.One<ConfirmationController>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->panelConfirmation->ActiveSelf()) << "the new dialog starts closed";

    int newAnswer = -1;
    ConfirmationController::Ask(nullptr, "new screen", 1, 0, [&](int v) { newAnswer = v; });
    Press("ButtonConfirm");
    EXPECT_EQ(newAnswer, 1);
    EXPECT_FALSE(oldAnswered);
}

TEST_F(ConfirmationDialog, TheScreenUnderAnOpenDialogTakesNoTaps) {
    engine::Object* under = app.engine.Scenes().GetSceneAt(0)->GetRoot(0)->CreateChild("ScreenButton");
    under->rect.Place({0, 0}, {20, 20}, {200, 200});  // a corner, outside the dialog's card
    under->AddComponent<engine::Image>();
    int taps = 0;
    under->AddComponent<engine::Button>()->onClick.Add([&] { ++taps; });
    app.Step();
    GameManager::ShowConfirmation("?", 1);
    app.Step();
    // The button lies outside the card, so it must be the blocking panel behind the card that
    // takes this tap. The final count of 1 confirms that the blocked tap did not click.
    EXPECT_EQ(app.engine.Tap(under), engine::TapResult::Blocked);
    Press("ButtonCancel");
    EXPECT_EQ(app.engine.Tap(under), engine::TapResult::Delivered) << "free again once answered";
    EXPECT_EQ(taps, 1);
}

TEST(ConfirmationWithoutDialog, ARequestShowsNothingAndNoLaterAnswerReachesIt) {
    ShellApp app;  // the first screen, loaded without the overlays
    bool called = false;
    // False says that no dialog took the request. The caller has to act on it, because the
    // callback is not kept for a dialog that appears later.
    EXPECT_FALSE(ConfirmationController::Ask(nullptr, "?", 1, 0, [&](int) { called = true; }));
    app.Switch(ScreenName::WorldMap);
    auto* dialog = app.One<ConfirmationController>();
    ASSERT_NE(dialog, nullptr);
    GameManager::ShowConfirmation("another", 1);
    // Called directly in place of a press. It answers the request made just above, and the
    // callback from before the switch must stay silent.
    dialog->Confirm(1);
    EXPECT_FALSE(called);
}

}  // namespace
