// The command processor as the app meets it: the app writes a command key, and gold, points, rank and the
// counters come back through the user's listeners.
#include "server/CommandProcessor.h"
#include "tests/server/ServerHarness.h"

namespace mirelo::test {
namespace {

// Tests drive the server from both ends: commands go over the user's own socket, while starting
// balances and stored results go through the admin side.
class CommandTest : public ServerTest {
protected:
    // The base SetUp must come first, since SignUp and Connect need the running server. The
    // account is signed up, not a guest, which the link bonus depends on. today_ is taken once and
    // stays put when a test steps the clock, so after Step(24 h) it means yesterday.
    void SetUp() override {
        ServerTest::SetUp();
        user_ = SignUp("player@mail.test");
        db_ = Connect(user_.token);
        base_ = "data/" + user_.uid;
        today_ = std::to_string(DateStamp(now_));
    }
    // Gold, points and rank are closed to the user's own writes, so starting balances go in over
    // REST with the admin token. The ASSERT leaves only this helper when it fails; the calling
    // test runs on.
    void Admin(const std::string& key, const std::string& json) {
        ASSERT_EQ(Http("PUT", "/db/" + base_ + "/" + key + ".json", json, server_->AdminToken()).status, 200);
    }
    // An ok answer says only that the write was taken. A command that earns or buys nothing is
    // answered ok as well, so each test must read the counters to see the outcome.
    void Command(const std::string& key, const OJson& value) {
        OJson answer = db_->Call({{"op", "set"}, {"path", base_ + "/" + key}, {"value", value}});
        ASSERT_EQ(answer.value("ok", false), true) << answer.dump();
    }
    // An absent node and a node holding text both read as 0. Where absence itself matters, use
    // Stored(...).is_null() instead.
    std::int64_t Int(const std::string& key) {
        OJson v = Stored(base_ + "/" + key);
        return v.is_number() ? v.get<std::int64_t>() : 0;
    }
    // Gives the 8-digit date plus 9 more digits, 17 in all. Only the last digit varies, so n % 10
    // keeps the width fixed and Stamp(1) equals Stamp(11).
    std::string Stamp(int n) { return today_ + "10000000" + std::to_string(n % 10); }

    Account user_;
    std::unique_ptr<DbClient> db_;
    std::string base_, today_;
};

TEST_F(CommandTest, UseGoldTakesThePriceOncePerStampAndOnlyWhenHeld) {
    Admin("g", "12");
    // Attaching sends the current value at once, so the first NextValue takes the 12 and the later
    // ones see what the commands did.
    std::int64_t gold = db_->Listen(base_ + "/g");
    EXPECT_EQ(db_->NextValue(gold)["value"], 12);
    Command("f", "5." + Stamp(1));
    EXPECT_EQ(db_->NextValue(gold)["value"], 7);
    Command("f", "5." + Stamp(1));
    EXPECT_EQ(Int("g"), 7) << "the same stamp twice is taken once";
    // The stamp is fresh here, so the price is the only ground for refusal: 10 is more than the 7
    // left after 12 - 5.
    Command("f", "10." + Stamp(2));
    EXPECT_EQ(Int("g"), 7) << "too little gold: refused";
    // Gold has stood at 7 since the first command, so this event repeats the stored value rather
    // than reporting a change.
    EXPECT_EQ(db_->NextValue(gold)["value"], 7) << "the gold listener corrects a client that took gold ahead";
    // One malformed shape each: a negative price, which would add gold if it were subtracted, no
    // stamp, a price that is not a number, and a stamp that is too short.
    for (const char* bad : {"-5.20261218100000001", "5", "abc.20261218100000003", "5.123"})
        Command("f", bad);
    EXPECT_EQ(Int("g"), 7) << "malformed commands change nothing";
}

TEST_F(CommandTest, VideoViewsCountUpToTenADayAndPayAKanji) {
    // The number before the dot is a running total that goes up by one with each view, not an
    // amount. Totals 1 to 10 are paid and 11 meets the daily cap.
    for (int total = 1; total <= 11; ++total)
        Command("v", std::to_string(total) + "." + today_);
    EXPECT_EQ(Int("x"), MaxVideoViewsADay);
    EXPECT_EQ(Int("g"), MaxVideoViewsADay * KANJI_PRICE) << "the eleventh view of the day pays nothing";
    Step(24LL * 3600 * 1000);
    std::string tomorrow = std::to_string(DateStamp(now_));
    // The last total written was 11, so 13 skips one and pays nothing. It still becomes the new
    // base: 14 is one more than 13 and counts, which takes gold from 50 to 55.
    Command("v", "13." + tomorrow);
    EXPECT_EQ(Int("g"), 50) << "a total that jumps by two does not count";
    Command("v", "14." + tomorrow);
    EXPECT_EQ(Int("x"), 1) << "a new day starts a new count";
    EXPECT_EQ(Int("g"), 55);
    Command("v", "15.20200101");
    EXPECT_EQ(Int("g"), 55) << "a view dated long ago does not count";
    // Yesterday is still "today" in some time zone, but going back a day must not start a fresh count.
    for (int total = 16; total <= 40; ++total)
        Command("v", std::to_string(total) + "." + (total % 2 ? tomorrow : today_));
    // The 25 writes carry even totals dated yesterday and odd ones dated today. The day already
    // holds one view, so nine more count: 55 + 9 * 5 = 100 gold.
    EXPECT_EQ(Int("x"), MaxVideoViewsADay) << "alternating dates counts no more than ten a day";
    EXPECT_EQ(Int("g"), 50 + MaxVideoViewsADay * KANJI_PRICE);
}

TEST_F(CommandTest, PointsExchangeOnceADayFromFiftyPoints) {
    Admin("p", "49");
    // This refusal must not use up the day's exchange, because the exchange at 57 points below
    // carries the same date and has to succeed.
    Command("t", std::stoi(today_));
    EXPECT_EQ(Int("g"), 0) << "below 50 points nothing is exchanged";
    Admin("p", "57");
    Command("t", std::stoi(today_));
    // Ten points buy one gold and the remainder stays: 57 points become 5 gold and 7 points.
    EXPECT_EQ(Int("g"), 5);
    EXPECT_EQ(Int("p"), 7);
    // 80 points are well over the minimum, so only the exchange already made today can stop the
    // next one.
    Admin("p", "80");
    Command("t", std::stoi(today_));
    EXPECT_EQ(Int("g"), 5) << "the second exchange of a day is refused";
    EXPECT_EQ(Int("p"), 80);
}

TEST_F(CommandTest, DailyBonusOnceForFiveFinishedTasksOfToday) {
    // Each digit after the dash is one task. With the fifth at 0 nothing is paid, and the day's
    // bonus stays open for the write that follows.
    Command("d", today_ + "-11110");
    EXPECT_EQ(Int("g"), 0);
    Command("d", today_ + "-11111");
    EXPECT_EQ(Int("g"), DAILY_TASK_BONUS);
    // Replacing the first digit turns a year such as 2026 into 1026. The wrong date goes in
    // between two writes of the right one, so a server that only compared with the last date seen
    // would pay both this write and the next.
    Command("d", "1" + today_.substr(1) + "-11111");
    Command("d", today_ + "-11111");
    EXPECT_EQ(Int("g"), DAILY_TASK_BONUS) << "once a day, and only for today";
}

TEST_F(CommandTest, LinkBonusOnlyForAnAccountThatIsNotAGuest) {
    Account guest = Guest();
    // db_ is signed in as user_, so the guest needs a connection of its own to write under its own
    // node.
    auto guestDb = Connect(guest.token);
    ASSERT_EQ(guestDb->Call({{"op", "set"}, {"path", "data/" + guest.uid + "/pl"}, {"value", today_}})["ok"],
              true);
    EXPECT_TRUE(Stored("data/" + guest.uid + "/g").is_null()) << "a guest gets no link bonus";
    Command("pl", today_);
    EXPECT_EQ(Int("g"), 100);
    // A different date is used on purpose: the bonus is tied to the account, not to the day.
    Command("pl", "20270101");
    EXPECT_EQ(Int("g"), 100) << "the bonus is paid once";
}

TEST_F(CommandTest, ShareRewardOnce) {
    Command("s", std::stoi(today_));
    // The second value differs from the first, so the refusal cannot come from comparing equal
    // values; the reward is simply spent.
    Command("s", std::stoi(today_) + 1);
    EXPECT_EQ(Int("g"), SHARE_BONUS);
}

TEST_F(CommandTest, OnlineFinishesPayWinPointsOncePerStampAndMinute) {
    Command("w", "2.3." + Stamp(1));
    Command("q", "3." + Stamp(1));
    EXPECT_EQ(Int("p"), 3);
    Command("q", "3." + Stamp(2));
    EXPECT_EQ(Int("p"), 3) << "a second finish within a minute is refused";
    // 61 seconds clear the one-minute limit, so the refusal that follows can come only from the
    // reused stamp.
    Step(61 * 1000);
    Command("q", "3." + Stamp(1));
    EXPECT_EQ(Int("p"), 3) << "a used stamp is refused";
    // A refused finish does not start a new minute: the clock stands still from here on, yet the
    // next write is paid and brings points from 3 to 5.
    Command("q", "7." + Stamp(3));
    EXPECT_EQ(Int("p"), 3) << "only the points of a finishing place";
    Command("q", "2." + Stamp(4));
    EXPECT_EQ(Int("p"), 5);
}

TEST_F(CommandTest, RankFollowsThePointsWonPerMode) {
    std::int64_t rank = db_->Listen(base_ + "/r");
    EXPECT_EQ(db_->NextValue(rank)["exists"], false) << "no rank yet";
    // The step between wins keeps each clear of the one-minute limit, and each win has its own
    // stamp. Three wins of 3 points make 9.
    for (int i = 0; i < 3; ++i) {
        Command("w", "3.3." + Stamp(i));
        Step(61 * 1000);
    }
    // This is the first event since the absent value, so the totals of 3 and 6 points sent no
    // rank.
    EXPECT_EQ(db_->NextValue(rank)["value"], "31") << "9 points in N3 reach its first step";
    // The position in modes is the first digit of the rank and the step reached is the second.
    // Steps begin at 9, 120 and 300 points, so 8 gives no rank and 119 is still step 1. With
    // several modes ranked the lowest position wins, even over a higher step: 9 points at position
    // 0 beat 300 at position 5 and give "01".
    struct Case {
        std::vector<std::int64_t> modes;
        const char* rank;
    } cases[] = {
        {{0, 0, 0, 0, 0, 8}, ""},     {{0, 0, 0, 0, 0, 9}, "51"},   {{0, 0, 0, 0, 0, 120}, "52"},
        {{0, 0, 0, 0, 0, 300}, "53"}, {{9, 0, 0, 0, 0, 300}, "01"}, {{0, 119, 0, 0, 0, 0}, "11"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandProcessor::RankFromModePoints(c.modes), c.rank);
}

TEST_F(CommandTest, SlotsStayWithinWhatTheRecordJustifies) {
    Command("n", 31);
    EXPECT_EQ(Int("n"), DEFAULT_UNLOCKED_CARDS) << "no slot was paid for";
    Admin("g", "12");
    // 10 gold at 5 per kanji pays for two slots, which is what lets the count of 32 through.
    Command("f", "10." + Stamp(1));
    Command("n", 32);
    EXPECT_EQ(Int("n"), 32) << "two kanji paid for";
    Command("v", "1." + today_);
    // A request above the allowance is cut down to it rather than dropped: 34 is asked for and 33
    // is stored, not the earlier 32.
    Command("n", 34);
    EXPECT_EQ(Int("n"), 33) << "a counted video adds one slot";
}

TEST_F(CommandTest, GlobalNodeCountsFinishedGradesAndTopPlayers) {
    // Each character of finished is one grade, so "54" counts towards both k5 and k4. Hoa has the
    // most points but no rank, which shows that points alone do not earn a place in the list.
    struct Player {
        const char* name;
        const char* finished;
        const char* rank;
        int points;
    } players[] = {{"Lan", "54", "21", 40}, {"Mai", "5", "51", 90}, {"Hoa", "", "", 500}};
    for (const auto& p : players) {
        Account a = Guest();
        std::string b = "/db/data/" + a.uid;
        Http("PATCH", b + ".json", OJson({{"o/u", p.name}, {"o/f", p.finished}, {"p", p.points}}).dump(),
             server_->AdminToken());
        // The rank node is left absent for a player without one, rather than written as empty
        // text.
        if (*p.rank)
            Http("PUT", b + "/r.json", OJson(p.rank).dump(), server_->AdminToken());
    }
    // Brings w up to date with the records just written; the read below depends on it.
    server_->FlushWorld();
    OJson w = db_->Call({{"op", "get"}, {"path", "w"}})["value"];
    EXPECT_EQ(w["k5"], "2");
    EXPECT_EQ(w["k4"], "1");
    EXPECT_EQ(w["k1"], "0");
    // An entry joins two players with "#", each as rank, dash and name. Mai's 90 points go before
    // Lan's 40, and the next entry has nobody left, so only the separator remains.
    EXPECT_EQ(w["t"]["0"], "51-Mai#21-Lan") << "ranked players by points, two per entry";
    EXPECT_EQ(w["t"]["1"], "#");
}

TEST_F(CommandTest, GlobalNodeTakesOnlyBoundedOptionsAndReachableNumbers) {
    // The writes run in order against one account. The first stores "Lan" and the refused ones
    // follow, so a refusal that still changed something would show in the check after the loop.
    // The limit is met from both sides: 256 bytes are taken, 257 are not.
    struct Write {
        const char* name;
        std::string path;  // under the user's node
        OJson value;
        const char* code;  // "" when the write is taken
    } writes[] = {
        {"a name of the app's length", "o/u", "Lan", ""},
        {"an option over 256 bytes", "o/u", std::string(257, 'n'), "limit-exceeded"},
        {"an option with children", "o/u", {{"x", 1}}, "invalid-argument"},
        {"an option below an option", "o/u/x", "1", "invalid-argument"},
        {"a large option in the options object",
         "o",
         {{"l", "vi"}, {"u", std::string(300, 'n')}},
         "limit-exceeded"},
        {"options that are not an object", "o", "text", "invalid-argument"},
        {"a long number text as an option", "o/c", std::string(256, '9'), ""},
    };
    for (const auto& w : writes) {
        std::string path = w.path.empty() ? base_ : base_ + "/" + w.path;
        OJson answer = db_->Call({{"op", "set"}, {"path", path}, {"value", w.value}});
        if (*w.code == 0) {
            EXPECT_EQ(answer.value("ok", false), true) << w.name << ": " << answer.dump().substr(0, 200);
        } else {
            // The code is compared as well as the failure, so a write refused on other grounds
            // does not pass.
            EXPECT_EQ(answer["error"].value("code", ""), w.code) << w.name;
        }
    }
    EXPECT_EQ(Stored(base_ + "/o/u"), "Lan") << "nothing refused was stored";

    // Records written before these checks (or by an admin) still reach w only in bounded form.
    struct Player {
        // Names lose the dash and "#" that separate the parts of an entry, as well as quotes,
        // angle brackets and "&". Letters and the slash stay, so "<b>Lan</b>-#x" followed by
        // quotes and "&" becomes "bLan/bx".
        const char* name;
        std::string label;  // the name as w shows it, or "" when the player is left out
        std::string userName;
        std::string rank;
        OJson points;
        std::string score;
    } players[] = {
        {"markup and separators removed", "51-bLan/bx", "<b>Lan</b>-#x\"'&", "51", 90, "120"},
        {"cut to twenty characters", "41-" + std::string(20, 'M'), std::string(200, 'M'), "41", 80,
         "99999999999"},
        {"unreachable points leave the player out", "", "Hoa", "31", 1000000000000LL, "1"},
        {"a rank that is no rank", "", "Tu", "<script>", 70, "7"},
    };
    for (const auto& p : players) {
        Account a = Guest();
        // The admin token is needed because p and r are among these keys, and the rules refuse
        // both to users.
        Http("PATCH", "/db/data/" + a.uid + ".json",
             OJson({{"o/u", p.userName}, {"o/c", p.score}, {"p", p.points}, {"r", p.rank}}).dump(),
             server_->AdminToken());
    }
    server_->FlushWorld();
    OJson w = db_->Call({{"op", "get"}, {"path", "w"}})["value"];
    EXPECT_EQ(w["t"]["0"], "51-bLan/bx#41-" + std::string(20, 'M'));
    EXPECT_EQ(w["t"]["1"], "#") << "players with unreachable numbers or ranks are left out";
    EXPECT_EQ(w["b1"], "120") << "a score past reach is left out; a long digit text stays only unparsed";
    // The 7 belongs to the player whose rank is no rank: being left out of the ranked list does
    // not keep a score out of the best scores.
    EXPECT_EQ(w["b2"], "7");
}

// A client may write any date within a day of the server's; whatever it writes, a counter gives at most one
// day's rewards per 20 hours of server time, and a user who writes a day later each day loses nothing.
struct DayStory {
    const char* name;
    const char* key;      // v, t or d
    std::int64_t stepMs;  // server time between days of the story
    std::vector<int>
        dateShift;      // the client's date per day of the story, in days from the server's start date
    int perDay;         // writes per day of the story (videos: eleven, to pass the daily cap)
    // Gold is the only measure of a story, since refused writes are answered ok too.
    std::int64_t gold;  // gold collected in the end
};

std::vector<DayStory> DayStories() {
    const std::int64_t hour = 3600 * 1000;
    // Starts a day behind the server and moves a day ahead with each step, faster than the clock
    // when steps are shorter than a day.
    const std::vector<int> forward = {-1, 0, 1, 2, 3, 4, 5};
    const std::vector<int> week = {0, 1, 2, 3, 4, 5, 6};
    // 10 views at 5 gold each make 50, the most that one day of videos can pay.
    const int videoDay = MaxVideoViewsADay * KANJI_PRICE;
    // Hourly steps span 6 hours in all, so one day is paid. At eight-hour steps the writes fall at
    // hours 0, 8, 16, 24 and so on: hour 0 pays, 8 and 16 are within 20 hours of it, and 24 pays
    // again. Hour 48 is late enough once more, but its date is by then three days ahead of the
    // server's. Steps of 21 hours exceed 20, so all seven days pay.
    return {
        {"videos: the date walked forward each hour", "v", hour, forward, 11, videoDay},
        {"videos: a day later each day", "v", 24 * hour, week, 11, 7 * videoDay},
        {"videos: yesterday, today and tomorrow within minutes", "v", 60 * 1000, {-1, 0, 1}, 11, videoDay},
        {"daily bonus: the date walked forward each hour", "d", hour, forward, 1, DAILY_TASK_BONUS},
        {"daily bonus: the date walked forward every eight hours", "d", 8 * hour, forward, 1,
         2 * DAILY_TASK_BONUS},
        {"daily bonus: a day later each day", "d", 24 * hour, week, 1, 7 * DAILY_TASK_BONUS},
        {"daily bonus: days 21 hours apart", "d", 21 * hour, week, 1, 7 * DAILY_TASK_BONUS},
        {"exchange: the date walked forward each hour", "t", hour, forward, 1, 6},
        {"exchange: a day later each day", "t", 24 * hour, week, 1, 7 * 6},
    };
}

TEST_F(CommandTest, DaysAdvanceNoFasterThanTheServerClock) {
    for (const auto& story : DayStories()) {
        SCOPED_TRACE(story.name);
        // Key, step and number of days together make an address unique to the story. A new story
        // that shares all three with another would try to sign up the same address again.
        Account a = SignUp(std::string("days-") + story.key + std::to_string(story.stepMs) +
                           std::to_string(story.dateShift.size()) + "@mail.test");
        auto db = Connect(a.token);
        std::string base = "data/" + a.uid;
        std::int64_t start = now_;
        // Runs on across the days of a story, because a video total must go up by one each time to
        // count; a restart each day would break the sequence.
        int total = 0;
        for (std::size_t day = 0; day < story.dateShift.size(); ++day) {
            // Dates are counted from start and not from now_, so the client's calendar and the
            // server's clock move independently.
            std::string date = std::to_string(DateStamp(start + story.dateShift[day] * 24LL * 3600 * 1000));
            for (int i = 0; i < story.perDay; ++i) {
                OJson value;
                if (*story.key == 'v')
                    value = std::to_string(++total) + "." + date;
                else if (*story.key == 'd')
                    value = date + "-11111";
                else {
                    // Points are set back to 60 before each exchange, so a refusal never comes
                    // from too few points. Each paid exchange gives 6 gold.
                    Http("PUT", "/db/" + base + "/p.json", "60", server_->AdminToken());
                    value = std::stoi(date);
                }
                ASSERT_EQ(db->Call({{"op", "set"}, {"path", base + "/" + story.key}, {"value", value}})["ok"],
                          true);
            }
            if (day + 1 < story.dateShift.size())
                Step(story.stepMs);
        }
        OJson gold = Stored(base + "/g");
        EXPECT_EQ(gold.is_number() ? gold.get<std::int64_t>() : 0, story.gold);
        // The longest story takes six days of 24 hours, so eight days after its start lies beyond
        // every date it used.
        now_ = start + 8LL * 24 * 3600 * 1000;  // the next story starts on a day of its own
    }
}

}  // namespace
}  // namespace mirelo::test
