// The settings screen in the headless app, after the start-up road against the embedded server:
// the reminder hour, the language, the study pack with its level, and pictures of the settings
// and about screens in both languages.

#include <gtest/gtest.h>

#include <string>

#include "content/DataBaseManager.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/settings/SettingsController.h"
#include "shell/HelpController.h"
#include "shell/NotificationController.h"
#include "shell/TopPanelController.h"
#include "shell/kit/Kit.h"
#include "tests/e2e/StartupHarness.h"
#include "userdata/FireBaseManager.h"

namespace {

using e2e::RunOptions;
using e2e::StartupApp;

// An empty component whose one use is to carry the screen switch, since a task is started on a
// component.
class Host : public engine::Component {};

// The prefix covers only what lies in the scrolled page. Popups outside it, such as
// PanelProgressLevelPopup, need their full path. CONFIRM is a whole script line and goes to Line()
// as it stands.
constexpr const char* SCREEN = "Settings/Scroll/Content/";
constexpr const char* CONFIRM = "tap Confirmation/PanelConfirmation/Buttons/ButtonConfirm";

// A new guest at N5 on the home hub, tutorial skipped.
struct SettingsRun {
    // The app is built from finished options, so the lambda sets the picture size before the
    // member is constructed.
    explicit SettingsRun(const std::string& name, int width = 540, int height = 960)
        : run([&] {
              RunOptions options(e2e::FreshFolder(name));
              options.width = width;
              options.height = height;
              return options;
          }()) {
        // The scripts run in this order because each goes on from the screen the one before it
        // reached. A constructor cannot use ASSERT, so a failed step is reported and the rest
        // still runs.
        EXPECT_TRUE(run.RunScript("first_screen.script"));
        EXPECT_TRUE(run.RunScript("guest_to_level.script"));
        EXPECT_TRUE(run.RunScript("level_and_form.script"));
        EXPECT_TRUE(run.Flush());
        EXPECT_TRUE(run.Line("wait-visible WorldMap/PanelTutorial1"));
        EXPECT_TRUE(run.Line("tap WorldMap/PanelTutorial1/Card/Buttons/ButtonSkip"));
    }

    // Starts the switch as a task on the current root, then steps the app until the first root
    // bears the screen's name and a top panel exists. The result can be null, and pointers from an
    // earlier Open() must be replaced by it.
    SettingsController* Open(ScreenName screen = ScreenName::Settings) {
        SettingsController* old = run.Find<SettingsController>();
        engine::Object* root = run.app->Scenes().GetSceneAt(0)->GetRoot(0);
        root->AddComponent<Host>()->StartTask(ScreenManager::SwitchToScreen(screen, true));
        const std::string name(ScreenManager::NameOf(screen));
        EXPECT_TRUE(run.StepUntil([&] {
            // The root is looked up again at every step because the switch replaces it, and a step
            // without a root counts as not ready.
            engine::Object* shown = run.app->Scenes().GetSceneAt(0)->GetRoot(0);
            return shown && shown->Name() == name && run.Find<TopPanelController>();
        })) << run.log.str();
        EXPECT_TRUE(run.Line("frames 3"));
        SettingsController* now = run.Find<SettingsController>();
        // Going from Settings to Settings keeps the root's name, so a different controller is the
        // proof that the screen was really rebuilt.
        if (screen == ScreenName::Settings) {
            EXPECT_NE(now, old);
        }
        return now;
    }

    // The path is relative to the page: "LineReminder/ToggleNotification" becomes "tap
    // Settings/Scroll/Content/LineReminder/ToggleNotification".
    bool Tap(const std::string& path) { return run.Line("tap " + std::string(SCREEN) + path); }
    // Scrolls the page to its foot (the pack and level sections).
    void ScrollToFoot() {
        // The page is searched from the current root, not through SCREEN, so this also works on
        // the About screen.
        engine::Object* page = run.app->Scenes().GetSceneAt(0)->GetRoot(0)->Find("Scroll/Content");
        ASSERT_NE(kit::ScrollOf(page), nullptr);
        kit::ScrollOf(page)->SetVerticalNormalizedPosition(0);
        EXPECT_TRUE(run.Line("frames 2"));
    }
    // Gives an empty string when there is no toast controller or its panel is hidden, so text left
    // in a hidden panel is not taken for a new toast.
    std::string Toast() {
        NotificationController* toast = NotificationController::Instance();
        return toast && toast->text && toast->panelWrapper && toast->panelWrapper->ActiveInHierarchy()
                   ? toast->text->text
                   : std::string();
    }
    // Picks an entry of an open hour list.
    bool PickHour(int index) {
        // The tap opens the list, so callers need not. The index is a position and not an hour: 0
        // picks 6 and 3 picks 9.
        if (!run.Line("tap " + std::string(SCREEN) + "LineReminder/DropdownNotification"))
            return false;
        // The list's names hold spaces, which script lines cannot: tapped directly.
        engine::Object* list = run.app->Scenes().Find("Dropdown List");
        engine::Object* item = list ? list->Find("List/Item " + std::to_string(index)) : nullptr;
        const bool picked =
            item && run.app->Tap(item) == engine::TapResult::Delivered && run.Line("frames 2");
        // Reports the last 600 characters of the log, or all of it when it is shorter, because a
        // longer start position would make substr throw.
        if (!picked)
            ADD_FAILURE() << run.log.str().substr(run.log.str().size() > 600 ? run.log.str().size() - 600
                                                                             : 0);
        return picked;
    }

    StartupApp run;
};

TEST(SettingsScreen, TheReminderHourListStartsAtSixAndStoresTheChosenHour) {
    SettingsRun s("reminder");
    // "-1" stands for no reminder. It is stored before the screen opens so that the controls start
    // from it.
    FireBaseManager::UpdateOption(Options::NotificationTime, "-1", true);
    SettingsController* c = s.Open();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->START_TIME, 6);
    EXPECT_FALSE(c->toggleNotification->IsOn());
    EXPECT_FALSE(c->dropdownNotification->interactable) << "reminder off: the list is disabled";
    // Positions count from START_TIME, so hour 9 sits at 9 - 6 = 3.
    EXPECT_EQ(c->dropdownNotification->Value(), 3) << "and shows the default hour 9";

    ASSERT_TRUE(s.Tap("LineReminder/ToggleNotification"));
    EXPECT_TRUE(c->dropdownNotification->interactable);
    EXPECT_EQ(FireBaseManager::GetOption(Options::NotificationTime), "9")
        << "turning on stores the hour shown";

    // The stored hour is already 9, so picking 6 first makes the second pick a real change.
    ASSERT_TRUE(s.PickHour(0));
    EXPECT_EQ(FireBaseManager::GetOption(Options::NotificationTime), "6");
    ASSERT_TRUE(s.PickHour(3));
    EXPECT_EQ(FireBaseManager::GetOption(Options::NotificationTime), "9")
        << "the fourth entry of a list from 6";
    c = s.Open();
    EXPECT_EQ(c->dropdownNotification->Value(), 3) << "showing the screen again selects that entry";
    EXPECT_TRUE(c->toggleNotification->IsOn());

    // Turning the reminder off overwrites the hour with "-1"; the 9 chosen before is not kept in
    // this option.
    ASSERT_TRUE(s.Tap("LineReminder/ToggleNotification"));
    EXPECT_EQ(FireBaseManager::GetOption(Options::NotificationTime), "-1");
    EXPECT_FALSE(c->dropdownNotification->interactable);
}

// The function is static and works on plain values, so this test needs no running app.
TEST(SettingsScreen, AStoredHourOutsideTheListShowsTheDefaultHour) {
    struct Case {
        const char* stored;
        int position;
        const char* why;
    };
    // With first hour 6 and 18 entries the list runs from 6 to 23. "23" gives 23 - 6 = 17, while
    // "24" would give 18, one past the end, and falls back to 9 - 6 = 3.
    const Case cases[] = {
        {"9", 3, "an hour of the list"},  {"23", 17, "the last entry"},
        {"6", 0, "the first entry"},      {"3", 3, "before the list: the default hour"},
        {"24", 3, "after the list"},      {"", 3, "empty"},
        {"9am", 3, "not a whole number"}, {"-1", 3, "no reminder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsController::NotificationPosition(c.stored, 6, 18), c.position) << c.why;
    // Five entries from 10 end at 14, and the default would land at 9 - 10 = -1, so position 0 is
    // used.
    EXPECT_EQ(SettingsController::NotificationPosition("x", 10, 5), 0) << "a list without 9: its first entry";
}

TEST(SettingsScreen, TheLanguageButtonsMarkTheStoredLanguageAndAChangeToastsInTheNewLanguage) {
    SettingsRun s("language");
    FireBaseManager::SetOptionValue(Options::Language, "");
    SettingsController* c = s.Open();
    ASSERT_NE(c, nullptr);
    // The controller is looked up at each call, and the mark is read from the colour of the
    // button's text: Primary when marked, White when not.
    auto colour = [&](const std::string& button) {
        return s.run.Find<SettingsController>()
            ->panelLanguage->Find(button + "/Text")
            ->GetComponent<engine::Text>()
            ->color;
    };
    EXPECT_EQ(colour("ButtonVietnamese"), ColorManager::White) << "no language chosen: no mark";
    EXPECT_EQ(colour("ButtonEnglish"), ColorManager::White);

    // Starting from English makes the switch to Vietnamese a visible change, both in GameLanguage
    // and in the toast.
    GameManager::GameLanguage = Languages::English;
    ASSERT_TRUE(s.Tap("PanelLanguage/ButtonVietnamese"));
    EXPECT_EQ(FireBaseManager::GetOption(Options::Language), "vi");
    EXPECT_EQ(GameManager::GameLanguage, Languages::Vietnamese);
    EXPECT_EQ(colour("ButtonVietnamese"), ColorManager::Primary);
    EXPECT_EQ(colour("ButtonEnglish"), ColorManager::White);
    // The sentence is written out in full, so a toast with the right key in the wrong language
    // fails.
    EXPECT_EQ(s.Toast(), "Thay đổi thành công. Bạn cần chuyển màn hình hoặc khởi động lại game.")
        << "the toast speaks the new language";

    ASSERT_TRUE(s.Tap("PanelLanguage/ButtonEnglish"));
    EXPECT_EQ(FireBaseManager::GetOption(Options::Language), "en");
    EXPECT_EQ(s.Toast(), "Successfully Changed. You need to change screen or restart the game.");
    EXPECT_EQ(colour("ButtonEnglish"), ColorManager::Primary);
}

TEST(SettingsScreen, APackChoiceAsksForItsLevelWhichRebuildsThePlanAndUnsettingHidesTheLevels) {
    SettingsRun s("pack");
    // "0" means that no pack is chosen, which is why the unset button is disabled and the level
    // section hidden below.
    FireBaseManager::UpdateOption(Options::CurrentProgress, "0", true);
    SettingsController* c = s.Open();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->buttonUnsetProgress->interactable);
    EXPECT_FALSE(c->panelProgressLevel->ActiveSelf());

    s.ScrollToFoot();
    ASSERT_TRUE(s.Tap("PanelProgress/ButtonProgress_k")) << s.run.log.str();
    ASSERT_TRUE(s.run.Line("wait-visible Confirmation/PanelConfirmation")) << s.run.log.str();
    ASSERT_TRUE(s.run.Line(CONFIRM));
    EXPECT_EQ(FireBaseManager::GetOption(Options::CurrentProgress), "k");
    EXPECT_TRUE(c->panelProgressLevelPopup->ActiveSelf()) << "the level question follows";
    EXPECT_TRUE(c->panelProgressLevel->ActiveSelf());
    EXPECT_TRUE(c->buttonUnsetProgress->interactable);
    // Entry 1 of the list is the button of pack "k"; entry 0 is checked too, so that a mark on
    // every button would fail.
    EXPECT_TRUE(c->progressButtonList[1]->GetObject()->Find("Mark")->ActiveSelf());
    EXPECT_FALSE(c->progressButtonList[0]->GetObject()->Find("Mark")->ActiveSelf());

    // Set to true by hand, so that finding it false below shows that the level choice reset it.
    GameManager::IsClosedProgressPanel = true;
    // The popup lies outside the scrolled page, so the full path is given here in place of Tap().
    ASSERT_TRUE(s.run.Line("tap Settings/PanelProgressLevelPopup/Card/Levels/ButtonLevel4"));
    EXPECT_FALSE(s.run.Visible("Confirmation/PanelConfirmation")) << "no second question";
    EXPECT_EQ(FireBaseManager::GetOption(Options::CurrentProgressGrade), "4");
    EXPECT_TRUE(DataBaseManager::IsSetProgress) << "the plan is rebuilt";
    EXPECT_FALSE(GameManager::IsClosedProgressPanel) << "the hub shows its plan again";
    EXPECT_FALSE(c->panelProgressLevelPopup->ActiveSelf());
    // N5 first: the second level button is N4.
    EXPECT_FLOAT_EQ(
        c->progressLevelButtonList[1]->GetObject()->Find("Mark")->GetComponent<engine::Image>()->color.a, 1);
    // Pack marks are switched on and off, but level marks are told apart by alpha: 1 for the
    // chosen N4 and 0.25 for N5.
    EXPECT_FLOAT_EQ(
        c->progressLevelButtonList[0]->GetObject()->Find("Mark")->GetComponent<engine::Image>()->color.a,
        0.25f);

    ASSERT_TRUE(s.Tap("ButtonUnsetProgress"));
    ASSERT_TRUE(s.run.Line("wait-visible Confirmation/PanelConfirmation"));
    ASSERT_TRUE(s.run.Line(CONFIRM));
    // Unsetting clears the pack and its level together, so no grade stays behind without a pack.
    EXPECT_EQ(FireBaseManager::GetOption(Options::CurrentProgress), "0");
    EXPECT_EQ(FireBaseManager::GetOption(Options::CurrentProgressGrade), "0");
    EXPECT_FALSE(c->buttonUnsetProgress->interactable);
    EXPECT_FALSE(c->panelProgressLevel->ActiveSelf());
    EXPECT_EQ(s.Toast(), LanguageManager::GetText("setting.notification.doneunsetprogress"));
}

TEST(SettingsScreen, AddingALevelAsksFirstAndToastsWhateverTheUnlockCouldDo) {
    SettingsRun s("level");
    ASSERT_NE(s.Open(), nullptr);
    s.ScrollToFoot();
    // Taken before any tap, so the count after the confirmed round can show that no kanji was
    // added.
    const std::size_t held = DataBaseManager::UserData_KanjiList.size();
    ASSERT_TRUE(s.Tap("PanelLevel/ButtonLevel4"));
    ASSERT_TRUE(s.run.Line("wait-visible Confirmation/PanelConfirmation"));
    ASSERT_TRUE(s.run.Line("tap Confirmation/PanelConfirmation/Buttons/ButtonCancel"));
    EXPECT_EQ(s.Toast(), "") << "cancelled: nothing happens";
    // The cancelled round left no toast, so the one read at the end can come only from this
    // confirmed round.
    ASSERT_TRUE(s.Tap("PanelLevel/ButtonLevel4"));
    ASSERT_TRUE(s.run.Line("wait-visible Confirmation/PanelConfirmation"));
    ASSERT_TRUE(s.run.Line(CONFIRM));
    // Every free slot is taken and there is no gold: nothing is unlocked, the toast shows anyway.
    EXPECT_EQ(DataBaseManager::UserData_KanjiList.size(), held);
    EXPECT_EQ(s.Toast(), LanguageManager::GetText("setting.notification.donechangelevel"));
}

TEST(SettingsScreen, TheHintToggleStoresOneOrZero) {
    SettingsRun s("hint");
    FireBaseManager::UpdateOption(Options::IsTurnedOnWorldHint, "1", true);
    SettingsController* c = s.Open();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->toggleWorldHint->IsOn());
    // Two taps cover both directions, from "1" to "0" and back, and leave the option as it began.
    ASSERT_TRUE(s.Tap("LineWorldHint/ToggleWorldHint"));
    EXPECT_EQ(FireBaseManager::GetOption(Options::IsTurnedOnWorldHint), "0");
    ASSERT_TRUE(s.Tap("LineWorldHint/ToggleWorldHint"));
    EXPECT_EQ(FireBaseManager::GetOption(Options::IsTurnedOnWorldHint), "1");
}

// Pictures at the full portrait size, in both languages, for a look.
TEST(SettingsScreen, PicturesOfTheSettingsHelpAndAboutScreensInBothLanguages) {
    SettingsRun s("pictures", 1080, 1920);
    // With a pack and a level stored, the pictures also show the level section and the marks.
    FireBaseManager::UpdateOption(Options::CurrentProgress, "k", true);
    FireBaseManager::UpdateOption(Options::CurrentProgressGrade, "5", true);
    for (const char* locale : {"vi", "en"}) {
        const std::string lang = locale;
        // The running language decides the texts and the stored option decides which button is
        // marked, so both are set. This comes before Open() because texts already on screen need a
        // screen change to follow.
        GameManager::GameLanguage = GameManager::GetLanguage(lang);
        FireBaseManager::SetOptionValue(Options::Language, lang);
        ASSERT_NE(s.Open(), nullptr);
        EXPECT_TRUE(s.run.Line("screenshot $OUT/settings-" + lang + ".png"));
        EXPECT_TRUE(s.Tap("LineReminder/DropdownNotification"));
        EXPECT_TRUE(s.run.Line("screenshot $OUT/settings-hours-" + lang + ".png"));
        // The open hour list is closed first, or it could cover the page in the next picture.
        s.run.Find<SettingsController>()->dropdownNotification->Hide();
        s.ScrollToFoot();
        EXPECT_TRUE(s.run.Line("screenshot $OUT/settings-bottom-" + lang + ".png"));
        // Shown directly and not through a pack choice, so no question appears and the stored
        // options stay as they are.
        s.run.Find<SettingsController>()->panelProgressLevelPopup->SetActive(true);
        EXPECT_TRUE(s.run.Line("frames 2"));
        EXPECT_TRUE(s.run.Line("screenshot $OUT/settings-levelpopup-" + lang + ".png"));
        s.run.Find<SettingsController>()->panelProgressLevelPopup->SetActive(false);
        // The help button is at the foot of the scrolled page.
        ASSERT_NE(s.run.Find<HelpController>(), nullptr);
        s.run.Find<HelpController>()->ShowHelp();
        EXPECT_TRUE(s.run.Line("frames 2"));
        EXPECT_TRUE(s.run.Line("screenshot $OUT/settings-help-" + lang + ".png"));
        // The returned controller is not needed on this screen. The next round of the loop opens
        // Settings again from here.
        s.Open(ScreenName::About);
        EXPECT_TRUE(s.run.Line("screenshot $OUT/about-" + lang + ".png"));
        s.ScrollToFoot();
        EXPECT_TRUE(s.run.Line("screenshot $OUT/about-links-" + lang + ".png"));
    }
}

}  // namespace
