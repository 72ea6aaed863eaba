// The formation lesson popup on real kanji given hand-made lesson fields: which panel, steps and
// controls each formation type shows, what stands in for a missing picture, and the matching game
// it starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KanjiListHarness.h"
#include "content/KanjiInstant.h"
#include "localization/LanguageManager.h"
#include "screens/kanjilist/PopupKanjiDetailController.h"
#include "screens/kanjilist/PopupKanjiLearnController.h"

namespace kanjilisttest {
namespace {

// Opens the formation lesson of a kanji from its detail popup and walks through its steps,
// checking which panel, paging buttons and texts show. LessonFields swaps the dictionary entry for
// a copy with chosen lesson fields and puts the first one back when it goes out of scope.
// OpenLesson then hands that entry to the screen, so the swap has to come before it. A lesson
// opens only for an unlocked kanji, which is why the tests unlock theirs first, except the one
// about the refusal.
constexpr const char* POPUP = "KanjiList/PopupKanjiLearn/Card";

// Puts a copy of a table kanji with other lesson fields in its place for the test's length.
class LessonFields {
public:
    // The kanji must be in the table, because the entry found is dereferenced straight away. The
    // explanation is passed for both language fields, so one expected text serves English and
    // Vietnamese.
    LessonFields(const std::string& kanji, int formType, const std::string& explain,
                 const std::string& reference)
        : slot_(DataBaseManager::KanjiDict.Find(kanji)), original_(*slot_) {
        // The reference stays valid while the slot is overwritten, because original_ still owns
        // the kanji it points to.
        const KanjiInstant& k = *original_;
        *slot_ = std::make_shared<KanjiInstant>(
            k.Kanji(), k.MeaningEn(), k.MeaningVi(), k.Reading(), k.Furigana(), k.MaxLevel(), k.Components(),
            k.Similar(), k.SValues(), k.PairWords(), formType, explain, explain, reference);
    }
    // Puts back the very same object and not an equal copy, so comparisons by pointer with the
    // kanji list hold again afterwards.
    ~LessonFields() { *slot_ = original_; }

private:
    // Members are initialised in the order of their declaration, and original_ reads through
    // slot_, so slot_ must stay first.
    std::shared_ptr<KanjiInstant>* slot_;
    std::shared_ptr<KanjiInstant> original_;
};

// The kanji is set before the screen opens, which makes the detail popup come up on it. The tap
// can be refused, so the result does not prove that the lesson is visible.
PopupKanjiLearnController* OpenLesson(KanjiListApp& app, const std::string& kanji) {
    GameManager::KanjiToShowList = {*DataBaseManager::KanjiDict.Find(kanji)};
    GameManager::KanjiToShow = GameManager::KanjiToShowList[0];
    app.Open();
    EXPECT_TRUE(app.Run("tap KanjiList/PopupKanjiDetail/Card/Tools/ButtonLearn"));
    app.driver->StepFrames(2);
    return app.Find<PopupKanjiLearnController>();
}

bool Shown(KanjiListApp& app, const std::string& path) {
    return app.Visible(std::string(POPUP) + "/" + path);
}

TEST(KanjiLesson, ALockedKanjiHasNoLesson) {
    KanjiListApp app;
    GameManager::KanjiToShowList = {*DataBaseManager::KanjiDict.Find("時")};
    GameManager::KanjiToShow = GameManager::KanjiToShowList[0];
    app.Open();
    ASSERT_TRUE(app.Run("tap KanjiList/PopupKanjiDetail/Card/Tools/ButtonLearn"));
    ASSERT_TRUE(app.Run("frames 2"));
    EXPECT_FALSE(app.Visible("KanjiList/PopupKanjiLearn"));
    // The refusal is told by a toast while the lesson popup stays hidden.
    EXPECT_EQ(app.Toast(), LanguageManager::GetText("kanjilist.notification.unlocktolearn"));
}

TEST(KanjiLesson, EachFormationShowsItsPanelStepsAndStandInsForMissingPictures) {
    // The next flag stands for a lesson of two steps. Without it the lesson starts on its last
    // step, so finish shows from the beginning. Type 4 has a test of its own below.
    struct Case {
        int type;
        const char* explain;
        const char* reference;
        const char* panel;  // "" : none
        bool next, waitText;
        const char* why;
    } cases[] = {
        {1, "A drawing of the sun.", "", "PanelTuongHinh1", true, false, "pictograph: two steps"},
        {2, "One line above.", "above", "PanelChiSu2", false, false, "indicative: one step, finish at once"},
        {3, "Sun and temple.", "a b c", "PanelHoiY3", true, false, "compound ideograph: two steps"},
        {5, "", "", "", false, true, "no lesson for type 5: the waiting text and finish only"},
    };
    for (Languages language : {Languages::English, Languages::Vietnamese}) {
        KanjiListApp app(language);
        app.out = Artifacts(language == Languages::English ? "en" : "vi");
        app.Unlock({"時"});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.why);
            // Lives for one pass of the loop, so each case copies the table's own kanji and not
            // the fields of the case before.
            LessonFields fields("時", c.type, c.explain, c.reference);
            auto* l = OpenLesson(app, "時");
            ASSERT_NE(l, nullptr);
            ASSERT_TRUE(app.Visible("KanjiList/PopupKanjiLearn"));
            // The names are compared as strings, so a single panel may show for types 1 to 3. The
            // empty name of type 5 matches none, and the four must be hidden.
            for (const char* panel : {"PanelTuongHinh1", "PanelChiSu2", "PanelHoiY3", "PanelHinhThanh4"})
                EXPECT_EQ(Shown(app, panel), std::string(panel) == c.panel) << panel;
            EXPECT_EQ(Shown(app, "TextWait"), c.waitText);
            // Finish and next exclude each other: finish belongs to the last step, next to the
            // steps before it.
            EXPECT_EQ(Shown(app, "Paging/ButtonFinish"), !c.next);
            EXPECT_EQ(Shown(app, "Paging/ButtonNext"), c.next);
            EXPECT_FALSE(Shown(app, "Paging/ButtonPrev"));
            ASSERT_TRUE(app.Run("screenshot $OUT/60-lesson-type" + std::to_string(c.type) + "-step0.png"));
            if (c.next) {
                ASSERT_TRUE(app.Run(std::string("tap ") + POPUP + "/Paging/ButtonNext"));
                ASSERT_TRUE(app.Run("frames 2"));
                EXPECT_TRUE(Shown(app, "Paging/ButtonPrev"));
                EXPECT_TRUE(Shown(app, "Paging/ButtonFinish"));
                EXPECT_FALSE(Shown(app, "Paging/ButtonNext"));
                ASSERT_TRUE(
                    app.Run("screenshot $OUT/61-lesson-type" + std::to_string(c.type) + "-step1.png"));
            }
            if (c.type == 1) {
                // Step1 is on show only because the tap on next came first, so these checks have
                // to follow the paging above.
                EXPECT_TRUE(Shown(app, "PanelTuongHinh1/Step1/TextWait")) << "no picture: its waiting text";
                EXPECT_FALSE(Shown(app, "PanelTuongHinh1/Step1/ImageKanji"));
                EXPECT_EQ(l->textTH1_Explain->text, c.explain);
            }
            if (c.type == 2) {
                EXPECT_FALSE(Shown(app, "PanelChiSu2/Step0/ImageKanji")) << "no picture: the slot hides";
                EXPECT_EQ(l->textCS2_Explain->text, c.explain);
            }
            if (c.type == 3) {
                // The reference "a b c" splits at the spaces into three names, and each takes a
                // slot even though no picture is found for it.
                EXPECT_EQ(l->panelImageHY3_Kanji->ChildCount(), 3) << "a third name gets a slot of its own";
                for (int i = 0; i < l->panelImageHY3_Kanji->ChildCount(); ++i)
                    EXPECT_FALSE(l->panelImageHY3_Kanji->GetChild(i)->ActiveSelf())
                        << "no picture: slot hidden";
                EXPECT_FALSE(Shown(app, "PanelHoiY3/Step1/TextWait"));
                // Goes back to the first step to see its controls return, then forward again,
                // because the shared ending below taps finish and that shows only on the last
                // step.
                ASSERT_TRUE(app.Run(std::string("tap ") + POPUP + "/Paging/ButtonPrev"));
                EXPECT_FALSE(Shown(app, "Paging/ButtonPrev"));
                EXPECT_TRUE(Shown(app, "Paging/ButtonNext"));
                EXPECT_FALSE(Shown(app, "Paging/ButtonFinish"));
                ASSERT_TRUE(app.Run(std::string("tap ") + POPUP + "/Paging/ButtonNext"));
            }
            ASSERT_TRUE(app.Run(std::string("tap ") + POPUP + "/Paging/ButtonFinish"));
            ASSERT_TRUE(app.Run("frames 1"));
            EXPECT_FALSE(app.Visible("KanjiList/PopupKanjiLearn"));
        }
    }
}

TEST(KanjiLesson, APhonoSemanticKanjiNamesItsRadicalAndItsSoundPart) {
    for (Languages language : {Languages::English, Languages::Vietnamese}) {
        KanjiListApp app(language);
        app.out = Artifacts(language == Languages::English ? "en" : "vi");
        app.Unlock({"時"});
        // No LessonFields here: the table's own entry for 時 supplies the type and the components.
        auto* l = OpenLesson(app, "時");  // 日 decides the meaning, 寺 the reading
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(Shown(app, "PanelHinhThanh4"));
        EXPECT_EQ(l->textHT4_Components->text, "日 寺");
        EXPECT_EQ(l->textHT4_Radical->text, "日");
        EXPECT_EQ(l->textHT4_Component->text, "寺");
        // Find returns a pointer to a shared pointer, so the first star reaches the shared pointer
        // and the second the kanji.
        const auto& tera = **DataBaseManager::KanjiDict.Find("寺");
        EXPECT_EQ(l->textHT4_ComponentPronounce->text, tera.GetOnYomi() + "\n" + tera.Meaning());
        ASSERT_TRUE(app.Run("screenshot $OUT/62-lesson-type4-step0.png"));
        ASSERT_TRUE(app.Run(std::string("tap ") + POPUP + "/Paging/ButtonNext"));
        ASSERT_TRUE(app.Run("frames 2"));
        ASSERT_TRUE(app.Run("screenshot $OUT/63-lesson-type4-step1.png"));

        // Three components named: the radical line and the parts, but no sound part.
        l->GetComponent<PopupController>()->ClosePopup();
        LessonFields fields("時", 4, "", "日 土 寸");
        l->GetComponent<PopupController>()->ShowPopup(l->GetComponent<PopupController>()->DetailObject);
        ASSERT_TRUE(app.Run("frames 2"));
        EXPECT_EQ(l->textHT4_Components->text, "日 土 寸");
        EXPECT_EQ(l->textHT4_Radical->text, "日");
        // With "日 寺" a single part is left beside the radical, and it gives the sound. With "日 土
        // 寸" two are left, 土 and 寸, so neither is named and the reading stays empty.
        EXPECT_EQ(l->textHT4_Component->text, "");
        EXPECT_EQ(l->textHT4_ComponentPronounce->text, "");
    }
}

TEST(KanjiLesson, ItsMatchingGameTakesThisKanjiAndTwoOfItsGrade) {
    KanjiListApp app;
    // A reference to the dictionary's shared pointer, so the comparisons below ask for the same
    // object and not for an equal one.
    const auto& toki = *DataBaseManager::KanjiDict.Find("時");
    std::vector<std::string> other;
    // Takes the first other kanji of the same grade; the check for an empty list keeps any further
    // ones out.
    for (const auto& k : DataBaseManager::KanjiList)
        if (k != toki && k->SValues().Grade == toki->SValues().Grade && other.empty())
            other.push_back(k->Kanji());
    // With just these two unlocked, one candidate remains for the second place in the game, so the
    // expected kanji is certain however the game picks.
    app.Unlock({"時", other[0]});
    auto* l = OpenLesson(app, "時");
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(app.Run(std::string("tap ") + POPUP + "/ButtonPlay"));
    // A copy of the list, taken before the game's scene loads, so later changes to the static list
    // do not reach the checks.
    const auto game = GameManager::Game_KanjiList;
    // Fatal, since the lines below index three entries.
    ASSERT_EQ(game.size(), 3u);
    EXPECT_EQ(game[0], toki);
    EXPECT_EQ(game[1]->Kanji(), other[0]) << "the one other unlocked kanji of the grade";
    EXPECT_EQ(game[2]->GetUnlock(), 0) << "and one locked kanji of the grade";
    EXPECT_EQ(game[2]->SValues().Grade, toki->SValues().Grade);
    EXPECT_EQ(GameManager::KanjiToShow, toki);
    EXPECT_EQ(GameManager::GameLoadScreen, ScreenName::KanjiList);
    // The scene changes over several frames, and the pointer is tested first because there may be
    // no scene at that index in between.
    ASSERT_TRUE(app.StepUntil([&] {
        engine::Scene* s = app.app->Scenes().GetSceneAt(0);
        return s && s->Name() == ScreenManager::NameOf(ScreenName::KanjiMatchingGame);
    }));
}

}  // namespace
}  // namespace kanjilisttest
