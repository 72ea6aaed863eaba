// Contacts of a moving sensor with static boxes: the overlap rule at the edges, start and end
// events as the sensor moves frame by frame, boxes that hide or belong to another engine, scaled
// boxes and a sensor switched off in the middle of a contact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Collision.h"
#include "engine/Engine.h"
#include "tests/engine/TestSupport.h"

using namespace engine;
using enginetest::Box;
using enginetest::DT;

namespace {

TEST(Collision, OverlapNeedsAPositiveArea) {
    struct Case {
        const char* what;
        CanvasRect a, b;
        bool overlaps;
    };
    const Case cases[] = {
        {"apart", {{0, 0}, {10, 10}}, {{20, 0}, {30, 10}}, false},
        {"edges meet", {{0, 0}, {10, 10}}, {{10, 0}, {20, 10}}, false},
        {"corners meet", {{0, 0}, {10, 10}}, {{10, 10}, {20, 20}}, false},
        {"a sliver", {{0, 0}, {10, 10}}, {{9.5f, 9.5f}, {20, 20}}, true},
        {"inside", {{0, 0}, {10, 10}}, {{4, 4}, {6, 6}}, true},
        {"crossing bars", {{0, 4}, {10, 6}}, {{4, 0}, {6, 10}}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps) << c.what;
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << c.what << " (reversed)";
    }
}

class ContactTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = engine.Scenes().CreateScene("Main")->CreateRoot("Canvas");
        canvas->rect.Place({0, 0}, {0, 0}, {1080, 1920});
        canvas->rect.pivot = {0, 0};
        // Frames as the match's slots: 100x100 objects whose boxes are 5x5 at their centres.
        for (int i = 0; i < 3; ++i) {
            Object* frame =
                Box(canvas, "Frame" + std::to_string(i), 200.0f * static_cast<float>(i), 0, 100, 100);
            frame->SetTag("ComponentsFrame");
            frame->AddComponent<BoxCollider2D>()->size = {5, 5};
            frames.push_back(frame);
        }
        card = Box(canvas, "Card", 0, 500, 60, 60);
        sensor = card->AddComponent<ContactSensor>();
        sensor->OnContactStart.Add([this](Object* o) { log.push_back("+" + o->Name()); });
        sensor->OnContactEnd.Add([this](Object* o) { log.push_back("-" + o->Name()); });
        sensor->SetSensing(true);
        engine.Step(DT);
    }
    // Puts the card's centre at (x, y) and runs a frame.
    void MoveTo(float x, float y) {
        card->rect.anchoredPosition = {x - 30, y - 30};
        engine.Step(DT);
    }

    // Before the engine: its teardown ends the last contacts, which the handlers still log.
    std::vector<std::string> log;
    Engine engine{enginetest::UnitSettings()};
    Object* canvas = nullptr;
    Object* card = nullptr;
    ContactSensor* sensor = nullptr;
    std::vector<Object*> frames;
};

TEST_F(ContactTest, StartAndEndFollowTheMovingCard) {
    MoveTo(50, 50);   // over frame 0's centre
    MoveTo(60, 60);   // still over it
    MoveTo(140, 50);  // between the frames: frame 0's centre box left behind
    MoveTo(250, 50);  // over frame 1
    MoveTo(250, 300);
    EXPECT_EQ(log, (std::vector<std::string>{"+Frame0", "-Frame0", "+Frame1", "-Frame1"}));
    EXPECT_FALSE(sensor->Touches(frames[1]));
}

TEST_F(ContactTest, OnlyTheBoxNotTheObjectCounts) {
    // The card overlaps frame 0's rectangle at its corner but not the 5x5 box at its centre.
    MoveTo(100, 100);
    EXPECT_TRUE(log.empty()) << "a corner over the frame's rectangle is no contact";
    MoveTo(75, 75);
    EXPECT_EQ(log, (std::vector<std::string>{"+Frame0"}));
}

TEST_F(ContactTest, TwoBoxesAtOnceStartInRegistryOrder) {
    // A wide card over two centres at once.
    card->rect.sizeDelta = {260, 60};
    card->rect.anchoredPosition = {-30 + 100 - 130 + 50, 20};
    engine.Step(DT);
    EXPECT_EQ(log, (std::vector<std::string>{"+Frame0", "+Frame1"}));
}

TEST_F(ContactTest, HidingOrDisablingABoxEndsItsContact) {
    MoveTo(50, 50);
    frames[0]->SetActive(false);
    engine.Step(DT);
    EXPECT_EQ(log, (std::vector<std::string>{"+Frame0", "-Frame0"}));
    frames[0]->SetActive(true);
    engine.Step(DT);
    EXPECT_EQ(log.back(), "+Frame0") << "shown again under the card: a new contact";
    frames[0]->GetComponent<BoxCollider2D>()->SetEnabled(false);
    engine.Step(DT);
    EXPECT_EQ(log.back(), "-Frame0");
}

TEST_F(ContactTest, SensingOffEndsEveryContactAndTestsNothing) {
    MoveTo(50, 50);
    sensor->SetSensing(false);
    EXPECT_EQ(log, (std::vector<std::string>{"+Frame0", "-Frame0"}));
    MoveTo(250, 50);
    EXPECT_EQ(log.size(), 2u) << "nothing is tested while the sensor is off";
}

TEST_F(ContactTest, BoxesScaleWithTheirObjects) {
    Object* seller = Box(canvas, "Seller", 0, 1000, 200, 100);
    seller->SetTag("ShopSeller");
    seller->AddComponent<BoxCollider2D>()->size = {300, 150};  // 1.5 times the area itself
    engine.Step(DT);
    MoveTo(-60, 1050);  // left of the area, inside its enlarged box
    EXPECT_EQ(log, (std::vector<std::string>{"+Seller"}));
    seller->rect.localScale = {0.5f, 0.5f, 1};
    MoveTo(-60, 1050);
    EXPECT_EQ(log.back(), "-Seller") << "a smaller object has a smaller box";
}

TEST_F(ContactTest, BoxesOfAnotherEngineAreNotSeen) {
    Engine other(enginetest::UnitSettings());
    Object* root = other.Scenes().CreateScene("Other")->CreateRoot("Canvas");
    root->rect.Place({0, 0}, {0, 0}, {1080, 1920});
    Object* foreign = Box(root, "Foreign", 0, 0, 100, 100);
    foreign->AddComponent<BoxCollider2D>()->size = {100, 100};
    other.Step(DT);
    MoveTo(50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"+Frame0"}));
}

}  // namespace
