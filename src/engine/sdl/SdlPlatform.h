#pragma once
// The Platform on SDL2: a portrait window with an accelerated (else software) renderer, or, headless,
// a software renderer over an off-screen RGB888 surface with no window at all. Both draw the frame
// into a target that keeps its pixels until the next BeginFrame, so a screenshot can be taken after
// EndFrame either way. With no display the window falls back to headless, never exits.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "engine/Painter.h"
#include "engine/sdl/SdlPainter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
union SDL_Event;

namespace engine {

enum class DisplayMode { Window, Headless };

struct PlatformOptions {
    int width = 540;
    int height = 960;
    DisplayMode mode = DisplayMode::Window;
    std::string title = "Mirelo";
    Color clearColor{0, 0, 0, 1};
};

class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(PlatformOptions options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False only when not even an off-screen target could be made (then frames draw nothing).
    bool Ok() const { return renderer_ != nullptr; }
    bool Headless() const { return window_ == nullptr; }

    bool PollEvent(InputEvent& event) override;
    Painter& BeginFrame() override;
    void EndFrame() override;
    bool SaveScreenshot(const std::string& path) override;
    Vec2 ScreenSize() const override;
    RectPx SafeArea() const override;
    void StartTextInput() override;
    void StopTextInput() override;

    // Waits for the display's refresh on present (window only; off-screen frames never wait).
    void SetVSync(bool on);

    // The last drawn frame as 0xRRGGBB per pixel, row by row; empty on failure.
    std::vector<std::uint32_t> ReadPixels();

    Fonts& GetFonts() { return *fonts_; }
    SdlPainter& GetPainter() { return *painter_; }

    // Parses "540x960"; false (and the sizes untouched) for anything else or sizes out of 64..8192.
    static bool ParseSize(const std::string& text, int& width, int& height);

private:
    bool OpenWindow();
    bool OpenOffscreen();
    bool Translate(const SDL_Event& in, InputEvent& out) const;

    PlatformOptions options_;
    std::unique_ptr<Fonts> fonts_;
    bool videoStarted_ = false;
    bool eventsStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Texture* target_ = nullptr;   // window target (kept for screenshots)
    std::unique_ptr<SdlPainter> painter_;
};

}  // namespace engine
