/*
 * Checks how a popup carrier hands an object of any type to the content component beside it.
 * ShowPopup stores the object and activates the panel, and the content fills itself only when the
 * panel becomes visible and the stored type is the one it serves. Closing hides the panel but
 * keeps the object, which DetailAs reads back by type.
 */
#include "shell/PopupController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "shell/PopupContent.h"

namespace {

using shelltest::ShellApp;

struct KanjiStub {
    std::string kanji;
};
// A type that KanjiPopup does not serve, used to show that a mismatch is ignored.
struct WordStub {
    std::string word;
};

// A popup that serves KanjiStub and remembers what it showed.
class KanjiPopup : public PopupContent<KanjiStub> {
public:
    std::string shown;
    int fills = 0;
    int disables = 0;
    void OnDisable() override { ++disables; }

protected:
    void Fill(const KanjiStub& detail) override {
        shown = detail.kanji;
        ++fills;
    }
};

class PopupCarrier : public ::testing::Test {
protected:
    PopupCarrier() {
        // The panel is hidden before its components are added, so the first ShowPopup is a real
        // change from hidden to visible and triggers a fill.
        engine::Object* panel =
            app.engine.Scenes().GetSceneAt(0)->GetRoot(0)->CreateChild("PopupKanjiDetail");
        panel->SetActive(false);
        carrier = panel->AddComponent<PopupController>();
        content = panel->AddComponent<KanjiPopup>();
    }
    bool Visible() const { return carrier->GetObject()->ActiveSelf(); }

    ShellApp app;
    PopupController* carrier = nullptr;
    KanjiPopup* content = nullptr;
};

TEST_F(PopupCarrier, ShowingAVisiblePopupReplacesItsObjectButNotWhatItShows) {
    carrier->ShowPopup(KanjiStub{"日"});
    EXPECT_EQ(content->shown, "日");
    carrier->ShowPopup(KanjiStub{"月"});
    EXPECT_EQ(content->shown, "日") << "no refill while visible";
    ASSERT_NE(carrier->DetailAs<KanjiStub>(), nullptr);
    EXPECT_EQ(carrier->DetailAs<KanjiStub>()->kanji, "月");

    carrier->ClosePopup();
    // Activating the object directly, without ShowPopup, shows that the fill belongs to becoming
    // visible and uses the object stored last.
    carrier->GetObject()->SetActive(true);
    EXPECT_EQ(content->shown, "月") << "the next showing reads the newer object";
}

TEST_F(PopupCarrier, AnObjectOfAnotherTypeLeavesThePreviousContent) {
    carrier->ShowPopup(KanjiStub{"火"});
    carrier->ClosePopup();
    carrier->ShowPopup(WordStub{"火山"});
    EXPECT_TRUE(Visible());
    EXPECT_EQ(content->shown, "火");
    // The popup did open a second time, but its one fill is still that of the first object.
    EXPECT_EQ(content->fills, 1);
    carrier->ClosePopup();
    carrier->ShowPopup(std::any{});
    EXPECT_EQ(content->fills, 1) << "no object at all is ignored as well";
}

TEST_F(PopupCarrier, ClosingAHiddenPopupDoesNothing) {
    carrier->ShowPopup(KanjiStub{"水"});
    carrier->ClosePopup();
    // The count is taken after the first close, so any change can come only from the second one.
    const int disables = content->disables;
    carrier->ClosePopup();
    EXPECT_FALSE(Visible());
    EXPECT_EQ(content->disables, disables) << "no second hiding";
    ASSERT_NE(carrier->DetailAs<KanjiStub>(), nullptr) << "the object is kept after closing";
    EXPECT_EQ(carrier->DetailAs<KanjiStub>()->kanji, "水");
}

}  // namespace
