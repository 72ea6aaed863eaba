/*
 * Opens the place to draw, a window or an off-screen surface, and carries input, frames and
 * screenshots between SDL and the engine. The constructor tries the window if asked and falls back
 * to the surface, so renderer_, window_ and target_ tell the other methods which case holds. In
 * window mode a frame is painted into target_ between BeginFrame and EndFrame, then stretched over
 * the window; off-screen it lands in surface_. Sizes and pointer positions are given in the pixels
 * of options_, not of the window.
 */
#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstring>

#include "engine/Log.h"

namespace engine {
namespace {

// A null name, as from an unset variable, counts as not headless.
bool IsHeadlessDriver(const char* driver) {
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

int TranslateKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        default:
            // Plain ASCII keys keep their own code, so the A key gives 97. Zero stands for a key
            // with no translation, and Translate drops it.
            return (sym > 0 && sym < 128) ? static_cast<int>(sym) : 0;
    }
}

}  // namespace

// Accepts text such as "1280x720" with both sides from 64 to 8192. The outputs are written only on
// success, so callers can keep their defaults in them.
bool SdlPlatform::ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    int w = 0, h = 0;
    const char* b = text.data();
    auto r1 = std::from_chars(b, b + x, w);
    auto r2 = std::from_chars(b + x + 1, b + text.size(), h);
    // Each number must use up its whole part, which turns away "1280x720p", "1280 x720" and a
    // missing side. Overflow is reported through ec.
    if (r1.ec != std::errc() || r1.ptr != b + x || r2.ec != std::errc() || r2.ptr != b + text.size())
        return false;
    if (w < 64 || h < 64 || w > 8192 || h > 8192)
        return false;
    width = w;
    height = h;
    return true;
}

// The fonts come first because the painter keeps a reference to them. Failures are logged and not
// thrown, so the object is always usable afterwards.
SdlPlatform::SdlPlatform(PlatformOptions options) : options_(std::move(options)) {
    fonts_ = std::make_unique<Fonts>();
    eventsStarted_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!eventsStarted_)
        LogError(std::string("SDL events unavailable: ") + SDL_GetError());
    if (options_.mode == DisplayMode::Window)
        OpenWindow();
    // Covers both an off-screen request and a window that could not be opened, since OpenWindow
    // leaves renderer_ null when it fails.
    if (!renderer_)
        OpenOffscreen();
    if (renderer_) {
        painter_ = std::make_unique<SdlPainter>(renderer_, *fonts_);
        painter_->SetTargetSize({static_cast<float>(options_.width), static_cast<float>(options_.height)});
    } else {
        LogError(std::string("no render target: ") + SDL_GetError());
        // A painter on no renderer keeps callers working; every SDL call on it fails quietly.
        painter_ = std::make_unique<SdlPainter>(nullptr, *fonts_);
    }
}

// Things go in reverse order of dependence: the renderer draws on the surface or window, so it is
// destroyed before them. The fonts outlast the painter that refers to them. Each subsystem is quit
// only if its start succeeded, which keeps SDL's counts balanced.
SdlPlatform::~SdlPlatform() {
    painter_.reset();  // its textures belong to the renderer
    if (target_)
        SDL_DestroyTexture(target_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (eventsStarted_)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    fonts_.reset();
}

// Returns false with window_, renderer_ and target_ all null, so the off-screen path can start
// from a clean state. The video subsystem may remain started; videoStarted_ remembers that for the
// destructor.
bool SdlPlatform::OpenWindow() {
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if (IsHeadlessDriver(wanted)) {
        Log(std::string("SDL_VIDEODRIVER=") + wanted + ": drawing off-screen");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogError(std::string("no display (") + SDL_GetError() + "): drawing off-screen");
        return false;
    }
    videoStarted_ = true;
    // SDL may pick a headless driver by itself when the variable is unset, so the driver in use is
    // checked again after the start.
    if (IsHeadlessDriver(SDL_GetCurrentVideoDriver())) {
        Log("no display: drawing off-screen");
        return false;
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, SDL_WINDOW_SHOWN);
    if (!window_) {
        LogError(std::string("SDL_CreateWindow failed (") + SDL_GetError() + "): drawing off-screen");
        return false;
    }
    // An accelerated renderer is tried first, then a software one. Both must support target
    // textures, because frames are painted into target_.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_)
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                    options_.width, options_.height);
    if (!renderer_ || !target_) {
        LogError(std::string("no window renderer (") + SDL_GetError() + "): drawing off-screen");
        if (target_)
            SDL_DestroyTexture(target_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        // The pointers double as flags for the window mode, and the constructor tests renderer_
        // next, so none may be left dangling.
        target_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        return false;
    }
    // Text input is switched on only while a field has focus, so the IME stays out of the way.
    SDL_StopTextInput();
    return true;
}

bool SdlPlatform::OpenOffscreen() {
    // RGB888, not ARGB: with an alpha channel, blended text edges leave alpha below 255 in the
    // saved picture.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface_)
        return false;
    // This renderer writes into surface_, which therefore has to stay alive as long as it does.
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    return renderer_ != nullptr;
}

// Writes out only when it returns true; other events leave it untouched.
bool SdlPlatform::Translate(const SDL_Event& e, InputEvent& out) const {
    // Window coordinates to target pixels (they differ only if the window manager resized us).
    float sx = 1, sy = 1;
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0 && wh > 0) {
            // Undoes the stretch done in EndFrame: with a 1280 wide target in a 2560 wide window
            // sx is 0.5, so a click at x = 200 becomes 100.
            sx = static_cast<float>(options_.width) / ww;
            sy = static_cast<float>(options_.height) / wh;
        }
    }
    switch (e.type) {
        case SDL_QUIT:
            out = {InputEvent::Kind::Quit, 0, 0, {}, 0};
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT)
                return false;
            out = {
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                e.button.x * sx,
                e.button.y * sy,
                {},
                0};
            return true;
        case SDL_MOUSEMOTION:
            out = {InputEvent::Kind::PointerMove, e.motion.x * sx, e.motion.y * sy, {}, 0};
            return true;
        // Wheel values are scroll steps, not positions, so they are not scaled.
        case SDL_MOUSEWHEEL:
            out = {
                InputEvent::Kind::Wheel, static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y), {}, 0};
            return true;
        case SDL_TEXTINPUT:
            out = {InputEvent::Kind::TextInput, 0, 0, e.text.text, 0};
            return true;
        // Key repeat is not filtered, so a held key gives further KeyDown events.
        case SDL_KEYDOWN: {
            const int key = TranslateKey(e.key.keysym.sym);
            if (key == 0)
                return false;
            out = {InputEvent::Kind::KeyDown, 0, 0, {}, key};
            return true;
        }
        default:
            // Touch events also arrive as mouse events (the mouse is the first touch); the finger
            // events themselves are dropped so a tap is not seen twice.
            return false;
    }
}

// Skips over events with no translation, so false means the queue is drained and not that one
// event was unknown. Call it in a loop until then.
bool SdlPlatform::PollEvent(InputEvent& event) {
    if (!eventsStarted_)
        return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (Translate(e, event))
            return true;
    }
    return false;
}

// The target is chosen before Clear, which acts on whichever target is current. The returned
// painter belongs to the platform.
Painter& SdlPlatform::BeginFrame() {
    if (target_)
        SDL_SetRenderTarget(renderer_, target_);
    painter_->Clear(options_.clearColor);
    return *painter_;
}

void SdlPlatform::EndFrame() {
    if (!renderer_)
        return;
    if (window_) {
        // A null target means the window itself. The clip is lifted there so that the copy covers
        // all of it.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    } else {
        // SDL may queue draw calls; the flush carries them out so the pixels are in surface_ when
        // the frame ends.
        SDL_RenderFlush(renderer_);
    }
}

// Returns rows from top to bottom as 0xRRGGBB, options_.width values to a row. Empty means there
// is no renderer or the read failed.
std::vector<std::uint32_t> SdlPlatform::ReadPixels() {
    std::vector<std::uint32_t> pixels;
    if (!renderer_)
        return pixels;
    pixels.resize(static_cast<std::size_t>(options_.width) * options_.height);
    // The current target is remembered and put back, since after EndFrame in window mode it is the
    // window and not target_.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (target_)
        SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const int rc =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), options_.width * 4);
    if (target_)
        SDL_SetRenderTarget(renderer_, previous);
    if (rc != 0) {
        LogError(std::string("SDL_RenderReadPixels failed: ") + SDL_GetError());
        pixels.clear();
    }
    // The format leaves the top byte unused, so it is cleared to let equal colours compare equal.
    for (auto& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
    std::vector<std::uint32_t> pixels = ReadPixels();
    if (pixels.empty())
        return false;
    // The surface borrows the pixel memory instead of copying it, so the vector must live until
    // the surface is freed.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), options_.width, options_.height, 32,
                                                           options_.width * 4, SDL_PIXELFORMAT_RGB888);
    if (!shot) {
        LogError(std::string("screenshot surface: ") + SDL_GetError());
        return false;
    }
    const int rc = IMG_SavePNG(shot, path.c_str());
    // Freed before the result is tested, so both outcomes release it.
    SDL_FreeSurface(shot);
    if (rc != 0) {
        LogError("cannot save screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

// Reports the target's size even if the window has another, which matches the positions Translate
// gives.
Vec2 SdlPlatform::ScreenSize() const {
    return {static_cast<float>(options_.width), static_cast<float>(options_.height)};
}

RectPx SdlPlatform::SafeArea() const {
    return {0, 0, static_cast<float>(options_.width), static_cast<float>(options_.height)};
}

// Does nothing off-screen, where no window is presented. A refusal is only logged and drawing goes
// on.
void SdlPlatform::SetVSync(bool on) {
    if (window_ && renderer_ && SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0)
        Log(std::string("vertical sync not available: ") + SDL_GetError());
}

// Text input needs the video subsystem, so the call is ignored when that was not started.
void SdlPlatform::StartTextInput() {
    if (videoStarted_)
        SDL_StartTextInput();
}

void SdlPlatform::StopTextInput() {
    if (videoStarted_)
        SDL_StopTextInput();
}

}  // namespace engine
