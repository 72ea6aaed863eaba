#pragma once
// The breakdown popup: draws a kanji as its component outlines, each in its own colour inside a
// frame of that colour, lists the components as buttons, and explains the selected one (a radical,
// a kanji of the table, or one of the extra table) with two ways back to the kanji list: that
// radical's group, or that kanji alone. Opened through its carrier with the kanji's list button.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "shell/PopupContent.h"

class KanjiInstant;
class RadicalInstant;
namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class PopupKanjiBreakDownController : public PopupContent<engine::Ref<engine::Button>> {
public:
    using KanjiRef = std::shared_ptr<KanjiInstant>;
    using RadicalRef = std::shared_ptr<RadicalInstant>;

    // ---- Layout -----------------------------------------------------------------------------------
    // The line and frame containers share origin and scale; their children are placed from the
    // containers' upper-left corner with y growing downwards, as the outline table has it.
    engine::Object* panelPathContainer = nullptr;
    engine::Object* panelFrameContainer = nullptr;
    engine::Object* panelComponentsContainer = nullptr;
    float lineWidth = 3;
    // A highlight frame (its images take the colour), a frame background (an image that is a
    // button) and a component button (a first label "Text", an image that takes the colour).
    std::function<engine::Object*(engine::Object* parent)> makeHighlightFrame;
    std::function<engine::Button*(engine::Object* parent)> makeFrameBackground;
    std::function<engine::Button*(engine::Object* parent)> makeComponentButton;
    engine::Object* frameDetail = nullptr;  // slides in on each selection
    engine::Image* imageSelectedComponent = nullptr;
    engine::Text* textSelectedComponent = nullptr;
    engine::Text* textSelectedDetail = nullptr;
    engine::Object* buttonOpenTargetKanji = nullptr;
    engine::Object* buttonOpenTargetRadical = nullptr;

    // ---- State ------------------------------------------------------------------------------------
    KanjiRef kanjiInstant;
    std::vector<engine::Ref<engine::Object>> allHighLightObjects;
    std::vector<engine::Ref<engine::Button>> allComponentButtons;
    KanjiRef selectedTargetKanji;
    RadicalRef selectedTargetRadical;
    int selectedIndex = -1;

    engine::Event<const KanjiRef&> OnFilterKanji;
    engine::Event<const RadicalRef&> OnFilterRadical;

    // ---- Controls ---------------------------------------------------------------------------------
    void SelectAComponent(const std::string& text, engine::Color color, int index);
    void NavigateToKanji();
    void NavigateToRadical();

    // Lines drawn now (one per contour).
    int LineCount() const;

    std::string_view Kind() const override { return "PopupKanjiBreakDownController"; }

protected:
    void Fill(const engine::Ref<engine::Button>& detail) override;

private:
    void Clear();
    void Draw();
    std::vector<engine::Object*> lines_, frames_, buttons_;
};
