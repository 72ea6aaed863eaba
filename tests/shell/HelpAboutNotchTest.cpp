// The help panel, the about screen's links and the notch fillers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Browser.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "shell/AboutController.h"
#include "shell/HelpController.h"
#include "shell/LongScreenPadder.h"
#include "tests/engine/TestSupport.h"

namespace {

using enginetest::DT;

TEST(HelpController, OpensThePanelHidingTheListedObjectsAndClosingShowsThemAll) {
    engine::Engine engine(enginetest::UnitSettings());
    engine::Object* root = engine.Scenes().CreateScene("help")->CreateRoot("root");
    auto* help = root->AddComponent<HelpController>();
    help->panelText = root->CreateChild("Text");
    help->panelCover = root->CreateChild("Cover");
    help->buttonCloseHelp = root->CreateChild("Close");
    for (engine::Object* o : {help->panelText, help->panelCover, help->buttonCloseHelp})
        o->SetActive(false);
    engine::Object* header = root->CreateChild("Header");
    engine::Object* hiddenBefore = root->CreateChild("HiddenBefore");
    hiddenBefore->SetActive(false);

    // An empty list must leave Header alone, so this first round also proves that the panel's
    // three parts open by themselves.
    help->ShowHelp();  // no list: only the panel opens
    EXPECT_TRUE(help->panelText->ActiveSelf() && help->panelCover->ActiveSelf() &&
                help->buttonCloseHelp->ActiveSelf());
    EXPECT_TRUE(header->ActiveSelf());
    help->HideHelp();

    // The list mixes a visible object with one that was already hidden, because closing treats
    // them alike and activates both.
    help->needToHideObjects = {header, hiddenBefore};
    help->ShowHelp();
    EXPECT_FALSE(header->ActiveSelf());
    help->HideHelp();
    EXPECT_FALSE(help->panelText->ActiveSelf() || help->panelCover->ActiveSelf() ||
                 help->buttonCloseHelp->ActiveSelf());
    EXPECT_TRUE(header->ActiveSelf());
    EXPECT_TRUE(hiddenBefore->ActiveSelf()) << "nothing is remembered: every listed object shows again";
}

TEST(AboutController, EachLinkOpensItsAddressInTheBrowser) {
    std::vector<std::string> opened;
    // The launcher is shared by the whole process and captures the local vector by reference. It
    // therefore has to be reset before the vector goes out of scope, and no real browser opens in
    // the meantime.
    engine::Browser::SetLauncherForTests([&](const std::string& url) { opened.push_back(url); });
    engine::Engine engine(enginetest::UnitSettings());
    auto* about = engine.Scenes().CreateScene("about")->CreateRoot("root")->AddComponent<AboutController>();
    about->LinkToWikiaKanji();
    about->LinkToWikiaArticle();
    about->LinkToOuterSite();
    about->outerSiteUrl = "file:///etc/passwd";  // a setting that is no web address opens nothing
    about->LinkToOuterSite();
    engine::Browser::SetLauncherForTests({});
    // Four calls leave three entries: the two wiki links and the outer site at its default
    // address. The last call, with the file address, adds nothing.
    EXPECT_EQ(opened, (std::vector<std::string>{about->wikiaKanjiUrl, about->wikiaArticleUrl,
                                                "https://www.edrdg.org/wiki/index.php/KANJIDIC_Project"}));
}

TEST(LongScreenPadder, SizesTheTopAndBottomStripsApartInCanvasUnits) {
    // The safe area is given in pixels with y down, so the top strip is safe.y and the bottom one
    // is screen height - safe.y - safe height, both scaled to canvas units and never below 0.
    struct Case {
        const char* name;
        engine::Vec2 screen;  // pixels
        engine::RectPx safe;  // pixels, y down
        float top, bottom;    // canvas units
    };
    // A 540 × 960 screen is half the canvas scale: a pixel is two units.
    const Case cases[] = {
        {"no cut-outs", {1080, 1920}, {0, 0, 1080, 1920}, 0, 0},
        {"120 pixels less, 40 of them at the bottom", {1080, 1920}, {0, 80, 1080, 1800}, 80, 40},
        {"a top notch on a half-size screen", {540, 960}, {0, 30, 540, 930}, 60, 0},
        {"a safe area reported taller than the screen", {1080, 1920}, {0, -10, 1080, 2000}, 0, 0},
    };
    // For the second case the bottom is 1920 - 80 - 1800 = 40. For the half-size screen 30 pixels
    // become 60 units. For the oversized area the top would be -10 and the bottom 1920 + 10 - 2000
    // = -70, and both are cut to 0.
    for (const Case& c : cases) {
        engine::EngineSettings settings;
        settings.screenSize = c.screen;
        engine::Engine engine(settings);
        // The safe area has to be known before the root is activated, because the strips take
        // their sizes at that moment.
        engine.SetSafeArea(c.safe);
        engine::Scene* scene = engine.Scenes().CreateScene("pad");
        engine::Object* root = scene->CreateRoot("root");
        // The root stays hidden while the components are added, so the padder does not run before
        // its two panels are assigned.
        root->SetActive(false);
        auto* padder = root->AddComponent<LongScreenPadder>();
        padder->panelTop = root->CreateChild("Top");
        padder->panelBottom = root->CreateChild("Bottom");
        // The height of 999 is deliberately wrong: even a screen without cut-outs must overwrite
        // it with 0. The width must survive.
        padder->panelTop->rect.sizeDelta = {1080, 999};
        engine::Object* placed = root->CreateChild("Placed");
        placed->rect.Stretch();
        placed->AddComponent<LongScreenPlacer>();
        root->SetActive(true);
        // No frame has been stepped, so the sizes must already be set when activation returns.
        EXPECT_FLOAT_EQ(padder->panelTop->rect.sizeDelta.y, c.top) << c.name;
        EXPECT_FLOAT_EQ(padder->panelTop->rect.sizeDelta.x, 1080) << c.name << ": the width stays";
        EXPECT_FLOAT_EQ(padder->panelBottom->rect.sizeDelta.y, c.bottom) << c.name;
        // Offsets are y-up, so a negative upper offset pulls the stretched panel's top edge down
        // by the height of the strip. The right edge stays at 0.
        EXPECT_FLOAT_EQ(placed->rect.OffsetMax().y, -c.top)
            << c.name << ": the panel's top edge below the strip";
        EXPECT_FLOAT_EQ(placed->rect.OffsetMax().x, 0) << c.name;
    }
}

}  // namespace
