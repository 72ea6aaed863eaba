#include <gtest/gtest.h>

#include <string>

#include "engine/AppSingleton.h"
#include "tests/engine/TestSupport.h"

using namespace engine;
using enginetest::DT;

namespace {

struct Keeper : Component {
    std::string_view Kind() const override { return "Keeper"; }
};

// Scenes 0 and 1 start empty; the tests place their own keepers.
void RegisterEmptyScenes(Engine& engine) {
    for (int i = 0; i < 2; ++i)
        engine.Scenes().Register(i, "Scene" + std::to_string(i), [](Scene&) {});
}

Keeper* PlaceKeeper(Scene* scene, const std::string& name, const std::string& tag = "Untagged") {
    Object* root = scene->CreateRoot(name);
    root->SetTag(tag);
    return root->AddComponent<Keeper>();
}

}  // namespace

TEST(AppSingleton, InstanceFindsAHiddenOneAndKeepsItAcrossASwitch) {
    Engine engine(enginetest::UnitSettings());
    RegisterEmptyScenes(engine);
    AppSingleton<Keeper> registry;
    EXPECT_EQ(registry.Instance(), nullptr) << "no keeper loaded: none is found";
    Scene* s0 = engine.Scenes().LoadScene(0);
    Keeper* keeper = PlaceKeeper(s0, "Keeper");
    keeper->GetObject()->SetActive(false);
    ASSERT_EQ(registry.Instance(), keeper) << "a hidden keeper is still found";
    engine.Scenes().LoadScene(1);
    engine.Step(DT);
    engine.Step(DT);
    EXPECT_EQ(engine.Scenes().Find("Keeper"), keeper->GetObject()) << "the found keeper survives the switch";
    EXPECT_EQ(registry.Instance(), keeper);
}

TEST(AppSingleton, InstanceSkipsAKeeperDestroyedThisFrame) {
    Engine engine(enginetest::UnitSettings());
    RegisterEmptyScenes(engine);
    AppSingleton<Keeper> registry;
    Scene* s0 = engine.Scenes().LoadScene(0);
    Keeper* leaving = PlaceKeeper(s0, "Leaving");
    Keeper* staying = PlaceKeeper(s0, "Staying");
    ASSERT_EQ(registry.Instance(), leaving);
    Destroy(leaving->GetObject());
    EXPECT_EQ(registry.Live(), nullptr) << "a keeper marked for removal no longer counts";
    EXPECT_EQ(registry.Instance(), staying) << "the next live keeper takes the place at once";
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
        Engine engine(enginetest::UnitSettings());
        RegisterEmptyScenes(engine);
        AppSingleton<Keeper> registry;
        Scene* s0 = engine.Scenes().LoadScene(0);
        Keeper* first = PlaceKeeper(s0, "First", "Player");
        ASSERT_EQ(registry.Register(first, KeepOnClaim::AcrossSwitches), Claim::Registered);
        EXPECT_EQ(registry.Register(first, KeepOnClaim::AcrossSwitches), Claim::AlreadyRegistered);
        if (c.firstLeaves)
            Destroy(first->GetObject());
        Keeper* second = PlaceKeeper(s0, "Second", c.secondTag);
        EXPECT_EQ(registry.Register(second, KeepOnClaim::AcrossSwitches), c.expected);
        EXPECT_EQ(second->GetObject()->IsDestroyed(), !c.secondRegistered);
        EXPECT_EQ(registry.Live(), c.secondRegistered ? second : first);
    }
}

TEST(AppSingleton, AClaimWithItsScreenGoesWithTheScreen) {
    Engine engine(enginetest::UnitSettings());
    RegisterEmptyScenes(engine);
    AppSingleton<Keeper> registry;
    Scene* s0 = engine.Scenes().LoadScene(0);
    Keeper* overlay = PlaceKeeper(s0, "Overlay");
    ASSERT_EQ(registry.Register(overlay, KeepOnClaim::WithScreen), Claim::Registered);
    Scene* s1 = engine.Scenes().LoadScene(1);
    engine.Step(DT);
    engine.Step(DT);
    EXPECT_EQ(engine.Scenes().Find("Overlay"), nullptr) << "a claim alone does not keep the overlay";
    EXPECT_EQ(registry.Live(), nullptr);

    Keeper* next = PlaceKeeper(s1, "NextOverlay");
    EXPECT_EQ(registry.Register(next, KeepOnClaim::WithScreen), Claim::Registered)
        << "the next screen's overlay takes the place of the one that went";
}

TEST(AppSingleton, ResetForgetsTheRegisteredOne) {
    Engine engine(enginetest::UnitSettings());
    RegisterEmptyScenes(engine);
    AppSingleton<Keeper> registry;
    Scene* s0 = engine.Scenes().LoadScene(0);
    Keeper* first = PlaceKeeper(s0, "First", "Player");
    ASSERT_EQ(registry.Register(first, KeepOnClaim::AcrossSwitches), Claim::Registered);
    registry.Reset();
    Keeper* second = PlaceKeeper(s0, "Second", "Player");
    EXPECT_EQ(registry.Register(second, KeepOnClaim::AcrossSwitches), Claim::Registered)
        << "after a reset, a copy with the same tag is no longer a duplicate";
}
