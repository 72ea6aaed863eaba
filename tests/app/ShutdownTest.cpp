// The program as a user runs it, against a server that accepts connections and never answers: however
// the user ends it (the script's quit, SIGTERM, SIGINT) it is gone within 2 s with status 0, and what it
// had queued stays in its data folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "tests/support/StallingRelay.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path FreshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() /
                         ("mirelo-shutdown-" + name + "-" + std::to_string(std::random_device{}()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct Ending {
    const char* name;
    const char* scriptTail;  // after the guest sign-in was started
    int signal;              // sent once the program is in the hanging call; 0: none
};

class ProgramShutdown : public ::testing::TestWithParam<Ending> {};

// Waits for the child up to `limit`; -1 when it is still running (then it is killed).
int WaitExit(pid_t child, std::chrono::milliseconds limit) {
    const auto start = Clock::now();
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (Clock::now() - start > limit) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST_P(ProgramShutdown, EndsWithinTwoSecondsWhileTheServerHangs) {
    const Ending ending = GetParam();
    testsupport::StallingRelay frozen(0);
    const fs::path dir = FreshDir(ending.name);
    const fs::path script = dir / "run.script";
    std::ofstream(script) << "frames 5\n"
                             "tap FirstScreen/PanelLanguage/ButtonEnglish\n"
                             "tap FirstScreen/PanelChoose/ButtonGuest\n"
                             "frames 1\n"
                          << ending.scriptTail;
    const std::string bin = MIRELO_APP_BIN, data = (dir / "data").string(), url = frozen.Url();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(bin.c_str(), bin.c_str(), "--headless", "--data-dir", data.c_str(), "--server", url.c_str(),
                "--script", script.c_str(), nullptr);
        ::_exit(127);
    }
    // The sign-in request reaching the frozen server is the hanging call; a program that quits by
    // itself may be gone before the relay has counted it.
    int status = -1;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (frozen.Accepted() == 0 && Clock::now() < deadline) {
        int raw = 0;
        if (::waitpid(child, &raw, WNOHANG) == child) {
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (status == -1) {
        ASSERT_GT(frozen.Accepted(), 0) << "the program called the server";
        if (ending.signal != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));  // well inside the call
            ::kill(child, ending.signal);
        }
        // The quit comes one frame after the call started: all of the time is the ending.
        status = WaitExit(child, std::chrono::seconds(2));
    } else {
        ASSERT_EQ(ending.signal, 0) << "the program ended before it was signalled";
    }
    ASSERT_NE(status, -1) << ending.name << ": the program did not end within 2 s";
    EXPECT_EQ(status, 0) << ending.name;
    EXPECT_TRUE(fs::exists(dir / "data" / "services")) << "the data folder stays";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Endings, ProgramShutdown,
                         ::testing::Values(Ending{"quit", "frames 1\nquit\n", 0},
                                           Ending{"sigterm", "seconds 600\n", SIGTERM},
                                           Ending{"sigint", "seconds 600\n", SIGINT}),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
