/*
 * Drives an AppSingleton registry through a real engine with two empty scenes and checks which
 * component holds the single place. A component gets there in two ways: Instance searches for one,
 * or a component claims it through Register. Live only reports the current holder. The tests then
 * destroy a holder, switch scenes or reset the registry, and check who holds the place and whose
 * object still exists.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/AppSingleton.h"
#include "tests/engine/TestSupport.h"

using namespace engine;
using enginetest::DT;

namespace {

// Overrides nothing but Kind, so a keeper never claims the place by itself; each claim is a direct
// Register call in a test.
struct Keeper : Component {
    std::string_view Kind() const override { return "Keeper"; }
};

// An engine with two empty scenes, scene 0 loaded, and a registry of keepers.
struct World {
    // Declared before the registry, so it is destroyed after it.
    Engine engine{enginetest::UnitSettings()};
    AppSingleton<Keeper> registry;
    Scene* s0 = nullptr;

    World() {
        for (int i = 0; i < 2; ++i)
            engine.Scenes().Register(i, "Scene" + std::to_string(i), [](Scene&) {});
        s0 = engine.Scenes().LoadScene(0);
    }
    // A single-mode switch to scene 1, run to its end.
    Scene* SwitchToScene1() {
        Scene* s1 = engine.Scenes().LoadScene(1);
        engine.Step(DT);
        engine.Step(DT);
        return s1;
    }
};

// Keepers placed without a tag argument share "Untagged", so they count as copies of each other
// when they claim.
Keeper* PlaceKeeper(Scene* scene, const std::string& name, const std::string& tag = "Untagged") {
    Object* root = scene->CreateRoot(name);
    root->SetTag(tag);
    return root->AddComponent<Keeper>();
}

}  // namespace

TEST(AppSingleton, InstanceFindsAHiddenOneAndKeepsItAcrossASwitch) {
    World w;
    EXPECT_EQ(w.registry.Instance(), nullptr) << "no keeper loaded: none is found";
    Keeper* keeper = PlaceKeeper(w.s0, "Keeper");
    // Hidden before the first successful lookup, so Instance has to find it while inactive.
    keeper->GetObject()->SetActive(false);
    ASSERT_EQ(w.registry.Instance(), keeper) << "a hidden keeper is still found";
    w.SwitchToScene1();
    EXPECT_EQ(w.engine.Scenes().Find("Keeper"), keeper->GetObject())
        << "the found keeper survives the switch";
    EXPECT_EQ(w.registry.Instance(), keeper);
}

TEST(AppSingleton, InstanceSkipsAKeeperDestroyedThisFrame) {
    World w;
    Keeper* leaving = PlaceKeeper(w.s0, "Leaving");
    Keeper* staying = PlaceKeeper(w.s0, "Staying");
    ASSERT_EQ(w.registry.Instance(), leaving);
    Destroy(leaving->GetObject());
    // Live must be read before Instance, which would fill the empty place with the next keeper.
    EXPECT_EQ(w.registry.Live(), nullptr) << "a keeper marked for removal no longer counts";
    EXPECT_EQ(w.registry.Instance(), staying) << "the next live keeper takes the place at once";
}

TEST(AppSingleton, ClaimsInAwakeDecideWhichCopySurvives) {
    struct Case {
        const char* name;
        const char* secondTag;
        bool firstLeaves;  // the first keeper is destroyed before the second claims
        Claim expected;
        bool secondRegistered;
    };
    const Case cases[] = {
        {"same tag: the copy removes itself", "Player", false, Claim::Duplicate, false},
        {"another tag takes the place", "Other", false, Claim::Registered, true},
        {"the registered one left: the copy takes the place", "Player", true, Claim::Registered, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Keeper* first = PlaceKeeper(w.s0, "First", "Player");
        ASSERT_EQ(w.registry.Register(first, KeepOnClaim::AcrossSwitches), Claim::Registered);
        // A repeated claim by the holder is told apart from a copy's, although the tag is the
        // same.
        EXPECT_EQ(w.registry.Register(first, KeepOnClaim::AcrossSwitches), Claim::AlreadyRegistered);
        if (c.firstLeaves)
            Destroy(first->GetObject());
        Keeper* second = PlaceKeeper(w.s0, "Second", c.secondTag);
        EXPECT_EQ(w.registry.Register(second, KeepOnClaim::AcrossSwitches), c.expected);
        // No Step runs in between: Register itself marks a duplicate's object. In the first row
        // both tags are "Player", so second is destroyed and first stays live.
        EXPECT_EQ(second->GetObject()->IsDestroyed(), !c.secondRegistered);
        EXPECT_EQ(w.registry.Live(), c.secondRegistered ? second : first);
    }
}

TEST(AppSingleton, AClaimWithItsScreenGoesWithTheScreen) {
    World w;
    Keeper* overlay = PlaceKeeper(w.s0, "Overlay");
    ASSERT_EQ(w.registry.Register(overlay, KeepOnClaim::WithScreen), Claim::Registered);
    Scene* s1 = w.SwitchToScene1();
    EXPECT_EQ(w.engine.Scenes().Find("Overlay"), nullptr) << "a claim alone does not keep the overlay";
    EXPECT_EQ(w.registry.Live(), nullptr);
    // Has the same default tag as the first overlay, so this claim would be a Duplicate if that
    // one still held the place.
    Keeper* next = PlaceKeeper(s1, "NextOverlay");
    EXPECT_EQ(w.registry.Register(next, KeepOnClaim::WithScreen), Claim::Registered)
        << "the next screen's overlay takes the place of the one that went";
}

TEST(AppSingleton, ResetForgetsTheRegisteredOne) {
    World w;
    Keeper* first = PlaceKeeper(w.s0, "First", "Player");
    ASSERT_EQ(w.registry.Register(first, KeepOnClaim::AcrossSwitches), Claim::Registered);
    w.registry.Reset();
    // The first keeper is still in the scene, so only the reset lets this one register.
    Keeper* second = PlaceKeeper(w.s0, "Second", "Player");
    EXPECT_EQ(w.registry.Register(second, KeepOnClaim::AcrossSwitches), Claim::Registered)
        << "after a reset, a copy with the same tag is no longer a duplicate";
}
