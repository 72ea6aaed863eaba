/*
 * Draws one headless frame of a toast over the world map and saves it as a picture to look at; it
 * asserts nothing. The message mixes accented Latin letters, kanji and colour markup.
 */
#include <gtest/gtest.h>
#include "CoreTestSupport.h"
#include "engine/sdl/SdlPlatform.h"
TEST(ZzShot, Toast) {
    engine::PlatformOptions o; o.mode = engine::DisplayMode::Headless; o.clearColor = {0.3f,0.5f,0.7f,1};
    engine::SdlPlatform platform(o);
    coretest::CoreEngine app;
    app.engine.SetScreenSize(platform.ScreenSize());
    app.engine.SetMeasurePainter(&platform.GetPainter());
    app.Switch(ScreenName::WorldMap, true);
    NotificationController::Instance()->ShowNotification("Không đủ vàng — <color=#FFAE00>漢字</color> not enough gold to unlock this kanji");
    app.engine.RunFrame(platform, 0.1f);
    platform.SaveScreenshot("/tmp/toast.png");
}
