#pragma once
// The retained-mode UI controls. Each is a Component that draws itself in the draw pass and, for
// the interactive ones, receives pointer events through the handler interfaces.
//
//   Graphic, Text, Image, LineRenderer        drawn things (Graphic: colour, raycast target)
//   Selectable, Button, Toggle, ToggleGroup, Slider, Dropdown, InputField, ScrollRect
//   CanvasGroup, RectMask                     subtree alpha / input, clipping
//   LayoutElement, HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup, ContentSizeFitter
//
// Settings are public fields (set them in scene builders); what has to react to a change is a
// method (SetIsOn, SetValue, SetText...). Sizes are canvas units.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Painter.h"
#include "engine/PointerEvent.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Alpha of every CanvasGroup above (and on) the object.
float GroupAlpha(const Object* object);
// False when a CanvasGroup above (or on) the object is not interactable.
bool GroupsAllowInteraction(const Object* object);

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Set by a Selectable's colour transition and a Toggle's checkmark; multiplied into color.
    Color tint{1, 1, 1, 1};
    float fade = 1;

    bool IsRaycastTarget() const override { return raycastTarget; }
    Color DrawColor(const DrawContext& ctx) const;
};

class Text : public Cloneable<Text, Graphic> {
public:
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }
    std::string text;
    float fontSize = 36;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // false: lines overflow the box
    bool richText = true;
    float lineSpacing = 1;

    // Size the text wants in canvas units: width without wrapping, height wrapped at the current width.
    float PreferredWidth() const;
    float PreferredHeight() const;

    void Draw(DrawContext& ctx) override;
    float PreferredSize(int axis) const override { return axis == 0 ? PreferredWidth() : PreferredHeight(); }
    float MinSize(int) const override { return 0; }
    std::string_view Kind() const override { return "Text"; }
    TextStyle StyleFor(float pixelsPerUnit) const;
};

enum class ImageType { Simple, Sliced };

class Image : public Cloneable<Image, Graphic> {
public:
    std::shared_ptr<Sprite> sprite;  // none: a plain rectangle of `color`
    float fillAmount = 1;            // applied whenever below 1
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;
    // Sliced: the sprite's `border` (its own pixels, one canvas unit each) keeps its size and the
    // middle stretches, so rounded corners stay round on any size of box.
    ImageType type = ImageType::Simple;
    Edges border;
    // The sprite is drawn this far (canvas units) beyond the rectangle on each side: room for a
    // shadow painted into the picture. Layout and hit testing keep to the rectangle.
    Edges outset;

    void Draw(DrawContext& ctx) override;
    float PreferredSize(int axis) const override;
    float MinSize(int) const override { return 0; }
    std::string_view Kind() const override { return "Image"; }
};

// A polyline through points in the object's local space (canvas units from its pivot, y up).
class LineRenderer : public Cloneable<LineRenderer> {
public:
    std::vector<Vec3> points;
    bool loop = false;
    float width = 4;
    Color color{1, 1, 1, 1};
    int PositionCount() const { return static_cast<int>(points.size()); }
    void SetPositionCount(int n) { points.resize(n < 0 ? 0 : static_cast<std::size_t>(n)); }
    void SetPosition(int index, Vec3 p);
    void SetPositions(std::vector<Vec3> p) { points = std::move(p); }

    void Draw(DrawContext& ctx) override;
    std::string_view Kind() const override { return "Line"; }
};

class Selectable : public Component {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // defaults to a Graphic on the same object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    // Shown by the target Image instead of its own sprite while pressed (none: no swap).
    std::shared_ptr<Sprite> pressedSprite;

    // interactable and not disabled by a CanvasGroup.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void Awake() override;
    void LateUpdate(float dt) override;
    void RemapReferences(const CloneMap& map) override;
    // Hit-testable even without a graphic of its own.
    bool IsRaycastTarget() const override;

protected:
    void SetPressed(bool p) { pressed_ = p; }
    void ApplyTint();

private:
    bool pressed_ = false;
    std::shared_ptr<Sprite> releasedSprite_;  // the target's own sprite while pressedSprite shows
};

class Button : public Cloneable<Button, Selectable>,
               public IPointerClick,
               public IPointerDown,
               public IPointerUp {
public:
    // Add/Remove/Clear: replacing the handlers is Clear() then Add().
    FreshOnCopy<Event<>> onClick;

    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // Raises onClick if interactable (what a tap does).
    void Press();
    std::string_view Kind() const override { return "Button"; }
};

class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable>,
               public IPointerClick,
               public IPointerDown,
               public IPointerUp {
public:
    Graphic* graphic = nullptr;  // the checkmark, faded out while off
    FreshOnCopy<Event<bool>> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Raises onValueChanged when the value changes (also when set from code).
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return group_; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnEnable() override;
    void RemapReferences(const CloneMap& map) override;
    std::string_view Kind() const override { return "Toggle"; }
    ~Toggle() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

// At most one toggle of the group is on; with allowSwitchOff false, the one on stays on when tapped.
class ToggleGroup : public Cloneable<ToggleGroup> {
public:
    ToggleGroup() = default;
    // A copy starts without members; cloned toggles join their (mapped) group themselves.
    ToggleGroup(const ToggleGroup& other) : Cloneable(other), allowSwitchOff(other.allowSwitchOff) {}
    ~ToggleGroup() override;
    bool allowSwitchOff = false;
    const std::vector<Toggle*>& Toggles() const { return toggles_; }
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    std::vector<Toggle*> toggles_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Cloneable<Slider, Selectable>,
               public IPointerDown,
               public IPointerUp,
               public IDrag,
               public IBeginDrag {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Object* fillRect = nullptr;    // stretched from the start to the value
    Object* handleRect = nullptr;  // placed at the value
    FreshOnCopy<Event<float>> onValueChanged;

    float Value() const;
    void SetValue(float v);  // clamped (and rounded with wholeNumbers); raises onValueChanged on change
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void LateUpdate(float dt) override;
    void RemapReferences(const CloneMap& map) override;
    std::string_view Kind() const override { return "Slider"; }

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 px);
    void UpdateVisuals();
    float value_ = 0;
};

class Dropdown : public Cloneable<Dropdown, Selectable>, public IPointerClick {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };
    std::vector<OptionData> options;
    Text* captionText = nullptr;    // shows the selected option's text
    Image* captionImage = nullptr;  // shows its image, if any
    float itemHeight = 0;           // list rows; 0: the dropdown's own height
    float itemFontSize = 36;
    Color listColor{1, 1, 1, 1};
    Color itemTextColor{0.196f, 0.196f, 0.196f, 1};
    FreshOnCopy<Event<int>> onValueChanged;

    int Value() const { return value_; }
    void SetValue(int index);  // clamped to the options; raises onValueChanged on change
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    // The list popup: a root object "Dropdown List" above everything, one button per option
    // ("Item 0", "Item 1", ...), and a full-screen blocker that closes it.
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    Object* ListObject() const { return list_.Get(); }

    void OnPointerClick(const PointerEvent& e) override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;
    std::string_view Kind() const override { return "Dropdown"; }

private:
    void Set(int index, bool notify);
    int value_ = 0;
    Ref<Object> list_;
};

enum class ContentType { Standard, Password, IntegerNumber, DecimalNumber };
enum class LineType { SingleLine, MultiLine };

// Editable text. Positions are counted in code points; editing never splits a UTF-8 sequence.
class InputField : public Cloneable<InputField, Selectable>, public IPointerClick, public ITextTarget {
public:
    Text* textComponent = nullptr;   // shows the text (masked for passwords)
    Graphic* placeholder = nullptr;  // shown while the text is empty
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    int characterLimit = 0;  // code points; 0: no limit
    bool readOnly = false;
    char asteriskChar = '*';
    Color caretColor{0.196f, 0.196f, 0.196f, 1};
    FreshOnCopy<Event<std::string>> onValueChanged;  // every edit, and SetText from code
    FreshOnCopy<Event<std::string>> onEndEdit;       // focus lost or Enter
    FreshOnCopy<Event<std::string>> onSubmit;        // Enter

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);  // limited like typing; raises onValueChanged on change
    void SetTextWithoutNotify(std::string text);
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    int CaretPosition() const { return caret_; }
    void SetCaretPosition(int codePoint);
    // What the text component shows.
    std::string DisplayText() const;

    void OnPointerClick(const PointerEvent& e) override;
    void OnTextInput(const std::string& utf8) override;
    void OnKey(int key) override;
    void OnFocusLost() override;
    void OnDisable() override;
    void LateUpdate(float dt) override;
    void Draw(DrawContext& ctx) override;
    void RemapReferences(const CloneMap& map) override;
    std::string_view Kind() const override { return "InputField"; }

private:
    std::string Filter(const std::string& utf8) const;
    void Changed();
    void UpdateVisuals();
    std::string text_;
    int caret_ = 0;
    bool focused_ = false;
};

class ScrollRect : public Cloneable<ScrollRect>,
                   public IBeginDrag,
                   public IDrag,
                   public IEndDrag,
                   public IScroll {
public:
    Object* content = nullptr;
    Object* viewport = nullptr;  // none: this object
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 40;  // canvas units per wheel step
    FreshOnCopy<Event<Vec2>> onValueChanged;

    // 0..1 on each axis; y 1 is the top, x 0 the left edge.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    // Moves the content by canvas units (y up), clamped to the content's extent.
    void ScrollBy(Vec2 delta);

    void OnEnable() override;
    void LateUpdate(float dt) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;
    bool IsRaycastTarget() const override { return false; }
    void RemapReferences(const CloneMap& map) override;
    std::string_view Kind() const override { return "ScrollRect"; }

private:
    Object* View() const;
    void Clamp();
};

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips the children's drawing and hit testing to this object's rectangle.
class RectMask : public Cloneable<RectMask> {
public:
    bool ClipsChildren() const override { return true; }
};

class LayoutElement : public Cloneable<LayoutElement> {
public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    bool ignoreLayout = false;
    float MinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float PreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
    float FlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
    bool IgnoresLayout() const override { return ignoreLayout; }
};

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Layout sizes of an object: LayoutElement values win, else the largest of its components' values.
float LayoutMinSize(const Object& o, int axis);
float LayoutPreferredSize(const Object& o, int axis);
float LayoutFlexibleSize(const Object& o, int axis);

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool DrivesLayout() const override { return true; }

protected:
    std::vector<Object*> LayoutChildren() const;
    // Places a child along an axis: pos from the parent's left (axis 0) or top (axis 1) edge.
    static void SetChildAlongAxis(Object& child, int axis, float pos, float size);
    float AlignmentOnAxis(int axis) const;  // 0, 0.5 or 1
};

// Children in a row (horizontal) or a column (vertical), in child order.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    void ApplyLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}
    float ChildSize(const Object& c, int axis, int which) const;  // which: 0 min, 1 preferred, 2 flexible
    float Total(int axis, int which) const;

private:
    int mainAxis_;
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() : Cloneable(0) {}
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() : Cloneable(1) {}
};

class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float MinSize(int axis) const override { return PreferredSize(axis); }
    float PreferredSize(int axis) const override;
    void ApplyLayout(int axis) override;

private:
    void Grid(int& columns, int& rows) const;
};

// Sets the object's own size to its layout size along the chosen axes.
class ContentSizeFitter : public Cloneable<ContentSizeFitter> {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    bool DrivesLayout() const override { return true; }
    void ApplyLayout(int axis) override;
};

}  // namespace engine
