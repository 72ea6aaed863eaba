#pragma once
// A painter that records the texts drawn, one a line, and hands every call on to the real painter:
// screenshot tests read what a screen says without parsing pixels.

#include <string>
#include <vector>

#include "engine/Painter.h"

namespace testsupport {

class TextRecorder : public engine::Painter {
public:
    explicit TextRecorder(engine::Painter& inner) : inner_(inner) {}
    engine::Vec2 TargetSize() const override { return inner_.TargetSize(); }
    void FillRect(const engine::RectPx& r, engine::Color c) override { inner_.FillRect(r, c); }
    void DrawSprite(const engine::Sprite& s, const engine::RectPx& r, const engine::ImageStyle& st) override {
        inner_.DrawSprite(s, r, st);
    }
    void DrawText(const std::string& t, const engine::RectPx& r, const engine::TextStyle& st) override {
        texts += t + "\n";
        inner_.DrawText(t, r, st);
    }
    engine::Vec2 MeasureText(const std::string& t, const engine::TextStyle& st, float w) override {
        return inner_.MeasureText(t, st, w);
    }
    void DrawLines(const std::vector<engine::Vec2>& p, float w, engine::Color c, bool loop) override {
        inner_.DrawLines(p, w, c, loop);
    }
    void DrawRibbon(const std::vector<engine::Vec2>& p, const std::vector<float>& w,
                    const std::vector<engine::Color>& c) override {
        inner_.DrawRibbon(p, w, c);
    }
    void PushClip(const engine::RectPx& r) override { inner_.PushClip(r); }
    void PopClip() override { inner_.PopClip(); }
    std::string texts;

private:
    engine::Painter& inner_;
};

}  // namespace testsupport
