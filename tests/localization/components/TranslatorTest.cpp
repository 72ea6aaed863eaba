/*
 * Checks how labels that hold language keys turn into texts, once for a translator that serves a
 * whole screen and once for one that sits on a panel. Each test builds a small tree under one
 * canvas, adds the translator and then steps the engine, since the translation happens during a
 * step and not when the component is added. What counts is which labels are tagged and visible at
 * that first moment: those are translated once, and the others keep their key. The language is
 * global, so the fixture sets it back to English around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/HiddenTranslator.h"
#include "localization/LanguageTranslator.h"
#include "localization/LocaleTextTag.h"

namespace {

// One frame at 30 frames a second; the tests step frame by frame, so a change shows in the step
// right after it.
constexpr float kFrame = 1.0f / 30;

class TranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::GameLanguage = Languages::English;
        scene = engine.Scenes().CreateScene("screen");
        root = scene->CreateRoot("Canvas");
    }
    void TearDown() override { GameManager::GameLanguage = Languages::English; }

    // Creates the label with its key as text; the tag is optional so that tests can show that
    // untagged labels are left alone.
    engine::Text* Label(engine::Object* parent, const std::string& name, const std::string& text,
                        bool tagged) {
        engine::Object* object = parent->CreateChild(name);
        if (tagged)
            object->SetTag(std::string(LOCALE_TEXT_TAG));
        auto* label = object->AddComponent<engine::Text>();
        label->text = text;
        return label;
    }

    engine::Engine engine;
    engine::Scene* scene = nullptr;
    engine::Object* root = nullptr;
};

}  // namespace

TEST_F(TranslatorTest, ScreenTranslatorTranslatesTheTaggedLabelsShownWhenTheScreenOpens) {
    // The spaces around the key must not spoil the lookup, and they are gone from the result.
    auto* padded = Label(root, "Close", " share.close ", true);
    // Two keys joined by a plus are looked up one by one. The plus disappears and two spaces
    // remain, which is why the check expects "Kanji  Level".
    auto* composite = Label(root, "Title", "share.kanji + share.level", true);
    auto* untagged = Label(root, "Plain", "share.close", false);
    engine::Object* hiddenPanel = root->CreateChild("Hidden");
    auto* hidden = Label(hiddenPanel, "Later", "share.cancel", true);
    hiddenPanel->SetActive(false);
    engine::Object* noLabel = root->CreateChild("NoLabel");
    // Tagged but without a text component, so the translator finds an object it cannot translate.
    noLabel->SetTag(std::string(LOCALE_TEXT_TAG));
    root->CreateChild("Translator")->AddComponent<LanguageTranslator>();

    engine::LogCapture log;
    engine.Step(kFrame);

    EXPECT_EQ(padded->text, "Close");
    EXPECT_EQ(composite->text, "Kanji  Level");
    EXPECT_EQ(untagged->text, "share.close") << "untagged labels are not the translator's";
    EXPECT_TRUE(log.ErrorLines().empty()) << "a tagged object without a label is skipped quietly";

    // Showing the panel later does not start the translation again, although its label is tagged.
    hiddenPanel->SetActive(true);
    engine.Step(kFrame);
    EXPECT_EQ(hidden->text, "share.cancel") << "a label hidden when the screen opened keeps its key";

    GameManager::GameLanguage = Languages::Vietnamese;
    engine.Step(kFrame);
    EXPECT_EQ(padded->text, "Close") << "a translated label keeps its language";
}

TEST_F(TranslatorTest, PanelTranslatorWithItsOwnLabelTranslatesOnlyThatLabel) {
    engine::Object* panel = root->CreateChild("Panel");
    auto* own = panel->AddComponent<engine::Text>();
    // The translator uses the label on its own object even without a tag, and then leaves the
    // tagged child alone.
    own->text = "share.close";  // not tagged
    auto* child = Label(panel, "Child", "share.cancel", true);
    panel->AddComponent<HiddenTranslator>();
    panel->SetActive(false);
    // This step runs while the panel is hidden, so the translation seen below comes from its first
    // showing.
    engine.Step(kFrame);

    panel->SetActive(true);
    engine.Step(kFrame);
    EXPECT_EQ(own->text, "Close");
    EXPECT_EQ(child->text, "share.cancel");
}

TEST_F(TranslatorTest, PanelTranslatorTranslatesAtItsFirstShowingOnly) {
    engine::Object* panel = root->CreateChild("Panel");
    auto* shown = Label(panel, "Shown", "share.close", true);
    auto* untagged = Label(panel, "Untagged", "share.close", false);
    auto* hiddenChild = Label(panel, "HiddenChild", "share.cancel", true);
    hiddenChild->GetObject()->SetActive(false);
    auto* translator = panel->AddComponent<HiddenTranslator>();
    panel->SetActive(false);
    engine.Step(kFrame);
    EXPECT_FALSE(translator->isTraslated) << "nothing happens while the panel is hidden";

    panel->SetActive(true);
    engine.Step(kFrame);
    EXPECT_TRUE(translator->isTraslated);
    EXPECT_EQ(shown->text, "Close");
    EXPECT_EQ(untagged->text, "share.close");

    panel->SetActive(false);
    // The child is switched on while the panel is hidden, so it becomes visible together with the
    // second showing and would be translated if that ran again.
    hiddenChild->GetObject()->SetActive(true);
    engine.Step(kFrame);
    // The capture starts just before the second showing. Looking up "Close" as if it were a key
    // would log the message counted below.
    engine::LogCapture log;
    panel->SetActive(true);
    engine.Step(kFrame);
    EXPECT_EQ(hiddenChild->text, "share.cancel") << "hidden at the first showing: keeps its key";
    EXPECT_EQ(shown->text, "Close");
    EXPECT_EQ(log.CountContaining("Cannot find language key: "), 0) << "nothing is looked up again";
}
