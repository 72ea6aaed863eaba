/*
 * Covers the stateless helpers for time stamps, Japanese text and easing, and the two that work
 * over time: the connection probe and the curved flight of an object. The stamps read the clock of
 * the running engine, so those tests install a stepped clock. Probe tests point the shared probe
 * settings at local servers and restore them afterwards. Flight tests run the helper as a task and
 * step the engine by hand, so nothing depends on real time there.
 */
#include "core/Helper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "server/Protocol.h"
#include "tests/support/HeldPort.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

// The app's zone: seven hours east of UTC.
constexpr long kHanoi = 7 * 3600;

TEST(HelperStamps, AllThreeComeFromTheEnginesClockAtTheLastMillisecondOfTheYear) {
    engine::Engine engine;
    // The zone offset is given twice: once to turn the local date into an instant, and once so
    // that the clock reports local time in the same zone. If they differed, the stamps would show
    // another hour.
    engine.SetClock(std::make_unique<engine::SteppedClock>(
        engine::MakeTime(2026, 12, 31, 23, 59, 59, kHanoi) + std::chrono::milliseconds(999), kHanoi));
    EXPECT_EQ(Helper::GetDateTimeStamp(), 20261231);
    EXPECT_EQ(Helper::GetDateTimeHourStamp(), 2026123123);
    // Seventeen digits: date, hour, minute, second and three digits of milliseconds.
    EXPECT_EQ(Helper::GetDateTimeString(), "20261231235959999");

    engine.Step(0.001f);  // one millisecond later it is the next year, in every stamp at once
    EXPECT_EQ(Helper::GetDateTimeString(), "20270101000000000");
    EXPECT_EQ(Helper::GetDateTimeStamp(), 20270101);
}

TEST(HelperStamps, EveryFieldIsZeroPadded) {
    const LocalDateTime t{2027, 1, 2, 3, 4, 5, 6};
    // Every field after the year is one digit long, so a missing zero would shift the digits;
    // milliseconds take three places, 6 becoming "006".
    EXPECT_EQ(Helper::GetDateTimeString(t), "20270102030405006");
    EXPECT_EQ(Helper::GetDateTimeStamp(t), 20270102);
    EXPECT_EQ(Helper::GetDateTimeHourStamp(t), 2027010203);
    // 2147123123 is below the 32-bit limit of 2147483647, but the first hour of 2148 would give
    // 2148010100, which is above it.
    EXPECT_EQ(Helper::GetDateTimeHourStamp(LocalDateTime{2147, 12, 31, 23, 0, 0, 0}), 2147123123)
        << "the hour stamp still fits an int in 2147";
}

TEST(HelperText, JapaneseTextTests) {
    struct Case {
        const char* text;
        bool japanese;
        bool katakana;
        bool hasKatakana;
        int kanji;
    };
    // For empty text the two "is" tests hold, since no character breaks them, while the "has" test
    // needs at least one and fails. The counts are independent of these answers: 漢 followed by a
    // space or a bad byte is still counted.
    const Case cases[] = {
        {"", true, true, false, 0},
        {"ひらがなカタカナ漢字", true, false, true, 2},
        {"漢 字", false, false, false, 2},  // a space is not Japanese
        {"kanji", false, false, false, 0},
        {"カタカナ", true, true, true, 0},
        {"ひら", true, false, false, 0},
        {"あア", true, false, true, 0},
        {"一二三あい", true, false, false, 3},
        {"𠀋", false, false, false, 0},      // outside the basic plane: two units, neither in a range
        {"漢\xff", false, false, false, 1},  // a malformed byte is not Japanese
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Helper::IsJapaneseText(c.text), c.japanese) << "IsJapaneseText(\"" << c.text << "\")";
        EXPECT_EQ(Helper::IsKatakanaText(c.text), c.katakana) << "IsKatakanaText(\"" << c.text << "\")";
        EXPECT_EQ(Helper::HasKatakanaText(c.text), c.hasKatakana) << "HasKatakanaText(\"" << c.text << "\")";
        EXPECT_EQ(Helper::CountKanji(c.text), c.kanji) << "CountKanji(\"" << c.text << "\")";
    }
}

TEST(HelperText, KanjiRangeBounds) {
    // Both ends of the range belong to it; the two refused values are the direct neighbours, 4DFF
    // and 9FC0.
    EXPECT_TRUE(Helper::IsKanjiChar(u'\u4E00'));
    EXPECT_TRUE(Helper::IsKanjiChar(u'\u9FBF'));
    EXPECT_FALSE(Helper::IsKanjiChar(u'\u4DFF'));
    EXPECT_FALSE(Helper::IsKanjiChar(u'\u9FC0'));
}

TEST(HelperMath, EasingAndRatio) {
    struct Case {
        const char* name;
        float got;
        float expected;
    };
    // The arguments are time, start, change and duration. The values fit a fourth-power curve:
    // ease-out at half time is 10 + 5 · (1 − 0.5⁴) = 14.6875, and ease-in is 16 · 0.5⁴ = 1. Time
    // is not clamped, so ease-in at twice the duration gives 2⁴ = 16. A ratio with total 0 is
    // defined as 0 instead of dividing.
    const Case cases[] = {
        {"ease-out at t=0 is the start", Helper::GetEaseOutValue(0, 10, 5, 2), 10},
        {"ease-out at t=duration is start+change", Helper::GetEaseOutValue(2, 10, 5, 2), 15},
        {"ease-out at half time", Helper::GetEaseOutValue(1, 10, 5, 2), 14.6875f},
        {"ease-in-out at half time is half way", Helper::GetEaseValue(1, 0, 1, 2), 0.5f},
        {"ease-in-out in its first half", Helper::GetEaseValue(0.5f, 0, 1, 2), 0.03125f},
        {"ease-in-out at the end", Helper::GetEaseValue(2, 0, 1, 2), 1.0f},
        {"ease-in at half time", Helper::GetEaseInValue(1, 0, 16, 2), 1.0f},
        {"ease-in beyond the duration extends the curve", Helper::GetEaseInValue(4, 0, 1, 2), 16.0f},
        {"ratio 1 of 4", Helper::GetPercentage(1, 4), 0.25f},
        {"ratio with value 0", Helper::GetPercentage(0, 5), 0.0f},
        {"ratio with total 0", Helper::GetPercentage(5, 0), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.got, c.expected) << c.name;
}

class HelperProbe : public ::testing::Test {
protected:
    // The probe settings are shared by the whole process, so leaving a test's address in place
    // would send later probes to a server that is gone.
    void TearDown() override { Helper::SetProbeSettings(saved_); }
    void Use(const std::string& url, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000)) {
        Helper::SetProbeSettings({url, kMarker, timeout});
    }
    static constexpr const char* kMarker = "mirelo-server: ok";
    // Read when the fixture is constructed, before the test body can call Use, so it holds the
    // settings as they were before this test.
    Helper::ProbeSettings saved_ = Helper::GetProbeSettings();
};

TEST_F(HelperProbe, AnswersFromStatusAndTheFirst80Characters) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool expected;
    };
    // The marker has 17 characters. After 63 dots it ends exactly at character 80 and is found;
    // after 79 dots only its first letter is inside the limit. Five kana, 58 dots and the marker
    // also make 80 characters but 90 bytes, so a limit counted in bytes would miss it.
    const std::string pad79(79, '.');
    const Case cases[] = {
        {"200 with the marker", 200, "<html>mirelo-server: ok</html>", true},
        {"298 still counts as success", 298, "mirelo-server: ok", true},
        {"299 counts as a failure", 299, "mirelo-server: ok", false},
        {"404 with the marker", 404, "mirelo-server: ok", false},
        {"marker ending at character 80", 200, std::string(63, '.') + "mirelo-server: ok", true},
        {"marker beyond the first 80 characters", 200, pad79 + "mirelo-server: ok", false},
        {"kana count as one character each", 200,
         std::string("あいうえお") + std::string(58, '.') + "mirelo-server: ok", true},
        {"empty page", 200, "", false},
        {"long page with the marker first", 200, "mirelo-server: ok" + std::string(100000, 'x'), true},
    };
    for (const Case& c : cases) {
        // A new server for each case, so the request count below belongs to this probe alone.
        LoopbackHttpServer server(LoopbackHttpServer::Reply(c.status, c.body));
        Use(server.Url());
        EXPECT_EQ(Helper::CheckInternetConnection(), c.expected) << c.name;
        EXPECT_EQ(server.Requests(), 1) << c.name << ": one request per probe";
    }
}

TEST_F(HelperProbe, FollowsRedirectsToThePageThatAnswers) {
    struct Case {
        const char* name;
        int finalStatus;
        bool expected;
    };
    const Case cases[] = {
        {"moved page with the marker", 200, true},
        {"moved page that fails", 404, false},
    };
    for (const Case& c : cases) {
        // Created first, because the redirect reply of the old server must contain its address.
        LoopbackHttpServer moved(LoopbackHttpServer::Reply(c.finalStatus, kMarker));
        LoopbackHttpServer old("HTTP/1.1 301 Moved Permanently\r\nLocation: " + moved.Url() +
                               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        Use(old.Url());
        // The answer comes from the final page: the same marker with a 404 status still counts as
        // a failure, and the 301 itself decides nothing.
        EXPECT_EQ(Helper::CheckInternetConnection(), c.expected) << c.name;
        EXPECT_EQ(moved.Requests(), 1) << c.name << ": the redirect is followed";
    }
}

TEST_F(HelperProbe, LooksForTheMarkerOfOurServersStatusPage) {
    // Compares with the constant from the server's protocol header, so the client's default marker
    // and the server's status text cannot drift apart unnoticed.
    EXPECT_EQ(saved_.marker, mirelo::protocol::kStatusMarker);
    EXPECT_EQ(saved_.timeout, std::chrono::milliseconds(2000));
}

TEST_F(HelperProbe, KeepsOnlyTheFirst80Units) {
    LoopbackHttpServer server(LoopbackHttpServer::Reply(200, std::string(200, 'a')));
    // Tests the fetch on its own: a 200-character page comes back as its first 80 characters.
    EXPECT_EQ(Helper::GetHtmlFromUri(server.Url()), std::string(80, 'a'));
}

TEST_F(HelperProbe, UnreachablePagesAnswerFalse) {
    const testsupport::HeldPort closed;  // held for the test: nothing listens, nothing else takes it
    Use("http://" + closed.Listen() + "/status");
    EXPECT_FALSE(Helper::CheckInternetConnection()) << "a closed port";

    // A server that accepts and never answers: the time-out ends the wait.
    LoopbackHttpServer silent("", LoopbackHttpServer::Answer::Silent);
    // Shorter than the usual two seconds only to keep the test quick; the server never answers, so
    // the whole time-out is spent waiting.
    Use(silent.Url(), std::chrono::milliseconds(200));
    EXPECT_FALSE(Helper::CheckInternetConnection()) << "a silent server";

    Use("");
    EXPECT_FALSE(Helper::CheckInternetConnection()) << "no page configured";
    Use("file:///etc/hostname");
    EXPECT_FALSE(Helper::CheckInternetConnection()) << "only web addresses are fetched";
}

}  // namespace

namespace {

// Has no behaviour of its own; it exists because a task has to be started on a component.
class Flyer : public engine::Component {};

// Sets up one object ready to fly. The object and the component are created through the engine's
// scene, so the raw pointers are valid only while this engine lives, and the struct never deletes
// them.
struct Flight {
    engine::Engine engine;
    engine::Object* object = nullptr;
    Flyer* owner = nullptr;
    std::vector<engine::Object*> pool;

    Flight() {
        engine::Scene* scene = engine.Scenes().CreateScene("Board");
        engine::Object* root = scene->CreateRoot("Board");
        owner = root->AddComponent<Flyer>();
        object = root->CreateChild("Trail");
        object->SetLocalPosition({0, 0, 0});
        engine.Step(0.1f);
    }
    void Start(float speed) {
        // Flies to (100, 0) with the control point (50, 50). The pool is this struct's own vector,
        // so a test can watch the object arrive in it or put it there beforehand.
        owner->StartTask(Helper::MoveTowardsCurve(object, {100, 0, 0}, speed, {50, 50}, pool));
    }
};

TEST(HelperCurve, FliesAlongTheCurveAndReturnsToThePool) {
    Flight f;
    // No engine step comes between Start and the checks, so the task must make its first move as
    // soon as it is started.
    f.Start(2.0f);                                                        // b = 0.2 on the first step
    EXPECT_NEAR(f.object->LocalPosition().x, 0.0f + 16.0f + 4.0f, 1e-4);  // 2·0.2·0.8·50 + 0.04·100
    EXPECT_NEAR(f.object->LocalPosition().y, 16.0f, 1e-4);
    f.engine.Step(0.1f);
    f.engine.Step(0.1f);
    f.engine.Step(0.1f);
    // Each step adds speed 2 · 0.1 s = 0.2 to b, so three more steps reach 0.8. Then x =
    // 2·0.8·0.2·50 + 0.64·100 = 80 and y = 2·0.8·0.2·50 = 16.
    EXPECT_NEAR(f.object->LocalPosition().x, 80.0f, 1e-3) << "b = 0.8";
    EXPECT_NEAR(f.object->LocalPosition().y, 16.0f, 1e-3);
    f.engine.Step(0.1f);  // b wraps to 0: the start is farther, so the flight ends without moving
    EXPECT_NEAR(f.object->LocalPosition().x, 80.0f, 1e-3);
    EXPECT_TRUE(f.pool.empty()) << "handed back only after half a second";
    // Six steps of 0.1 s pass the half-second wait with one step to spare, so rounding in the
    // summed time cannot leave the object just short of its return.
    for (int i = 0; i < 6; ++i)
        f.engine.Step(0.1f);
    ASSERT_EQ(f.pool.size(), 1u);
    EXPECT_EQ(f.pool[0], f.object);
    EXPECT_FALSE(f.object->ActiveSelf()) << "pooled objects are hidden";
}

TEST(HelperCurve, EndsAtOnceWithoutSpeedAndNeverPoolsTwice) {
    for (float speed : {0.0f, -1.0f}) {
        // Each speed gets its own engine and an empty pool, so a size of 1 can only come from this
        // flight.
        Flight f;
        f.Start(speed);
        for (int i = 0; i < 8; ++i)
            f.engine.Step(0.1f);
        EXPECT_EQ(f.object->LocalPosition(), (engine::Vec3{0, 0, 0})) << "speed " << speed;
        EXPECT_EQ(f.pool.size(), 1u) << "speed " << speed << ": the flight ended and the object came back";
    }
    Flight f;
    // The object is in the pool before it takes off, so returning it at the end would make a
    // second entry unless the helper looks for it first.
    f.pool.push_back(f.object);
    f.Start(2.0f);
    // Long enough for both the flight and the half-second wait; with fewer steps the size could
    // still be 1 simply because the return had not happened yet.
    for (int i = 0; i < 12; ++i)
        f.engine.Step(0.1f);
    EXPECT_EQ(f.pool.size(), 1u) << "an object already in the pool is not pushed again";
}

}  // namespace
