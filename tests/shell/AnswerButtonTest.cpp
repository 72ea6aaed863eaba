/*
 * Checks that an answer button shows at most one of its two marks and that showing a mark again
 * restarts its animation. The tests build the button with two inactive children in a bare engine.
 * They then call the component directly and read the children's own active flags.
 */
#include "shell/AnswerButton.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "shell/anim/QuickShowObject.h"
#include "tests/engine/TestSupport.h"

namespace {

// Members are initialized in declaration order, and each of the three uses the one before it, so
// engine, button and answer must keep this order.
struct Marks {
    engine::Engine engine{enginetest::UnitSettings()};
    engine::Object* button = engine.Scenes().CreateScene("quiz")->CreateRoot("ButtonAnswer");
    AnswerButton* answer = button->AddComponent<AnswerButton>();
    Marks() {
        answer->imageCorrect = button->CreateChild("Correct");
        answer->imageWrong = button->CreateChild("Wrong");
        answer->imageCorrect->SetActive(false);
        answer->imageWrong->SetActive(false);
    }
    bool Correct() const { return answer->imageCorrect->ActiveSelf(); }
    bool Wrong() const { return answer->imageWrong->ActiveSelf(); }
};

TEST(AnswerButton, AtMostOneMarkShowsAndResetClearsBoth) {
    Marks m;
    m.answer->ResetTime();
    EXPECT_FALSE(m.Correct());
    EXPECT_FALSE(m.Wrong());
    m.answer->ShowCorrect();
    EXPECT_TRUE(m.Correct());
    EXPECT_FALSE(m.Wrong());
    m.answer->ShowWrong();
    EXPECT_FALSE(m.Correct());
    EXPECT_TRUE(m.Wrong());
    m.answer->ResetTime();
    EXPECT_FALSE(m.Correct());
    EXPECT_FALSE(m.Wrong());
}

TEST(AnswerButton, ShowingTheSameMarkAgainRestartsItsAnimation) {
    Marks m;
    auto* quick = m.answer->imageCorrect->AddComponent<anim::QuickShowObject>();
    m.answer->ShowCorrect();
    // Runs the count well down first, so that a second ShowCorrect that left it alone would miss
    // the value expected below.
    for (int i = 0; i < 20; ++i)
        m.engine.Step(enginetest::DT);
    m.answer->ShowCorrect();
    // Shown afresh: the count starts again (its first step has already run).
    EXPECT_NEAR(quick->timeCount, quick->timeToShow - enginetest::DT, 1e-4f);
    EXPECT_TRUE(m.Correct());
}

}  // namespace
