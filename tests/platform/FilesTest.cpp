/*
 * Checks the file helpers on real folders: atomic writes, joining untrusted names to a base, and
 * the choice of the data folder, and also the battery reading in Device. A TempDir gives the tests
 * that touch the disk a folder of their own. Two tests change state of the whole process, namely
 * the data folder and the environment variables, and put it back at the end. Battery readings come
 * from a small imitation of the kernel's power supply tree, built with WriteText.
 */
#include "engine/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/Device.h"
#include "tests/platform/TempDir.h"

namespace engine {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// Creates the parent folders first, because opening a stream does not. The stream is a temporary,
// so it is flushed and closed before the function returns and the text can be read straight away.
void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaries) {
    TempDir dir;
    const fs::path target = dir / "nested/deeper/state.json";
    ASSERT_TRUE(Files::WriteAtomic(target, "first")) << "missing parent folders are created";
    ASSERT_TRUE(Files::WriteAtomic(target, "second, longer"));
    EXPECT_EQ(Files::ReadAll(target), "second, longer");
    int entries = 0;
    for (const auto& e : fs::directory_iterator(target.parent_path()))
        entries += e.exists();
    // Exactly the target itself: the two writes must have replaced one file and tidied up after
    // themselves.
    EXPECT_EQ(entries, 1) << "a temporary file was left beside the target";

    // The explicit length of 4 is needed, as the constructor would otherwise stop at the NUL after
    // the first letter. The last byte, 0xff, is not valid in UTF-8, so handling the content as
    // text would show up here.
    const std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(Files::WriteAtomic(target, binary));
    EXPECT_EQ(Files::ReadAll(target), binary) << "bytes are written as they are";
}

TEST(Files, FailedWriteKeepsTheOldFileAndSaysWhy) {
    TempDir dir;
    const fs::path target = dir / "keep.txt";
    ASSERT_TRUE(Files::WriteAtomic(target, "precious"));
    // A folder where the file should go cannot be replaced by a rename.
    const fs::path blocked = dir / "blocked";
    fs::create_directories(blocked / "inside");
    std::string error;
    // The error pointer is optional, as the calls without it show; when given, it must be filled
    // on failure.
    EXPECT_FALSE(Files::WriteAtomic(blocked, "x", &error));
    EXPECT_FALSE(error.empty());
    // The folder that was in the way must survive with its content.
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    // A parent that is a file cannot hold the new file.
    EXPECT_FALSE(Files::WriteAtomic(target / "child", "x", &error));
    EXPECT_EQ(Files::ReadAll(target), "precious");
    // A missing file reads as nullopt, which callers can tell from an empty string.
    EXPECT_EQ(Files::ReadAll(dir / "absent.txt"), std::nullopt);
}

TEST(Files, SafeJoinStaysInsideTheBase) {
    // Names are judged by where they lead. "a/./b" stays below the base, while "a/.." leads back
    // to the base itself and is refused just like the empty name, so a joined path is never the
    // base folder.
    struct Case {
        const char* name;
        bool allowed;
    } cases[] = {
        {"Avatar/Avatar-07", true}, {"a.png", true},        {"a/./b", true}, {"../secret", false},
        {"a/../../b", false},       {"/etc/passwd", false}, {"", false},     {"a/..", false},
    };
    for (const auto& c : cases) {
        const auto joined = Files::SafeJoin("/base", c.name);
        EXPECT_EQ(joined.has_value(), c.allowed) << c.name;
        if (joined) {
            // The trailing slash in the prefix matters: without it a neighbour such as "/base2"
            // would pass. Searching with rfind from position 0 tests the start of the string and
            // nothing else.
            EXPECT_EQ(joined->string().rfind("/base/", 0), 0u) << c.name;
        }
    }
    // Needs a string_view with its length, since a C string would end at the NUL and look like the
    // harmless name "a".
    EXPECT_FALSE(Files::SafeJoin("/base", std::string_view("a\0b", 3))) << "embedded NUL";
}

TEST(Files, DataDirIsCreatedWhereSet) {
    TempDir dir;
    const fs::path data = dir / "profile/data";
    Files::SetDataDir(data);
    EXPECT_EQ(Files::DataDir(), data);
    EXPECT_TRUE(fs::is_directory(data));
    Files::SetDataDir(Files::DefaultDataDir());  // not created until someone asks for it
}

TEST(Files, DefaultDataDirFollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/data", "/home/u", "/x/data/mirelo"},
        {nullptr, "/home/u", "/home/u/.local/share/mirelo"},
        {"", "/home/u", "/home/u/.local/share/mirelo"},
        {"relative/dir", "/home/u", "/home/u/.local/share/mirelo"},  // relative values are ignored
    };
    // Copies the value, because the pointer from getenv may not survive the setenv calls below.
    // The optional keeps an unset variable apart from an empty one, which the cases also tell
    // apart.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    // Also used to apply a case: an empty optional unsets the variable, while an empty string sets
    // it to nothing.
    const auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    };
    for (const auto& c : cases) {
        restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        ::setenv("HOME", c.home, 1);
        // An EXPECT lets the loop run on after a mismatch, so the environment is still put back
        // below.
        EXPECT_EQ(Files::DefaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

TEST(Device, BatteryLevelFromPowerSupplies) {
    // One folder of the imitated tree. A null field means that file is not written, as when a
    // supply does not offer it.
    struct Supply {
        const char* name;
        const char* type;
        const char* scope;
        const char* capacity;
    };
    // The value -1 stands for no known level. A battery with scope "Device" belongs to an
    // accessory and is passed over, so 80 wins over the mouse's 12. The trailing newline in "57\n"
    // must not hinder parsing, and 104 is cut to 100.
    struct Case {
        const char* label;
        std::vector<Supply> supplies;
        int expected;
    } cases[] = {
        {"no supplies", {}, -1},
        {"mains only", {{"AC", "Mains", nullptr, nullptr}}, -1},
        {"one battery", {{"AC", "Mains", nullptr, nullptr}, {"BAT0", "Battery", nullptr, "57\n"}}, 57},
        {"a mouse is not the machine",
         {{"hid-mouse", "Battery", "Device", "12"}, {"BAT1", "Battery", nullptr, "80"}},
         80},
        {"unreadable capacity", {{"BAT0", "Battery", nullptr, "full"}}, -1},
        {"out of range is clamped", {{"BAT0", "Battery", nullptr, "104"}}, 100},
    };
    for (const auto& c : cases) {
        // A fresh tree for each case, so supplies of an earlier one cannot leak in.
        TempDir dir;
        for (const auto& s : c.supplies) {
            const fs::path p = dir.Path() / s.name;
            fs::create_directories(p);
            if (s.type)
                WriteText(p / "type", s.type);
            if (s.scope)
                WriteText(p / "scope", s.scope);
            if (s.capacity)
                WriteText(p / "capacity", s.capacity);
        }
        EXPECT_EQ(Device::BatteryLevel(dir.Path()), c.expected) << c.label;
    }
    EXPECT_EQ(Device::BatteryLevel("/nonexistent/power_supply"), -1);
}

}  // namespace
}  // namespace engine
