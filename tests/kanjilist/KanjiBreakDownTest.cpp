// The breakdown popup on the shipped outline table: what it draws and selects for real kanji, its
// two ways back to the list, and what a damaged outline or a kanji of many parts gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KanjiListHarness.h"
#include "content/KanjiInstant.h"
#include "core/ColorManager.h"
#include "localization/LanguageManager.h"
#include "screens/kanjilist/KanjiOutline.h"
#include "screens/kanjilist/PopupKanjiBreakDownController.h"
#include "screens/kanjilist/PopupKanjiDetailController.h"
#include "shell/PopupController.h"

namespace kanjilisttest {
namespace {

// Opens the breakdown popup through the screen's own controls, or on a hand-built button, and
// compares the drawn lines, part buttons, highlights and selected part with the kanji's component
// data. OpenBreakDown is the usual way in: it sets the kanji to show, opens the list and taps
// through from the detail popup. The dictionaries and GameManager are static and shared with the
// app under test, so data has to be in place before a popup is shown. ManyParts adds its own
// entries to those dictionaries and takes them out when it goes out of scope.
constexpr const char* POPUP = "KanjiList/PopupKanjiBreakDown";

// The list opened on `kanji` with its detail shown, then the breakdown from the detail.
PopupKanjiBreakDownController* OpenBreakDown(KanjiListApp& app, const std::string& kanji, bool open = true) {
    // With open set to false the detail popup must already be up on the wanted kanji. The kanji
    // argument is not read then, and the checks below fail if the detail is not visible.
    if (open) {
        // Find gives a pointer to the stored entry and it is dereferenced at once, so the kanji
        // has to exist in the table.
        GameManager::KanjiToShowList = {*DataBaseManager::KanjiDict.Find(kanji)};
        GameManager::KanjiToShow = GameManager::KanjiToShowList[0];
        app.Open();
    }
    // These are EXPECT and not ASSERT because a fatal assertion returns without a value, which
    // does not compile in a function that returns a pointer.
    EXPECT_TRUE(app.Visible("KanjiList/PopupKanjiDetail"));
    EXPECT_TRUE(app.Visible("KanjiList/PopupKanjiDetail/Card/Tools/ButtonBreakDown")) << "it has an outline";
    EXPECT_TRUE(app.Run("tap KanjiList/PopupKanjiDetail/Card/Tools/ButtonBreakDown"));
    app.driver->StepFrames(3);
    return app.Find<PopupKanjiBreakDownController>();
}

int ShownHighlights(PopupKanjiBreakDownController* b) {
    int shown = 0;
    // The conditional binds last, so this adds 1 only for a frame that exists and is active. A
    // null entry counts as not shown.
    for (const auto& frame : b->allHighLightObjects)
        shown += frame && frame->ActiveSelf() ? 1 : 0;
    return shown;
}

TEST(KanjiBreakDown, KanjiOfTheTableAreDrawnWithTheirFirstPartSelected) {
    struct Case {
        const char* kanji;
        const char* file;
    } cases[] = {{"国", "kuni"}, {"時", "toki"}, {"会", "kai"}, {"鬱", "utsu"}};
    for (Languages language : {Languages::English, Languages::Vietnamese}) {
        KanjiListApp app(language);
        app.out = Artifacts(language == Languages::English ? "en" : "vi");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kanji);
            auto* b = OpenBreakDown(app, c.kanji);
            ASSERT_NE(b, nullptr);
            // This is a reference into the kanji the popup holds, so it is used only while that
            // kanji is still on show.
            const auto& parts = b->kanjiInstant->Components();
            EXPECT_EQ(b->kanjiInstant->Kanji(), c.kanji);
            EXPECT_EQ(b->allComponentButtons.size(), parts.size());
            // At least one line per part, not exactly one, because a part's outline may hold
            // several contours.
            EXPECT_GE(b->LineCount(), static_cast<int>(parts.size()));
            EXPECT_EQ(b->selectedIndex, 0);
            EXPECT_EQ(ShownHighlights(b), 1);
            EXPECT_EQ(b->textSelectedComponent->text, parts[0]);
            ASSERT_TRUE(app.Run("seconds 1"));
            ASSERT_TRUE(app.Run(std::string("screenshot $OUT/50-breakdown-") + c.file + ".png"));
        }
    }
}

TEST(KanjiBreakDown, ARadicalThatIsAKanjiOffersBothWaysBackAndEachWorks) {
    KanjiListApp app;
    auto* b = OpenBreakDown(app, "時");  // 日 (a radical and a kanji) and 寺 (a kanji)
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(app.Visible(std::string(POPUP) + "/Card/PanelTargets/ButtonOpenTargetRadical"));
    EXPECT_TRUE(app.Visible(std::string(POPUP) + "/Card/PanelTargets/ButtonOpenTargetKanji"));
    // The reading is looked for inside the detail text, so other text around it does not matter.
    EXPECT_NE(b->textSelectedDetail->text.find(b->selectedTargetKanji->Reading()), std::string::npos);
    ASSERT_TRUE(b->allComponentButtons[1]);
    // The click is raised on the button object itself, with no tap path. Part 1 is the second
    // button, since the index counts from 0.
    b->allComponentButtons[1]->onClick.Raise();
    ASSERT_TRUE(app.Run("frames 1"));
    EXPECT_EQ(b->selectedIndex, 1);
    EXPECT_EQ(ShownHighlights(b), 1);
    EXPECT_FALSE(app.Visible(std::string(POPUP) + "/Card/PanelTargets/ButtonOpenTargetRadical"));
    EXPECT_TRUE(app.Visible(std::string(POPUP) + "/Card/PanelTargets/ButtonOpenTargetKanji"));
    // Checked before the dereference on the next line, as a part need not lead to a kanji.
    ASSERT_TRUE(b->selectedTargetKanji);
    EXPECT_EQ(b->selectedTargetKanji->Kanji(), "寺");

    // Shown again: drawn afresh with the first part selected.
    b->GetComponent<PopupController>()->ClosePopup();
    ASSERT_TRUE(app.Run("frames 1"));
    b = OpenBreakDown(app, "時", false);
    // The index was 1 when the popup closed, so 0 shows that the selection was reset and not kept.
    EXPECT_EQ(b->selectedIndex, 0);

    ASSERT_TRUE(app.Run(std::string("tap ") + POPUP + "/Card/PanelTargets/ButtonOpenTargetRadical"));
    ASSERT_TRUE(app.Run("frames 2"));
    EXPECT_FALSE(app.Visible(POPUP));
    EXPECT_FALSE(app.Visible("KanjiList/PopupKanjiDetail"));
    // The way by radical closes both popups and leaves the list sorted by radical, with the group
    // of the selected part open.
    EXPECT_EQ(app.List()->sortAttribute, KanjiInstant::RadicalType);
    EXPECT_EQ(app.List()->filterValues, "[日]");
    for (const auto& k : app.List()->ShownKanji())
        EXPECT_EQ(k->SValues().Radical, "日");

    // From the group, 時 again, and its second part, 寺, alone.
    engine::Object* content = app.List()->scrollViewContentKanji;
    // Cards are found by the text of their "Kanji" child, and children without such a label are
    // passed over. The detail is opened through the list's own card handler.
    for (int i = 0; i < content->ChildCount(); ++i)
        if (engine::Object* label = content->GetChild(i)->Find("Kanji"))
            if (label->GetComponent<engine::Text>()->text == "時")
                app.List()->ShowCardDetail(content->GetChild(i)->GetComponent<engine::Button>());
    ASSERT_TRUE(app.Run("frames 2"));
    b = OpenBreakDown(app, "時", false);
    b->allComponentButtons[1]->onClick.Raise();
    ASSERT_TRUE(app.Run("frames 1"));
    ASSERT_TRUE(b->selectedTargetKanji);
    // Copied before the tap, so the comparison below does not depend on what the popup holds once
    // it has closed.
    const std::string target = b->selectedTargetKanji->Kanji();
    ASSERT_TRUE(app.Run(std::string("tap ") + POPUP + "/Card/PanelTargets/ButtonOpenTargetKanji"));
    ASSERT_TRUE(app.Run("frames 2"));
    // Fatal, because the next line indexes the first entry.
    ASSERT_EQ(app.List()->ShownKanji().size(), 1u);
    EXPECT_EQ(app.List()->ShownKanji()[0]->Kanji(), target);
    EXPECT_EQ(app.List()->filterValues, "[日]") << "the open group and its caption stay";
}

// A hand-made kanji of eight parts with an outline of eight blocks, some points damaged.
class ManyParts {
public:
    // Enters the kanji and its outline under the same key in two dictionaries. The popup needs
    // both, and the number of blocks must equal the number of parts for anything to be drawn.
    ManyParts() {
        std::vector<std::string> parts;
        outline_.clear();
        for (int i = 0; i < 8; ++i) {
            parts.push_back("?");
            // A blank line separates blocks, and none follows the last one. The test later cuts
            // off a block at this same separator.
            if (i > 0)
                outline_ += "\n\n";
            // Lays the blocks out four to a row. Block 5, for example, gets x = 100 + 300 * 1 =
            // 400 and y = 100 + 1500 * 1 = 1600.
            const int x = 100 + 300 * (i % 4), y = 100 + 1500 * (i / 4);
            // Block 0 reads "100,100 x,1 300,100 ,5 300,1000 C1,2,3 C100,9 1,". Its usable corners
            // are 100,100 and 300,100 and 300,1000; the other tokens are malformed or leave a
            // segment unfinished.
            outline_ += std::to_string(x) + "," + std::to_string(y) + " x,1 " + std::to_string(x + 200) +
                        "," + std::to_string(y) + " ,5 " + std::to_string(x + 200) + "," +
                        std::to_string(y + 900) + " C1,2,3 C" + std::to_string(x) + ",9 1,";
        }
        DataBaseManager::KanjiDict.Insert(
            KANJI, std::make_shared<KanjiInstant>(KANJI, "test", "test", "", "", 0, parts,
                                                  std::array<std::string, 3>{}, KanjiSortValues{"一", 1, 5},
                                                  std::vector<std::string>{}, 0, "", "", ""));
        DataBaseManager::KanjiComponentDict.Insert(KANJI, outline_);
    }
    // The entries are erased and nothing is put back, so KANJI has to be a key that the table does
    // not hold itself.
    ~ManyParts() {
        DataBaseManager::KanjiDict.Erase(KANJI);
        DataBaseManager::KanjiComponentDict.Erase(KANJI);
    }
    static constexpr const char* KANJI = "〇";

private:
    std::string outline_;
};

// Builds the least a list card needs for the popup: a button whose child named "Kanji" carries the
// text.
engine::Button* LabelledButton(engine::Object* parent, const std::string& text) {
    engine::Object* o = parent->CreateChild("TestButton");
    o->CreateChild("Kanji")->AddComponent<engine::Text>()->text = text;
    return o->AddComponent<engine::Button>();
}

TEST(KanjiBreakDown, APaletteCyclesPastSevenPartsAndADamagedOutlineDrawsNothing) {
    KanjiListApp app;
    // Declared after the app, so it is destroyed first and the entries go while the app still
    // exists.
    ManyParts fixture;
    app.Open();
    auto* b = app.Find<PopupKanjiBreakDownController>();
    engine::Button* button = LabelledButton(app.app->Scenes().GetSceneAt(0)->GetRoot(0), ManyParts::KANJI);
    auto* carrier = b->GetComponent<PopupController>();
    carrier->ShowPopup(engine::Ref<engine::Button>(button));
    ASSERT_TRUE(app.Run("frames 2"));
    ASSERT_EQ(b->LineCount(), 8) << "one contour per block; damaged points are skipped";
    ASSERT_EQ(b->allComponentButtons.size(), 8u);
    // Line i can stand for part i only because each block here gives exactly one contour.
    const auto line = [&](int i) {
        return b->panelPathContainer->GetChild(i)->GetComponent<engine::LineRenderer>();
    };
    EXPECT_EQ(line(0)->PositionCount(), 3) << "three corners; the open segment at the end is not drawn";
    // Seven colours serve eight parts, so index 7 wraps to 7 % 7 = 0. Red is compared with the
    // first line and green with the palette entry itself.
    EXPECT_EQ(line(7)->color.r, line(0)->color.r) << "the eighth part takes the first colour again";
    EXPECT_EQ(line(7)->color.g, ColorManager::ConvertHex(kanjioutline::PALETTE[0]).g);
    EXPECT_EQ(b->textSelectedDetail->text, LanguageManager::GetText("kanjilist.detail.empty"));
    EXPECT_FALSE(app.Visible(std::string(POPUP) + "/Card/PanelTargets/ButtonOpenTargetKanji"));
    EXPECT_FALSE(app.Visible(std::string(POPUP) + "/Card/PanelTargets/ButtonOpenTargetRadical"));
    ASSERT_TRUE(app.Run("screenshot $OUT/51-breakdown-eight-parts.png"));
    carrier->ClosePopup();
    ASSERT_TRUE(app.Run("frames 1"));

    // One block too few for the parts: an empty popup.
    std::string* outline = DataBaseManager::KanjiComponentDict.Find(ManyParts::KANJI);
    *outline = outline->substr(0, outline->rfind("\n\n"));
    carrier->ShowPopup(engine::Ref<engine::Button>(button));
    ASSERT_TRUE(app.Run("frames 2"));
    EXPECT_EQ(b->LineCount(), 0);
    EXPECT_TRUE(b->allComponentButtons.empty());
    int frames = 0;
    // A destroyed child can still be listed in its container, so only children not marked
    // destroyed are counted.
    for (int i = 0; i < b->panelFrameContainer->ChildCount(); ++i)
        frames += b->panelFrameContainer->GetChild(i)->IsDestroyed() ? 0 : 1;
    EXPECT_EQ(frames, 0) << "no frames";
}

}  // namespace
}  // namespace kanjilisttest
