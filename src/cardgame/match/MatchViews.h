#pragma once
// What the screens show of a match, as the match logic drives it: the match screen's round
// display, badges and result (MatchView) and one seat's round panels (MatchSeatView). Every call has an empty
// default, so a headless match uses the views as they are (NullMatchView, NullSeatView) and a test
// overrides only what it records. (The seat's rows have their own view, SeatView of the rules.) Sounds go
// through here too: headless runs play nothing.

#include <string>
#include <string_view>
#include <vector>

#include "cardgame/rules/FightSettlement.h"
#include "cardgame/rules/MatchSettlement.h"

struct MatchQuestion;

enum class CountDownWarning { No, Yes };

class MatchView {
public:
    virtual ~MatchView() = default;
    // textCurRound: "kanjiboard.round" and the number.
    virtual void ShowRound(int /*round*/) {}
    // panelRoundAnnounce with a language key ("kanjiboard.round" with the number, or
    // "kanjiboard.boostround" with 0); hidden again by HideAnnounce.
    virtual void ShowAnnounce(std::string_view /*key*/, int /*round*/) {}
    virtual void HideAnnounce() {}
    // One tick of a countdown; the warning colours the trail and shows the emphasis.
    virtual void ShowCountDown(int /*seconds*/, CountDownWarning /*warning*/) {}
    virtual void HideCountDown() {}
    virtual void SetSkipShown(bool /*shown*/) {}
    virtual void SetWordListShown(bool /*shown*/) {}
    virtual void SwitchPlayer(int /*seat*/) {}
    // The seat's badge after a change of gold, level or hit points.
    virtual void UpdateBadge(int /*seat*/) {}
    virtual void SetAttackIcon(int /*seat*/, bool /*shown*/, bool /*againstLocal*/) {}
    // Result mark 0 win, 1 draw, 2 loss of a seat's badge; -1 hides the marks.
    virtual void SetResultMark(int /*seat*/, int /*result*/) {}
    virtual void ShowDeadPanel() {}
    virtual void ShowResult(const MatchResult& /*result*/) {}
    virtual void PlayNewRound() {}
    virtual void PlayCountDown() {}
    virtual void PlayVictory() {}
};

class MatchSeatView {
public:
    virtual ~MatchSeatView() = default;
    virtual void ShowQuestion(const MatchQuestion& /*question*/) {}
    virtual void SetBoostPanelShown(bool /*shown*/) {}
    virtual void SetQuizPanelShown(bool /*shown*/) {}
    virtual void SetBoardShown(bool /*shown*/) {}
    virtual void ShowBoostBonus(int /*bonus*/) {}
    // The local seat's result panel after its fight.
    virtual void ShowWaveResult(const WaveResult& /*result*/) {}
    virtual void HideWaveResult() {}
    virtual void PlayBoostedUp() {}
};

class NullMatchView final : public MatchView {};
class NullSeatView final : public MatchSeatView {};

// Several views of one match, each drawing its own part of the screen (the board, the badges, the
// playback, the panels): every call reaches each added view in the order they were added.
class MatchViewFanout final : public MatchView {
public:
    void Add(MatchView& view) { views_.push_back(&view); }
    void ShowRound(int round) override { Each(&MatchView::ShowRound, round); }
    void ShowAnnounce(std::string_view key, int round) override {
        Each(&MatchView::ShowAnnounce, key, round);
    }
    void HideAnnounce() override { Each(&MatchView::HideAnnounce); }
    void ShowCountDown(int seconds, CountDownWarning warning) override {
        Each(&MatchView::ShowCountDown, seconds, warning);
    }
    void HideCountDown() override { Each(&MatchView::HideCountDown); }
    void SetSkipShown(bool shown) override { Each(&MatchView::SetSkipShown, shown); }
    void SetWordListShown(bool shown) override { Each(&MatchView::SetWordListShown, shown); }
    void SwitchPlayer(int seat) override { Each(&MatchView::SwitchPlayer, seat); }
    void UpdateBadge(int seat) override { Each(&MatchView::UpdateBadge, seat); }
    void SetAttackIcon(int seat, bool shown, bool againstLocal) override {
        Each(&MatchView::SetAttackIcon, seat, shown, againstLocal);
    }
    void SetResultMark(int seat, int result) override { Each(&MatchView::SetResultMark, seat, result); }
    void ShowDeadPanel() override { Each(&MatchView::ShowDeadPanel); }
    void ShowResult(const MatchResult& result) override { Each(&MatchView::ShowResult, result); }
    void PlayNewRound() override { Each(&MatchView::PlayNewRound); }
    void PlayCountDown() override { Each(&MatchView::PlayCountDown); }
    void PlayVictory() override { Each(&MatchView::PlayVictory); }

private:
    template <typename... Params, typename... Args>
    void Each(void (MatchView::*call)(Params...), Args&&... args) {
        for (MatchView* view : views_)
            (view->*call)(args...);
    }
    std::vector<MatchView*> views_;
};

// The same for one seat's panels.
class SeatViewFanout final : public MatchSeatView {
public:
    void Add(MatchSeatView& view) { views_.push_back(&view); }
    void ShowQuestion(const MatchQuestion& question) override {
        Each(&MatchSeatView::ShowQuestion, question);
    }
    void SetBoostPanelShown(bool shown) override { Each(&MatchSeatView::SetBoostPanelShown, shown); }
    void SetQuizPanelShown(bool shown) override { Each(&MatchSeatView::SetQuizPanelShown, shown); }
    void SetBoardShown(bool shown) override { Each(&MatchSeatView::SetBoardShown, shown); }
    void ShowBoostBonus(int bonus) override { Each(&MatchSeatView::ShowBoostBonus, bonus); }
    void ShowWaveResult(const WaveResult& result) override { Each(&MatchSeatView::ShowWaveResult, result); }
    void HideWaveResult() override { Each(&MatchSeatView::HideWaveResult); }
    void PlayBoostedUp() override { Each(&MatchSeatView::PlayBoostedUp); }

private:
    template <typename... Params, typename... Args>
    void Each(void (MatchSeatView::*call)(Params...), Args&&... args) {
        for (MatchSeatView* view : views_)
            (view->*call)(args...);
    }
    std::vector<MatchSeatView*> views_;
};
