// The match screen's fight playback, badges, stat displays, result and loading panels, frame by
// frame on a headless match with the screen's scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/ColorManager.h"
#include "engine/RichText.h"
#include "engine/TrailRenderer.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/match/BadgeStrip.h"
#include "screens/match/LoadingPanel.h"
#include "screens/match/StatDisplays.h"
#include "shell/FormatText.h"
#include "tests/match/MatchEffectsFixture.h"

namespace match_test {
namespace {

using Lines = std::vector<std::string>;

// ---- Fight playback -------------------------------------------------------------------------------

class FightPlaybackTest : public EffectsTest {
protected:
    // The damage flag is set before the match opens so that it holds from the first round. The
    // wait comes last: cards shown earlier would be moved by the set-up that puts the boards back.
    void SetUp() override {
        EffectsTest::SetUp();
        KanjiBoardGameSimulateController::ZeroPlayerDamage = true;  // the round loop settles nothing
        OpenScreen();
        Run(4.5);  // into the shopping: the round's set-up has put every board back
    }
    FightPlayback& Playback(int seat) { return effects->Playback(seat); }
    // The opponent copy k of the seat's fight and its card object.
    KanjiCard& His(int seat, std::size_t k) {
        // Read without a bounds check. The copies exist once PlayNewRound has been called, and k
        // has to be below the number of cards the opponent showed.
        return *boards[static_cast<std::size_t>(seat)]->hisCloneKanjiCardsOnBoard[k];
    }
    // Frames until the texts shown on the seat are `n` (or more); -1 when they never are.
    int FramesUntilTexts(int seat, std::size_t n, int limit = 200) {
        // The first look comes before any Step, so texts already shown give 0. The default limit
        // of 200 frames is nearly 7 s at 30 frames a second. The texts may stay fewer than n if
        // older ones vanish before new ones appear, which ends in -1.
        for (int f = 0; f <= limit; ++f) {
            if (Playback(seat).ActiveTexts().size() >= n)
                return f;
            Step();
        }
        return -1;
    }
};

// Plays identical commands on seat 0, whose board is on the screen, and on seat 2, whose board is
// not. The hidden fight must skip trails, texts and the start sound but keep the timing and the
// hit points, since the match goes on from the end of all fights.
TEST_F(FightPlaybackTest, AShownAndAnUnshownSeatEndTheSameFightInTheSameFrame) {
    for (int seat : {0, 2}) {
        for (const char* k : {"一", "心", "同"})
            Shown(seat, k);
        for (const char* k : {"話", "時"})
            Shown(seat + 1, k);
    }
    // The whole comparison rests on this difference, so it is checked before the fights start.
    ASSERT_TRUE(Seat(0).rows.isShowing);
    ASSERT_FALSE(Seat(2).rows.isShowing);
    const Lines commands{"202$0%3$#;;;;00", "1",  "0;0", "00 0 1 0;01 1 2 1;", "10 0 1 0;", "2", "1;1",
                         "00 1 1 0;",       "0 3"};
    Seat(0).PlayNewRound(commands, 1);
    Seat(2).PlayNewRound(commands, 3);
    // Holds the frame in which each seat's fight ended, -1 while it runs; just entries 0 and 2 are
    // used.
    std::array<int, 5> endedAt{-1, -1, -1, -1, -1};
    int mostTrails = 0;
    // Gives both fights 360 frames, 12 s at 30 frames a second, and stops early once both have
    // ended.
    for (int frame = 0; frame < 30 * 12 && (endedAt[0] < 0 || endedAt[2] < 0); ++frame) {
        // Trails come and go, so the highest number is sampled in each frame; a single look after
        // the fight would find none.
        mostTrails = std::max(mostTrails, static_cast<int>(Playback(0).ActiveTrails().size()));
        EXPECT_TRUE(Playback(2).ActiveTrails().empty()) << "an unshown seat draws no trail, frame " << frame;
        EXPECT_TRUE(Playback(2).ActiveTexts().empty()) << "an unshown seat floats no text, frame " << frame;
        Step();
        for (int seat : {0, 2})
            if (endedAt[static_cast<std::size_t>(seat)] < 0 && !Seat(seat).IsFightRunning())
                endedAt[static_cast<std::size_t>(seat)] = frame;
    }
    // Needed before the comparison: two fights that never end would both stand at -1 and pass as
    // equal.
    ASSERT_GE(endedAt[0], 0);
    EXPECT_EQ(endedAt[0], endedAt[2]) << "the same fight ends in the same frame, shown or not";
    EXPECT_EQ(Playback(0).Launched(), 3 + 2 + 1 + 1) << "three casting cards, then four attacks";
    EXPECT_EQ(Playback(2).Launched(), 0);
    EXPECT_GE(mostTrails, 3);
    // The unshown seat must still apply each hit to its copies even though nothing is drawn for
    // it.
    for (std::size_t k = 0; k < 2; ++k)
        EXPECT_EQ(His(0, k).HP, His(2, k).HP) << "the same hit points change, copy " << k;
    EXPECT_GE(sounds.Count("attack"), 4) << "the spell word and each attack step";
    EXPECT_EQ(sounds.Count("turn"), 2);
    EXPECT_EQ(sounds.Count("start"), 1) << "only the shown seat";
}

TEST_F(FightPlaybackTest, ASpellOfThreeCastingCardsShowsThreeTrailsAndHitsOnce) {
    // 会 takes the third place, between casting cards, so the trails must be chosen by the cards
    // that cast and not by simply taking the first three on the board.
    for (const char* k : {"一", "心", "会", "同"})
        Shown(0, k);
    Shown(1, "話");
    Seat(0).PlayNewRound({"202$0%3$#;;;;00", "0 0"}, 1);
    // The opponent's copies are ready as soon as PlayNewRound returns, so the hit points can be
    // read here, before the spell lands.
    const float before = His(0, 0).HP;
    Run(2.0);
    Step();
    EXPECT_EQ(Playback(0).ActiveTrails().size(), 3u) << "一, 心 and 同 cast 一心同体; 会 does not";
    EXPECT_NE(SeatLabel(0, "panelSpellBackground/textMySpell4Cast").find("一心同体"), std::string::npos);
    ASSERT_GE(FramesUntilTexts(0, 1), 0);
    // Waits a little past the first text, so a second hit from one of the other trails would have
    // time to show and fail the count.
    Run(0.2);
    EXPECT_EQ(Playback(0).ActiveTexts().size(), 1u) << "one floating damage for one hit";
    EXPECT_FLOAT_EQ(His(0, 0).HP, before - 3) << "the damage applied once";
    EXPECT_EQ(Label(Playback(0).ActiveTexts()[0]), "-3");
    // The view is built just to read the label of the copy's existing object. The label rounds up,
    // as the damage texts do.
    EXPECT_EQ(CardObjectView(ObjectOf(His(0, 0))).TextAt(CardObjectView::textHPIndex)->text,
              std::to_string(static_cast<int>(std::ceil(before - 3))))
        << "the copy's card shows its hit points falling";
}

TEST_F(FightPlaybackTest, FloatingTextsShowDamageRoundedUpAndNegatedAndHealsWithAPlus) {
    struct Case {
        float damage;
        const char* text;
    };
    // The damage is rounded up before the minus is added: 7.5 becomes 8 and shows as -8, and 0.1
    // still shows as -1, so a small hit never floats as zero.
    for (const Case& c : {Case{7.5f, "-8"}, Case{8, "-8"}, Case{0.1f, "-1"}, Case{12.25f, "-13"}})
        EXPECT_EQ(FightPlayback::DamageText(c.damage), c.text) << c.damage;

    // The ref is kept because the heal has to be found on this card's own object, not on an
    // opponent copy.
    KanjiCardRef mine = Shown(0, "一");
    Shown(1, "話");
    Seat(0).PlayNewRound({";;;;00", "1", "2;0", "00 0 7.5 1;", "0 0"}, 1);
    Run(2.0 + 1.0);  // the turn
    Step();
    ASSERT_EQ(Playback(0).ActiveTexts().size(), 1u);
    engine::Object* heal = Playback(0).ActiveTexts()[0];
    EXPECT_EQ(Label(heal), "+2");
    EXPECT_EQ(heal->Parent(), ObjectOf(*mine)) << "the heal rises from the healed card";
    // The heal is still floating when the hit lands, so the wait is for two texts; the newest one
    // is at the back of the list.
    ASSERT_GE(FramesUntilTexts(0, 2), 0);
    engine::Object* hit = Playback(0).ActiveTexts().back();
    EXPECT_EQ(Label(hit), "-8");
    EXPECT_EQ(hit->Parent(), ObjectOf(His(0, 0)));
    EXPECT_TRUE(hit->Find("Burst")->ActiveSelf()) << "a critical hit floats with its burst";
}

TEST_F(FightPlaybackTest, TwoAttackStepsLandAQuarterSecondApartHalfASecondAfterLaunch) {
    Shown(0, "一");
    Shown(1, "話");
    Shown(1, "時");
    // The second step is the last of its turn: its hit must not wait for the next line.
    Seat(0).PlayNewRound({";;;;00", "1", "0;0", "00 0 1 0;", "00 1 2 0;", "2", "0 0"}, 1);
    Run(2.0 + 1.0);  // versus and turn: the first step launches now
    // The time is taken in the frame of the launch, so the first difference below is the flight of
    // the trail alone.
    const double launch = Now();
    ASSERT_GE(FramesUntilTexts(0, 1), 0);
    const double first = Now();
    ASSERT_GE(FramesUntilTexts(0, 2), 0);
    const double second = Now();
    // A text is noticed at the first frame after it appears, so a time can be off by one frame;
    // the tiny extra covers rounding of the sum.
    EXPECT_NEAR(first - launch, 0.5, DT + 1e-6) << "a hit lands when its trail arrives";
    // At 30 frames a second 0.25 s is 7.5 frames, which no whole number of frames can match, so
    // the one-frame tolerance is needed here too.
    EXPECT_NEAR(second - first, 0.25, DT + 1e-6) << "the hits of two steps land 0.25 s apart";
    EXPECT_EQ(Label(Playback(0).ActiveTexts()[1]), "-2");
}

// Two hits land on the same copy at once. Each needs an object of its own and its own place beside
// the other, and each object has to go back to its pool a single time.
TEST_F(FightPlaybackTest, TwoFloatingTextsOnOneCardRunSideBySideAndReturnOnceEach) {
    Shown(0, "一");
    Shown(0, "心");
    Shown(1, "話");
    Seat(0).PlayNewRound({";;;;00", "1", "0;0", "00 0 1 0;01 0 2 0;", "0 0"}, 1);
    Run(3.0);
    ASSERT_GE(FramesUntilTexts(0, 2), 0);
    // The list is copied, so the two texts can still be compared after later frames change the
    // playback's own list.
    const std::vector<engine::Object*> texts = Playback(0).ActiveTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0], texts[1]) << "each text has its own pooled object";
    EXPECT_EQ(texts[0]->Parent(), texts[1]->Parent());
    EXPECT_NE(texts[0]->LocalPosition().x, texts[1]->LocalPosition().x) << "side by side, not on top";
    Run(1.0);
    EXPECT_EQ(Playback(0).ActiveTexts().size(), 2u) << "both still rising";
    EXPECT_GT(texts[0]->LocalPosition().y, 20);
    // Together with the second before it this makes 2.2 s, just past the 2 s that a text lives.
    Run(1.2);
    EXPECT_TRUE(Playback(0).ActiveTexts().empty()) << "gone after their 2 s";
    // An object returned twice would raise the count above 2, and two later hits could then be
    // handed the same object.
    EXPECT_EQ(KanjiBoardGameManager::DeletedTextDamagePool.Count(), 2u) << "each back on the pool once";
    EXPECT_EQ(KanjiBoardGameManager::DeletedAttackTrailNormalPool.Count(), 2u);
}

// ---- Badges and switching the shown board ----------------------------------------------------------

class BadgeTest : public EffectsTest {
protected:
    // The round's opening switches the board itself and starts the guard against quick repeated
    // switches. Without this wait the first tap of a test could be swallowed.
    void SetUp() override {
        EffectsTest::SetUp();
        OpenScreen();
        Run(1.0);  // past the guard of the round's own switch
    }
    BadgeStrip& Badges() { return effects->Badges(); }
    // Raises the button's click directly, without a pointer or a hit test, so taps can follow one
    // another at exact frame distances.
    void Tap(int seat) { Badges().At(seat).tap->onClick.Raise(); }
    bool PanelShown(int seat) { return panels[static_cast<std::size_t>(seat)]->ActiveSelf(); }
};

TEST_F(BadgeTest, TapsSwitchTheBoardOnceWithinTheGuard) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> taps;  // seat, frames waited before the tap
        int shown;
    };
    // At 30 frames a second 10 frames are 0.33 s, inside the guard of 0.5 s, and 18 frames are 0.6
    // s, outside it. In the fourth case the tap on seat 2 comes 18 frames after the first tap but
    // 9 after the second, so it works only if the second tap left the guard alone.
    const Case cases[] = {
        {"one tap", {{3, 0}}, 3},
        {"two taps within 0.5 s switch once", {{1, 0}, {2, 10}}, 1},
        {"two taps 0.6 s apart switch twice", {{1, 0}, {2, 18}}, 2},
        {"a tap on the shown seat does not restart the guard", {{1, 0}, {1, 9}, {2, 9}}, 2},
        {"a tap on the seat already shown changes nothing", {{0, 0}}, 0},
    };
    for (const Case& c : cases) {
        Badges().SwitchPlayer(0, true);
        // Lets the guard started by the reset run out before the first tap of the case.
        Run(1.0);
        for (auto [seat, wait] : c.taps) {
            Step(wait);
            Tap(seat);
        }
        EXPECT_EQ(Badges().ShowingIndex(), c.shown) << c.what;
        EXPECT_EQ(match_->showingIndex, c.shown) << c.what;
        // All five seats are checked, so a panel, a showing flag or an indicator left on from the
        // board before fails the case.
        for (int seat = 0; seat < 5; ++seat) {
            EXPECT_EQ(PanelShown(seat), seat == c.shown) << c.what << ", panel " << seat;
            EXPECT_EQ(Seat(seat).rows.isShowing, seat == c.shown) << c.what << ", seat " << seat;
            EXPECT_EQ(Badges().At(seat).indicator->color, seat == c.shown
                                                              ? ColorManager::KanjiCardPlayerBadgeFocusColor
                                                              : ColorManager::KanjiCardPlayerBadgeNormalColor)
                << c.what << ", indicator " << seat;
        }
    }
}

TEST_F(BadgeTest, ANewRoundBringsTheLocalBoardBackUnlessTheLocalSeatIsOut) {
    for (int hp : {40, 0}) {
        P(0).SetHP(hp);
        // Separates the tap from the switch back to seat 0 at the end of the pass before, which
        // would otherwise still hold it off.
        Run(1.0);
        Tap(2);
        ASSERT_EQ(Badges().ShowingIndex(), 2);
        match_->InitNewRound(false);
        Step();
        // With 40 hit points the new round switches back to seat 0; with 0 the watcher stays on
        // seat 2.
        EXPECT_EQ(Badges().ShowingIndex(), hp > 0 ? 0 : 2) << "local hit points " << hp;
        EXPECT_EQ(PanelShown(2), hp <= 0) << "local hit points " << hp;
    }
}

TEST_F(BadgeTest, AResultMarkHidesThreeSecondsAfterTheNextRoundStarts) {
    Run(3.0);  // the fights end well after their round started
    // Just two of the five seats report below, so the round does not count as finished by all.
    KB::PlayingPlayers = 5;
    match_->isHandledInitRound = true;  // the round end alone starts nothing
    // The first number is the seat and the second picks which of the badge's result marks is
    // shown: mark 2 for seat 1 and mark 0 for seat 3.
    match_->CheckAllFinishedAndStartNewRound(1, 2);
    match_->CheckAllFinishedAndStartNewRound(3, 0);
    const auto shown = [&](int seat, int mark) {
        return Badges().At(seat).results[static_cast<std::size_t>(mark)]->GetObject()->ActiveSelf();
    };
    EXPECT_TRUE(shown(1, 2));
    EXPECT_FALSE(shown(1, 0));
    EXPECT_TRUE(shown(3, 0));
    Run(5.0);
    EXPECT_TRUE(shown(1, 2)) << "the mark stays until the next round";
    match_->InitNewRound(false);
    // The 3 s count from the new round, not from the result: the mark has already been up for 5 s
    // here and must last another 2.9 s.
    Run(2.9);
    EXPECT_TRUE(shown(1, 2));
    Run(0.2);
    EXPECT_FALSE(shown(1, 2)) << "hidden 3 s after the round started";
    EXPECT_FALSE(shown(3, 0));
}

TEST_F(BadgeTest, BadgesShowTheSeatsValuesAndOtherPlayersNamesEscaped) {
    const BadgeStrip::Badge& local = Badges().At(0);
    EXPECT_EQ(local.gold->text, "$3");
    EXPECT_EQ(local.hp->text, "HP: 100");
    EXPECT_EQ(local.level->text, "0");
    EXPECT_EQ(local.name->text, "Me");
    EXPECT_EQ(Badges().At(1).name->color, ColorManager::White) << "other seats' names in white";
    P(2).SetGold(12);
    P(2).SetHP(61);
    // Goes through the fan-out of the match's views, the way the rules report a change, so it also
    // shows that the effects were attached to it.
    views.UpdateBadge(2);
    EXPECT_EQ(Badges().At(2).gold->text, "$12");
    EXPECT_EQ(Badges().At(2).hp->text, "HP: 61");
    EXPECT_FLOAT_EQ(Badges().At(2).hpBar->Value(), 61);
    views.SetAttackIcon(4, true, true);
    EXPECT_TRUE(Badges().At(4).attackIcon->GetObject()->ActiveSelf());
    EXPECT_EQ(Badges().At(4).attackIcon->color, ColorManager::Primary) << "fighting the local seat";

    const std::string hostile = "<color=red>Al</color><size=90>";
    Badges().InitPlayerBadges(hostile, 3, 1);
    // The badge text is parsed the way a label would be. A tag that took effect would vanish from
    // the runs, so finding its words in the joined text proves it is shown as plain characters.
    const std::vector<engine::TextRun> runs = engine::ParseRichText(Badges().At(1).name->text, {});
    std::string shownText;
    for (const auto& run : runs)
        shownText += run.text;
    EXPECT_NE(shownText.find("color=red"), std::string::npos) << "a tag in a name is shown, never applied";
    EXPECT_EQ(shelltext::EscapeMarkup("a<b"), "a<\u2060b");
    EXPECT_EQ(shelltext::EscapeMarkup("plain"), "plain");
}

// ---- Stat displays and the result panel ----------------------------------------------------------

TEST_F(BadgeTest, UpdateRatioShowsTheNextLevelsOddsBelowTheTopLevelOnly) {
    const std::string next = LanguageManager::GetText("kanjiboard.nextlevel");
    struct Case {
        int level;
        bool nextLine;
        const char* firstOdds;
    };
    for (const Case& c :
         {Case{1, true, "100%"}, Case{3, true, "60%"}, Case{9, true, "22%"}, Case{10, false, "19%"}}) {
        P(0).SetLevel(c.level);
        effects->Stats(0).UpdateRatio();
        const std::string ratio = SeatLabel(0, "panelLevel/textRatio");
        EXPECT_EQ(ratio.find(next) != std::string::npos, c.nextLine) << "level " << c.level;
        // The text's first '>' closes its opening colour tag, so the first odds must start right
        // after it. This pins the current level's odds to the front; a match further on, in the
        // next level's line, would not do.
        EXPECT_EQ(ratio.find(c.firstOdds), ratio.find('>') + 1) << "level " << c.level;
        EXPECT_EQ(SeatLabel(0, "panelLevel/LevelDisc/textLevel"), std::to_string(c.level));
    }
    P(0).SetLevel(4);
    P(0).SetExp(3);
    P(0).SetGold(27);
    // The setters alone are called, without UpdateRatio, so the labels have to follow the changed
    // values by themselves within one frame.
    Step();
    EXPECT_EQ(SeatLabel(0, "panelLevel/textExp"), "3/4") << "redrawn on the next frame";
    EXPECT_EQ(SeatLabel(0, "panelLevel/textGold"), "$27");
}

// Runs a loss, a win and a draw without any attacks, so the result panel comes up right after the
// opening and one turn. The draw has its own title and background but shares the losing sound.
TEST_F(EffectsTest, TheResultPanelShowsTheLossAndTheGoldEarned) {
    OpenScreen();
    Run(4.5);  // into the shopping
    Shown(0, "一");
    Shown(1, "話");
    struct Case {
        const char* result;
        int gold;
        const char* titleKey;
        const char* background;
        const char* sums;
        const char* sound;
    };
    const Case cases[] = {
        {"3 0", 25, "share.lose", "panelWaveResultBGLose", "-3HP    +9$", "lose"},
        {"0 2", 10, "share.win", "panelWaveResultBGWin", "+8$", "win"},
        {"0 0", 0, "share.draw", "panelWaveResultBGDraw", "+5$", "lose"},
    };
    for (const Case& c : cases) {
        // Gold and both streaks are set anew because the fights before would otherwise feed into
        // the sums expected for this case.
        P(0).SetGold(c.gold);
        P(0).SetWinningStreak(0);
        P(0).SetLosingStreak(0);
        // Cleared for each case; the loss and the draw play the same sound, and the later one
        // would count two.
        sounds.played.clear();
        Seat(0).PlayNewRound({";;;;00", c.result}, 1);
        Run(2.0 + 1.0);
        Step(2);
        engine::Object* result = panels[0]->Find("panelWaveInfoWrapper/panelWaveResult");
        // The panel sits in a wrapper, so its own flag is not enough: it is visible only if its
        // parents are active as well.
        ASSERT_TRUE(result->ActiveInHierarchy()) << c.result;
        EXPECT_EQ(SeatLabel(0, "panelWaveInfoWrapper/panelWaveResult/textWaveResult"),
                  LanguageManager::GetText(c.titleKey))
            << c.result;
        EXPECT_EQ(SeatLabel(0, "panelWaveInfoWrapper/panelWaveResult/textWaveCalculateResult"), c.sums)
            << c.result;
        for (const char* bg : {"panelWaveResultBGWin", "panelWaveResultBGDraw", "panelWaveResultBGLose"})
            EXPECT_EQ(result->Find(bg)->ActiveSelf(), std::string(bg) == c.background)
                << c.result << " " << bg;
        EXPECT_EQ(sounds.Count(c.sound), 1) << c.result;
        // Hides the panel before the next case, so its visibility there comes from the new result
        // and not from this one.
        Seat(0).HideWaveResult();
        EXPECT_FALSE(result->ActiveInHierarchy());
    }
}

// ---- Loading panel -------------------------------------------------------------------------------

TEST_F(EffectsTest, TheLoadingPanelShowsEverySeatAndFillsUntilSkipped) {
    // With Loading::Wait the fixture does not call SkipHint, so the match stays in its loading
    // phase and the effects attach before round 1.
    OpenScreen(Loading::Wait);
    engine::Object* panel = screen->Find("panelLoading");
    ASSERT_TRUE(panel->ActiveSelf());
    engine::Object* players = panel->Find("panelLoadingPlayers");
    std::vector<std::string> names;
    for (int i = 0; i < players->ChildCount(); ++i)
        if (players->GetChild(i)->ActiveSelf())
            names.push_back(Label(players->GetChild(i)->Find("Name")));
    EXPECT_EQ(names, (std::vector<std::string>{"Me", "Bot 1", "Bot 2", "Bot 3", "Bot 4"}));
    int hints = 0;
    engine::Object* hintPanels = panel->Find("panelLoadingHints");
    // Adds up the active flags, each counting as 0 or 1, so the check does not depend on which
    // hint was picked.
    for (int i = 0; i < hintPanels->ChildCount(); ++i)
        hints += hintPanels->GetChild(i)->ActiveSelf();
    EXPECT_EQ(hints, 1) << "one hint at a time";
    EXPECT_TRUE(panel->Find("buttonLoadingSkip")->ActiveSelf()) << "offline: the skip button";
    EXPECT_FALSE(panel->Find("textLoadingHint")->ActiveSelf());
    Run(1.0);
    auto* bar = panel->Find("sliderLoading")->GetComponent<engine::Slider>();
    // A step waits 1/20 s, which at 30 frames a second is two frames: 15 steps in the first second.
    EXPECT_NEAR(bar->Value(), 15.0f / 20, 0.06f) << "a twentieth a step";
    EXPECT_EQ(KB::CurRound, 0) << "no round during the loading";
    panel->Find("buttonLoadingSkip")->GetComponent<engine::Button>()->onClick.Raise();
    // A loading step takes two frames, so three frames are sure to contain the next one, where the
    // skip is noticed.
    Step(3);
    EXPECT_FALSE(panel->ActiveSelf()) << "gone at the first step after the skip";
    EXPECT_EQ(KB::CurRound, 1) << "and the first round starts";
}

}  // namespace
}  // namespace match_test
