// The daily tasks against the real server: what a report or a home-screen opening does to the step
// text, the status file, the dialog and the daily-tasks command, and what the server credits.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Helper.h"
#include "localization/LanguageManager.h"
#include "server/Store.h"
#include "services/Backend.h"
#include "tests/daily/DailyTestSupport.h"
#include "tests/support/ServerClock.h"
#include "userdata/DailyTasks.h"

namespace dailytest {
namespace {

// The arguments of one confirmation request, as the listener in SetUp received them.
struct Dialog {
    std::string message;
    int type = 0;
    int price = 0;
};

// One daily-tasks command from the server's log: the text that was sent and the server's answer to
// it.
struct CommandRow {
    std::string value;
    std::string result;
};

// Starts a backend with an embedded server for each test, signs in an anonymous user and connects
// the static FireBaseManager and GameManager state to it. Tests then call DailyTasks directly and
// compare four effects: the step text, the status file, the dialogs and the server's command log.
class DailyTasksTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = FreshDir("tasks");
        ResetRun(dir_ / "data");
        services::BackendOptions o;
        o.dataDir = dir_;
        o.post = loop_.Post();
        o.passwordCost = mirelo::PasswordHashCost::Minimum;
        o.serverClockMs = testsupport::ServerClock(TestDayAtNoon());
        o.readTimeout = std::chrono::seconds(5);
        std::string error;
        backend_ = services::Backend::Start(o, &error);
        ASSERT_TRUE(backend_) << error;
        // The game code reaches the services through these static pointers, which the backend
        // owns, so TearDown clears them before it destroys the backend.
        FireBaseManager::auth = &backend_->GetAuth();
        FireBaseManager::database = &backend_->GetDatabase();
        FireBaseManager::ShowToast = [](const std::string&) {};
        backend_->GetDatabase().SetPersistenceEnabled(true);

        std::optional<services::Result<services::User>> signedIn;
        backend_->GetAuth().SignInAnonymously(
            [&](services::Result<services::User> r) { signedIn = std::move(r); });
        ASSERT_TRUE(loop_.StepUntil([&] { return signedIn.has_value(); })) << "the sign-in completed";
        ASSERT_TRUE(signedIn->IsDone()) << signedIn->FailureText();
        // The user has to be set before the user folder is checked and before Init starts its
        // reads; the test body begins only when those reads are finished.
        FireBaseManager::SetUser(backend_->GetAuth().CurrentUser());
        ASSERT_TRUE(loop_.StepUntil([&] { return backend_->GetDatabase().IsConnected(); }));
        ASSERT_TRUE(GameStatus::CheckUserFolder());
        FireBaseManager::Init();
        ASSERT_TRUE(loop_.StepUntil([] { return FireBaseManager::IsFinishedInit; })) << "the start-up reads";

        // Records each request in place of showing it, so a test can count the dialogs and compare
        // their text.
        GameManager::OnShowConfirmation().Add([this](const std::string& message, int type, int price) {
            dialogs_.push_back({message, type, price});
        });
    }
    void TearDown() override {
        ResetRun(dir_ / "data");
        FireBaseManager::auth = nullptr;
        FireBaseManager::database = nullptr;
        backend_.reset();
        loop_.StepFrames(1);
        std::filesystem::remove_all(dir_);
    }

    static std::string Today() { return std::to_string(Helper::GetDateTimeStamp()); }

    // Waits until every write reached the server (a command is answered in the write's transaction).
    void Settle() {
        // Once no write is pending, any command sent so far is in the log with its answer, so
        // DailyCommands can also be used to show that none was sent.
        ASSERT_TRUE(loop_.StepUntil([&] { return backend_->GetDatabase().PendingWriteCount() == 0; }));
    }
    std::vector<CommandRow> DailyCommands() {
        // Opens the server's own database file through a second Store, and so sees what the server
        // recorded and not what the client believes it sent.
        mirelo::Store store(dir_ / "server" / "mirelo.sqlite");
        // Limited to the signed-in user and to the key d, and ordered by rowid, so the last row is
        // the newest command.
        auto st =
            store.Prepare("SELECT value, result FROM command_log WHERE uid=? AND key='d' ORDER BY rowid");
        st.Bind(1, FireBaseManager::user->uid);
        std::vector<CommandRow> rows;
        while (st.Step())
            rows.push_back({st.Text(0), st.Text(1)});
        return rows;
    }
    // The daily-task line of the saved status file, or nullopt when nothing was saved.
    static std::optional<std::string> SavedStep() {
        const auto text = GameStatus::ReadText(GameStatus::STATUS_FILE);
        if (!text)
            return std::nullopt;
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Splits at each newline; the text after the last one is added below. "a\nb" gives two
        // lines, and "a\n" gives two as well, the second of them empty.
        for (std::size_t nl; (nl = text->find('\n', start)) != std::string::npos; start = nl + 1)
            lines.push_back(text->substr(start, nl - start));
        lines.push_back(text->substr(start));
        // The step text is the seventh line, index 6. A shorter file gives nullopt, just like a
        // missing one.
        return lines.size() > 6 ? std::optional<std::string>(lines[6]) : std::nullopt;
    }

    Loop loop_{TestDayAtNoon()};
    std::filesystem::path dir_;
    std::unique_ptr<services::Backend> backend_;
    std::vector<Dialog> dialogs_;
};

// The two entry points under test: Report calls UpdateDailyStep with a position and a key,
// OpenHome calls CheckDailySteps and ignores both.
enum class Act { Report, OpenHome };
enum class Shown { Nothing, OneTask, AllDone };

// "T" in a step stands for today's date stamp; other dates are taken as written.
struct StepCase {
    // before and after are step texts made of a date stamp, a dash and one flag per task. position
    // picks the flag to set, counted from 0, and key names the task in the dialog. saved, shown
    // and commandSent are the side effects expected.
    const char* name;
    const char* before;
    Act act;
    int position;
    const char* key;
    const char* after;
    bool saved;
    Shown shown;
    bool commandSent;
};

// Replaces only a leading T: with the stamp 20200102, "T-10000" becomes "20200102-10000", while
// "20200101-11111", "garbage" and an empty text come back unchanged.
std::string WithToday(std::string text, const std::string& today) {
    if (!text.empty() && text[0] == 'T')
        text.replace(0, 1, today);
    return text;
}

// FourthReport sets flag 1, turning 10110 into 11110: one task is announced and no command goes
// out. FifthReportFinishesTheDay sets flag 2, turning 11011 into 11111, which brings the closing
// dialog and the command. FlagsTooShort asks for flag 4 where only 0 to 3 exist, so nothing
// changes. A report keeps the date it finds, even an old one; only opening the home screen starts
// a new day, and that isn't saved to the file.
const StepCase STEP_CASES[] = {
    {"FirstReportOfTheDay", "T-00000", Act::Report, 0, "readnews", "T-10000", true, Shown::OneTask, false},
    {"FourthReport", "T-10110", Act::Report, 1, "watchvideo", "T-11110", true, Shown::OneTask, false},
    {"FifthReportFinishesTheDay", "T-11011", Act::Report, 2, "playkbg", "T-11111", true, Shown::AllDone,
     true},
    {"TaskAlreadyDone", "T-00100", Act::Report, 2, "playkbg", "T-00100", false, Shown::Nothing, false},
    {"EmptyStep", "", Act::Report, 0, "readnews", "", false, Shown::Nothing, false},
    {"FlagsTooShort", "T-0000", Act::Report, 4, "playfcg", "T-0000", false, Shown::Nothing, false},
    {"NoFlagPart", "T", Act::Report, 0, "readnews", "T", false, Shown::Nothing, false},
    {"NegativePosition", "T-00000", Act::Report, -1, "readnews", "T-00000", false, Shown::Nothing, false},
    {"ReportAfterMidnightMarksYesterday", "20200101-00000", Act::Report, 3, "playkmg", "20200101-00010", true,
     Shown::OneTask, false},
    {"OldDateRollsOver", "20200101-11111", Act::OpenHome, 0, "", "T-00000", false, Shown::Nothing, false},
    {"MalformedStepRollsOver", "garbage", Act::OpenHome, 0, "", "T-00000", false, Shown::Nothing, false},
    {"EmptyStepStartsToday", "", Act::OpenHome, 0, "", "T-00000", false, Shown::Nothing, false},
    {"TodayInProgressStays", "T-01000", Act::OpenHome, 0, "", "T-01000", false, Shown::Nothing, false},
    {"TodayFinishedResendsCommand", "T-11111", Act::OpenHome, 0, "", "T-11111", false, Shown::Nothing, true},
};

// All rows share one fixture and one server, so each begins by undoing what the row before it left
// behind. A failed ASSERT ends the whole table, while a failed EXPECT lets the next rows run.
TEST_F(DailyTasksTest, StepTable) {
    const std::string today = Today();
    const std::string taskDone = LanguageManager::GetText("worldmap.dailytasks.notification.complete");
    const std::string allDone = LanguageManager::GetText("worldmap.dailytasks.notification.completeall");
    for (const StepCase& c : STEP_CASES) {
        SCOPED_TRACE(c.name);
        // Without this, a file saved by an earlier row would make a row that saves nothing look as
        // if it had.
        std::filesystem::remove(std::filesystem::path(GameStatus::curPath_ext) / GameStatus::STATUS_FILE);
        dialogs_.clear();
        // The server's log can't be emptied between rows, so each row is judged by how many
        // commands it adds.
        const std::size_t commandsBefore = DailyCommands().size();
        GameManager::DailyTasksStep = WithToday(c.before, today);

        if (c.act == Act::Report)
            DailyTasks::UpdateDailyStep(c.position, c.key);
        else
            DailyTasks::CheckDailySteps();
        // Has to come before the log is read, or a command still on its way would be missed here
        // and counted in the next row.
        Settle();

        const std::string after = WithToday(c.after, today);
        EXPECT_EQ(GameManager::DailyTasksStep, after);
        if (c.saved) {
            EXPECT_EQ(SavedStep(), after) << "the report saved the status file";
        } else {
            EXPECT_EQ(SavedStep(), std::nullopt) << "nothing was saved";
        }

        switch (c.shown) {
            case Shown::Nothing:
                EXPECT_TRUE(dialogs_.empty()) << "no dialog";
                break;
            case Shown::OneTask: {
                ASSERT_EQ(dialogs_.size(), 1u);
                const std::string taskName =
                    LanguageManager::GetText(std::string("worldmap.dailytasks.") + c.key);
                // A text equal to its own key would mean that no translation was found, and the
                // message check below would then pass with the bare key in it.
                EXPECT_NE(taskName, std::string("worldmap.dailytasks.") + c.key) << "the task has a text";
                EXPECT_EQ(dialogs_[0].message, taskDone + "\n<color=#FFAE00>" + taskName + "</color>");
                EXPECT_EQ(dialogs_[0].type, 3) << "a single close button";
                EXPECT_EQ(dialogs_[0].price, 0);
                break;
            }
            case Shown::AllDone:
                ASSERT_EQ(dialogs_.size(), 1u);
                EXPECT_EQ(dialogs_[0].message, allDone);
                EXPECT_NE(allDone.find("10"), std::string::npos) << "the dialog announces the bonus";
                EXPECT_EQ(dialogs_[0].type, 3);
                break;
        }

        const std::vector<CommandRow> commands = DailyCommands();
        // An ASSERT because back() below needs at least one row. Only the sent value is compared:
        // two rows of the table finish the same day, and whether the server credits a repeat is
        // left to the next test.
        ASSERT_EQ(commands.size(), commandsBefore + (c.commandSent ? 1 : 0)) << "daily-tasks commands sent";
        if (c.commandSent) {
            EXPECT_EQ(commands.back().value, after) << "the whole step text goes to d";
        }
    }
}

TEST_F(DailyTasksTest, FinishedDayIsCreditedOnceThroughTheGoldListener) {
    const std::string today = Today();
    // Four tasks are done already, so the single report below completes the day as 11111 and sends
    // the first command.
    GameManager::DailyTasksStep = today + "-01111";
    DailyTasks::UpdateDailyStep(0, "readnews");
    // The client doesn't add the bonus in this test; it waits for the server's credit to come back
    // as a change of the gold value.
    ASSERT_TRUE(loop_.StepUntil([] { return GameManager::GoldValue() == GameManager::DAILY_TASK_BONUS; }))
        << "the bonus arrived through the gold listener, gold " << GameManager::GoldValue();

    // Every later opening of the home screen that day sends the command again.
    DailyTasks::CheckDailySteps();
    DailyTasks::CheckDailySteps();
    Settle();
    const std::vector<CommandRow> commands = DailyCommands();
    // One command from the report and one from each of the two openings. The fixture starts with a
    // fresh server folder, so no older rows are counted.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].result, "ok");
    EXPECT_NE(commands[1].result, "ok") << "a repeated day is not credited";
    EXPECT_NE(commands[2].result, "ok");
    // Gives a late gold update the chance to arrive, so that the unchanged total below means
    // something.
    loop_.StepFrames(2);
    EXPECT_EQ(GameManager::GoldValue(), GameManager::DAILY_TASK_BONUS);
    EXPECT_EQ(GameManager::DailyTasksStep, today + "-11111");
}

}  // namespace
}  // namespace dailytest
