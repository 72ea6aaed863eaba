#pragma once
// Shared helpers of the engine tests: a painter that records what was drawn, and an engine with a
// registered scene built by a lambda.

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Painter.h"

namespace enginetest {

constexpr float DT = 1.0f / 30.0f;

struct DrawCall {
    std::string kind;  // "rect", "sprite", "text", "lines", "push", "pop"
    engine::RectPx rect;
    std::string text;
    engine::Color color;
    std::vector<engine::Vec2> points;  // "lines"
    float width = 0;                   // "lines"
};

class RecordingPainter : public engine::Painter {
public:
    explicit RecordingPainter(engine::Vec2 size = {1080, 1920}) : size_(size) {}
    engine::Vec2 TargetSize() const override { return size_; }
    void FillRect(const engine::RectPx& r, engine::Color c) override {
        calls.push_back({"rect", r, {}, c, {}, 0});
    }
    void DrawSprite(const engine::Sprite& s, const engine::RectPx& r, const engine::ImageStyle& st) override {
        calls.push_back({"sprite", r, s.Name(), st.tint, {}, 0});
    }
    void DrawText(const std::string& t, const engine::RectPx& r, const engine::TextStyle& st) override {
        calls.push_back({"text", r, t, st.color, {}, 0});
    }
    engine::Vec2 MeasureText(const std::string& t, const engine::TextStyle& st, float) override {
        return {static_cast<float>(t.size()) * st.size * 0.5f, st.size};
    }
    void DrawLines(const std::vector<engine::Vec2>& points, float width, engine::Color c, bool) override {
        calls.push_back({"lines", {}, {}, c, points, width});
    }
    void PushClip(const engine::RectPx& r) override { calls.push_back({"push", r, {}, {}, {}, 0}); }
    void PopClip() override { calls.push_back({"pop", {}, {}, {}, {}, 0}); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.kind == "text")
                out.push_back(c.text);
        return out;
    }
    std::vector<DrawCall> calls;

private:
    engine::Vec2 size_;
};

// An engine whose screen is 1080x1920 pixels, so one canvas unit is one pixel.
inline engine::EngineSettings UnitSettings() {
    engine::EngineSettings s;
    s.screenSize = {1080, 1920};
    return s;
}

// A child with a fixed rect: anchored at the parent's lower-left corner, pivot lower-left.
inline engine::Object* Box(engine::Object* parent, const std::string& name, float x, float y, float w,
                           float h) {
    engine::Object* o = parent->CreateChild(name);
    o->rect.Place({0, 0}, {x, y}, {w, h});
    return o;
}

}  // namespace enginetest
