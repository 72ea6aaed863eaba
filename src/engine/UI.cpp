/*
 * Implements the canvas controls: graphics that paint themselves, controls that react to pointer
 * and keys, scrolling, and the layout groups that place children. Pointer and key handlers change
 * a control's state through one setter, which updates the linked graphics and then raises the
 * event; LateUpdate applies the visuals again for the controls whose public fields may have been
 * changed directly. Canvas coordinates grow upwards and screen pixels downwards, so code crossing
 * between them flips y and scales by pixels per unit. Text positions such as the caret count code
 * points and are turned into byte offsets only when the string is edited.
 */
#include "engine/UI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RichText.h"
#include "engine/Scene.h"

namespace engine {
namespace {

// ---- UTF-8 ----

bool IsContinuation(unsigned char c) {
    // UTF-8 bytes after the first of a character have the form 10xxxxxx; counting the other bytes
    // counts the characters.
    return (c & 0xC0) == 0x80;
}

int CodePointCount(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c))
            ++n;
    return n;
}

// Byte offset of the code point with the given index (the size for an index past the end).
std::size_t ByteOffset(const std::string& s, int index) {
    if (index <= 0)
        return 0;
    int n = 0;
    // In "aéb" the é takes bytes 1 and 2, so index 2 gives offset 3. The result falls on the start
    // of a character or the end of the string, so cutting there splits no character.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!IsContinuation(static_cast<unsigned char>(s[i])) && n++ == index)
            return i;
    return s.size();
}

std::string TruncateCodePoints(const std::string& s, int count) {
    return s.substr(0, ByteOffset(s, count));
}

// Decodes the code points (invalid bytes count as one each).
std::vector<std::uint32_t> Decode(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + static_cast<std::size_t>(len) > s.size())
            len = 1;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. E4 B8 AD gives 4, then 0x138, then 0x4E2D.
        std::uint32_t cp = len == 1 ? c : (c & (0x7F >> len));
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// Rough size of text when nothing can measure it (pure tests): CJK glyphs a full em wide, others half.
Vec2 EstimateText(const std::string& text, float size, float lineSpacing, float maxWidth) {
    float widest = 0, line = 0;
    int lines = 1;
    for (std::uint32_t cp : Decode(text)) {
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        const float w = cp >= 0x2E80 ? size : size * 0.5f;
        // Lines break at any character, not just at spaces. The line > 0 test lets a glyph wider
        // than maxWidth stand alone instead of producing empty lines.
        if (maxWidth > 0 && line + w > maxWidth && line > 0) {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        }
        line += w;
    }
    widest = std::max(widest, line);
    return {widest, lines * size * 1.2f * lineSpacing};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float Axis(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vec2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

}  // namespace

// ---- groups ----

float GroupAlpha(const Object* object) {
    float a = 1;
    // The object's own groups count as well as those of its ancestors, and the values multiply: a
    // group at 0.5 inside another at 0.5 gives 0.25.
    for (const Object* o = object; o; o = o->Parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled())
                a *= g->alpha;
    return a;
}

bool GroupsAllowInteraction(const Object* object) {
    for (const Object* o = object; o; o = o->Parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->interactable)
                return false;
    return true;
}

// ---- Graphic, Text, Image, LineRenderer ----

Color Graphic::DrawColor(const DrawContext& ctx) const {
    // Tint carries the control's state and fade a toggle's on or off, so neither has to overwrite
    // the colour set by the user.
    Color c = Multiply(color, tint);
    c.a *= ctx.alpha * fade;
    return c;
}

TextStyle Text::StyleFor(float pixelsPerUnit) const {
    TextStyle s;
    s.size = fontSize * pixelsPerUnit;
    s.color = color;
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    // The alignment value counts row by row through a 3 by 3 grid: 5 gives 5 % 3 = 2, right, and 5
    // / 3 = 1, middle.
    const int a = static_cast<int>(alignment);
    s.halign = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Center : HAlign::Right;
    s.valign = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
    s.wrap = wrap;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    // <size=N> in a text is given in canvas units, like fontSize.
    s.markupScale = pixelsPerUnit;
    return s;
}

void Text::Draw(DrawContext& ctx) {
    if (text.empty())
        return;
    TextStyle style = StyleFor(ctx.pixelsPerUnit);
    style.color = DrawColor(ctx);
    if (style.color.a <= 0)
        return;
    ctx.painter.DrawText(text, ctx.rect, style);
}

float Text::PreferredWidth() const {
    Engine* e = GetEngine();
    Painter* p = e ? e->MeasurePainter() : nullptr;
    if (!p)
        return EstimateText(richText ? StripRichText(text) : text, fontSize, lineSpacing, 0).x;
    // Measured at the pixel size the text is drawn at and divided back to canvas units, so the
    // result agrees with the drawn glyphs.
    const float ppu = e->CanvasScale();
    return p->MeasureText(text, StyleFor(ppu), 0).x / ppu;
}

float Text::PreferredHeight() const {
    Engine* e = GetEngine();
    // With wrap on, the height depends on the object's present width, so the width has to be
    // settled before this is asked.
    const float width = wrap && GetObject() ? GetObject()->Size().x : 0;
    Painter* p = e ? e->MeasurePainter() : nullptr;
    if (!p)
        return EstimateText(richText ? StripRichText(text) : text, fontSize, lineSpacing, width).y;
    const float ppu = e->CanvasScale();
    return p->MeasureText(text, StyleFor(ppu), width * ppu).y / ppu;
}

void Image::Draw(DrawContext& ctx) {
    const Color c = DrawColor(ctx);
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (c.a <= 0 || fill <= 0)
        return;
    if (sprite) {
        ImageStyle style;
        style.tint = c;
        style.fillAmount = fill;
        style.fillMethod = fillMethod;
        style.preserveAspect = preserveAspect;
        if (type == ImageType::Sliced) {
            style.slice = border;
            style.sliceScale = ctx.pixelsPerUnit;
        }
        const float s = ctx.pixelsPerUnit;
        // The outset grows the drawn picture beyond the object's rectangle on each side; the
        // object's own size, which layout reads, is unchanged.
        const RectPx r{ctx.rect.x - outset.left * s, ctx.rect.y - outset.top * s,
                       ctx.rect.w + (outset.left + outset.right) * s, ctx.rect.h + (outset.top + outset.bottom) * s};
        ctx.painter.DrawSprite(*sprite, r, style);
        return;
    }
    RectPx r = ctx.rect;
    // Without a sprite the fill is a cut rectangle. Vertical fills from the bottom: at height 100
    // and fill 0.3 the top moves down 70 and 30 remain. Other methods fill from the left.
    if (fillMethod == FillMethod::Vertical) {
        r.y += r.h * (1 - fill);
        r.h *= fill;
    } else {
        r.w *= fill;
    }
    ctx.painter.FillRect(r, c);
}

float Image::PreferredSize(int axis) const {
    if (!sprite)
        return 0;
    return static_cast<float>(axis == 0 ? sprite->Width() : sprite->Height());
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && index < PositionCount())
        points[static_cast<std::size_t>(index)] = p;
}

void LineRenderer::Draw(DrawContext& ctx) {
    if (points.size() < 2 && !(loop && points.size() > 2))
        return;
    // Points are offsets from the object's pivot in canvas units. The pivot's y counts from the
    // bottom, hence 1 - pivot.y in pixels; z is ignored.
    const Vec2 pivot = GetObject()->rect.pivot;
    const float px = ctx.rect.x + ctx.rect.w * pivot.x;
    const float py = ctx.rect.y + ctx.rect.h * (1 - pivot.y);
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (const Vec3& p : points)
        out.push_back({px + p.x * ctx.pixelsPerUnit, py - p.y * ctx.pixelsPerUnit});
    Color c = color;
    c.a *= ctx.alpha;
    ctx.painter.DrawLines(out, width * ctx.pixelsPerUnit, c, loop);
}

// ---- Selectable, Button ----

bool Selectable::IsInteractable() const {
    // Asked afresh at each use, so switching off a CanvasGroup further up takes effect without the
    // control being told.
    return interactable && GroupsAllowInteraction(GetObject());
}

void Selectable::Awake() {
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::LateUpdate(float) {
    ApplyTint();
}

void Selectable::ApplyTint() {
    // Found late as well: a control made in code may get its graphic after it woke.
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
    if (!targetGraphic)
        return;
    const bool interactable = IsInteractable();
    targetGraphic->tint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
    auto* image = dynamic_cast<Image*>(targetGraphic);
    if (!image || !pressedSprite)
        return;
    const bool showPressed = pressed_ && interactable;
    // The sprite being replaced is remembered and put back on release. If other code sets a new
    // sprite during the press, the next pass remembers that one and shows the pressed sprite
    // again.
    if (showPressed && image->sprite != pressedSprite) {
        releasedSprite_ = image->sprite;
        image->sprite = pressedSprite;
    } else if (!showPressed && image->sprite == pressedSprite) {
        image->sprite = std::move(releasedSprite_);
    }
}

void Selectable::RemapReferences(const CloneMap& map) {
    targetGraphic = map(targetGraphic);
}

bool Selectable::IsRaycastTarget() const {
    return GetComponent<Graphic>() == nullptr;
}

void Button::Press() {
    // Both taps and calls from code pass through here, so a hidden or disabled button raises
    // nothing either way.
    if (IsActiveAndEnabled() && IsInteractable())
        onClick.Raise();
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

void Button::OnPointerDown(const PointerEvent&) {
    if (IsInteractable())
        SetPressed(true);
    ApplyTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    // Released without asking whether the button is interactable, so one disabled during the press
    // does not stay pressed.
    SetPressed(false);
    ApplyTint();
}

// ---- Toggle, ToggleGroup ----

Toggle::~Toggle() {
    // Toggle and group hold plain pointers to each other; whichever is destroyed first removes
    // itself from the other.
    if (group_) {
        auto& v = group_->toggles_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_)
        t->group_ = nullptr;
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->IsOn(); });
}

void ToggleGroup::SetAllTogglesOff() {
    const bool old = allowSwitchOff;
    // Lifted for the loop, as Set would otherwise refuse to switch off the last toggle. The loop
    // walks a copy because listeners may make toggles join or leave the group.
    allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        t->SetIsOn(false);
    allowSwitchOff = old;
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_ == group)
        return;
    if (group_) {
        auto& v = group_->toggles_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    group_ = group;
    if (!group_)
        return;
    // Joining the list comes before switching the others off: their Set looks through the group
    // for another toggle that is on and must find this one.
    group_->toggles_.push_back(this);
    if (isOn_)
        for (Toggle* t : std::vector<Toggle*>(group_->toggles_))
            if (t != this && t->isOn_)
                t->Set(false, true);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on)
        return;
    if (!on && group_ && !group_->allowSwitchOff) {
        // The last toggle on in a group that needs one stays on.
        const bool otherOn = std::any_of(group_->toggles_.begin(), group_->toggles_.end(),
                                         [this](const Toggle* t) { return t != this && t->isOn_; });
        if (!otherOn)
            return;
    }
    // The state changes before the others are switched off. In a group that needs one on, with A
    // on and B clicked, A may go off only because B already counts as on. The listeners of A
    // therefore hear first, those of B last.
    isOn_ = on;
    UpdateGraphic();
    if (on && group_)
        for (Toggle* t : std::vector<Toggle*>(group_->toggles_))
            if (t != this && t->isOn_)
                t->Set(false, notify);
    if (notify)
        onValueChanged.Raise(isOn_);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::UpdateGraphic() {
    if (graphic)
        graphic->fade = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnEnable() {
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsActiveAndEnabled() && IsInteractable())
        SetIsOn(!isOn_);
}

void Toggle::OnPointerDown(const PointerEvent&) {
    if (IsInteractable())
        SetPressed(true);
    ApplyTint();
}

void Toggle::OnPointerUp(const PointerEvent&) {
    SetPressed(false);
    ApplyTint();
}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    graphic = map(graphic);
    ToggleGroup* g = map(group_);
    // The copied pointer names a group whose list does not hold this clone. Clearing it makes
    // SetGroup do a full join instead of returning early or leaving a group it never joined.
    group_ = nullptr;
    const bool on = isOn_;
    isOn_ = false;  // joining must not switch the template's toggle off
    SetGroup(g);
    // The clone stays on only when no toggle already in the group is. The field is set directly,
    // so no event is raised.
    isOn_ = on && !(g && g->AnyTogglesOn());
}

// ---- Slider ----

float Slider::Value() const {
    // Limits are applied on reading, so changing minValue or maxValue later takes effect at once.
    // The min and max calls allow for a range given the wrong way round, which std::clamp does not
    // accept.
    float v = std::clamp(value_, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers)
        v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    // Compares the values as read, after clamping and rounding. With whole numbers and value 3,
    // setting 3.4 gives 3 again and raises no event.
    const float before = Value();
    value_ = v;
    const float after = Value();
    value_ = after;
    UpdateVisuals();
    if (notify && after != before)
        onValueChanged.Raise(after);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 7.5 gives
    // (7.5 - 10) / (0 - 10) = 0.25.
    if (maxValue == minValue)
        return 0;
    return (Value() - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    // Fill and handle are placed by anchors, as fractions of their parent, so they follow its
    // size. At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed, with the handle at
    // 0.25 or 0.75.
    if (fillRect) {
        RectTransform& r = fillRect->rect;
        if (reverse) {
            SetAxis(r.anchorMin, axis, 1 - t);
            SetAxis(r.anchorMax, axis, 1);
        } else {
            SetAxis(r.anchorMin, axis, 0);
            SetAxis(r.anchorMax, axis, t);
        }
    }
    if (handleRect) {
        RectTransform& r = handleRect->rect;
        SetAxis(r.anchorMin, axis, reverse ? 1 - t : t);
        SetAxis(r.anchorMax, axis, reverse ? 1 - t : t);
    }
}

void Slider::SetFromPointer(Vec2 px) {
    // The pointer is measured against the rectangle the anchors refer to, the parent of the fill
    // or else of the handle, so the fill's edge lands under the finger.
    Object* area = fillRect && fillRect->Parent()       ? fillRect->Parent()
                   : handleRect && handleRect->Parent() ? handleRect->Parent()
                                                        : GetObject();
    const RectPx r = area->ScreenRect();
    float t = 0;
    // For an area starting at x = 100 and 200 wide, a press at 150 gives 0.25 left to right and
    // 0.75 right to left. Screen y grows downwards, so BottomToTop measures from the lower edge. A
    // press outside gives t beyond 0 to 1, which SetNormalizedValue clamps.
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = r.w > 0 ? (px.x - r.x) / r.w : 0;
            break;
        case SliderDirection::RightToLeft:
            t = r.w > 0 ? (r.x + r.w - px.x) / r.w : 0;
            break;
        case SliderDirection::BottomToTop:
            t = r.h > 0 ? (r.y + r.h - px.y) / r.h : 0;
            break;
        case SliderDirection::TopToBottom:
            t = r.h > 0 ? (px.y - r.y) / r.h : 0;
            break;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable())
        return;
    SetPressed(true);
    SetFromPointer(e.position);
}

void Slider::OnPointerUp(const PointerEvent&) {
    SetPressed(false);
}
void Slider::OnBeginDrag(const PointerEvent&) {}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable())
        SetFromPointer(e.position);
}

void Slider::LateUpdate(float dt) {
    Selectable::LateUpdate(dt);
    UpdateVisuals();
}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    fillRect = map(fillRect);
    handleRect = map(handleRect);
}

// ---- Dropdown ----

void Dropdown::Set(int index, bool notify) {
    const int count = static_cast<int>(options.size());
    // std::clamp needs its upper limit not below the lower one, so an empty list is handled apart
    // and gives index 0.
    const int clamped = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Runs even when the index stays the same, since the text or image of that option may have
    // changed. It comes before the event, so listeners see the new caption.
    RefreshShownValue();
    if (changed && notify)
        onValueChanged.Raise(value_);
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}
void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts)
        options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
    if (captionText)
        captionText->text = valid ? options[static_cast<std::size_t>(value_)].text : std::string();
    if (captionImage)
        captionImage->sprite = valid ? options[static_cast<std::size_t>(value_)].image : nullptr;
}

void Dropdown::Show() {
    // An open list keeps a second one from being made; Hide clears list_, which allows the next
    // Show.
    if (list_ || !GetObject() || !GetObject()->GetScene())
        return;
    Scene* scene = GetObject()->GetScene();
    const CanvasRect own = GetObject()->WorldRect();
    const float canvasHeight = GetEngine()->CanvasSize().y;
    float h = itemHeight > 0 ? itemHeight : std::max(own.Height(), 1.0f);
    // A list taller than the screen gets shorter rows, so that every entry can be reached.
    if (!options.empty() && canvasHeight > 0 && h * static_cast<float>(options.size()) > canvasHeight)
        h = canvasHeight / static_cast<float>(options.size());
    const float listHeight = h * static_cast<float>(options.size());

    // The root is the blocker: a transparent full-screen button that closes the list.
    Object* root = scene->CreateRoot("Dropdown List");
    root->sortingOrder = 30000;
    auto* blocker = root->AddComponent<Image>();
    blocker->color = {0, 0, 0, 0};
    // The list is a scene root of its own, not a child of the dropdown, so its callbacks hold a
    // Ref and test it before use.
    const Ref<Dropdown> self(this);
    root->AddComponent<Button>()->onClick.Add([self] {
        if (self)
            self->Hide();
    });

    Object* panel = root->CreateChild("List");
    // Below is preferred, and also taken when the list fits on neither side. On a canvas 600 high,
    // a control from 100 to 140 with a list of 200 does not fit below but ends at 340 above, so it
    // opens upwards.
    const bool below = own.min.y - listHeight >= 0 || own.max.y + listHeight > canvasHeight;
    // Fitting neither below nor above, the list is moved up or down until it lies on the screen.
    float edge = below ? own.min.y : own.max.y;
    // A control from 250 to 290 with a list of 400 fits neither way on 600; its top edge moves to
    // 400 and the list covers 0 to 400.
    if (below && edge - listHeight < 0)
        edge = listHeight;
    if (!below && edge + listHeight > canvasHeight)
        edge = canvasHeight - listHeight;
    panel->rect.anchorMin = panel->rect.anchorMax = {0, 0};
    // The pivot is the edge touching the control: the panel's top when it opens below, its bottom
    // when above. The same anchoredPosition then serves both cases.
    panel->rect.pivot = {0, below ? 1.0f : 0.0f};
    panel->rect.anchoredPosition = {own.min.x, edge};
    panel->rect.sizeDelta = {own.Width(), listHeight};
    panel->AddComponent<Image>()->color = listColor;
    for (std::size_t i = 0; i < options.size(); ++i) {
        Object* item = panel->CreateChild("Item " + std::to_string(i));
        // Each row is anchored to the panel's top edge and stretched over its width; with rows of
        // 30, row 2 starts 60 below the top.
        item->rect.anchorMin = {0, 1};
        item->rect.anchorMax = {1, 1};
        item->rect.pivot = {0.5f, 1};
        item->rect.anchoredPosition = {0, -h * static_cast<float>(i)};
        item->rect.sizeDelta = {0, h};
        auto* bg = item->AddComponent<Image>();
        bg->color = static_cast<int>(i) == value_ ? Color{0.85f, 0.85f, 0.85f, 1} : listColor;
        const int index = static_cast<int>(i);
        item->AddComponent<Button>()->onClick.Add([self, index] {
            if (!self)
                return;
            // The list closes before the event is raised, so a listener of onValueChanged finds it
            // closed and may open it again.
            self->Hide();
            self->SetValue(index);
        });
        Object* label = item->CreateChild("Item Label");
        label->rect.Stretch();
        label->rect.SetOffsetMin({20, 0});
        label->rect.SetOffsetMax({-20, 0});
        auto* text = label->AddComponent<Text>();
        text->text = options[i].text;
        text->fontSize = itemFontSize;
        text->color = itemTextColor;
        text->alignment = TextAnchor::MiddleLeft;
        // Keeps the label from taking the tap meant for the row's button.
        text->raycastTarget = false;
    }
    list_ = Ref<Object>(root);
}

void Dropdown::Hide() {
    // The list may have gone by itself, for instance with its scene; the Ref then gives null and
    // there is nothing to destroy.
    if (Object* list = list_.Get())
        Destroy(list);
    list_ = nullptr;
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (IsActiveAndEnabled() && IsInteractable())
        Show();
}

void Dropdown::OnDisable() {
    Hide();
}
void Dropdown::OnDestroy() {
    Hide();
}

void Dropdown::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    captionText = map(captionText);
    captionImage = map(captionImage);
    // An open list belongs to the template. A clone keeping the reference would close that list
    // from its own Hide.
    list_ = nullptr;
}

// ---- InputField ----

std::string InputField::Filter(const std::string& utf8) const {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r' || c == '\0')
            continue;
        if (c == '\n' && lineType == LineType::SingleLine)
            continue;
        if (contentType == ContentType::IntegerNumber || contentType == ContentType::DecimalNumber) {
            const bool digit = c >= '0' && c <= '9';
            // A minus is taken only as the first character, when the text has none; a point only
            // once over the text and this input. Typing "1.2.3" into an empty decimal field adds
            // "1.23". Only typed input passes through here; SetText does not.
            const bool sign = c == '-' && caret_ == 0 && text_.find('-') == std::string::npos && out.empty();
            const bool point = contentType == ContentType::DecimalNumber && c == '.' &&
                               text_.find('.') == std::string::npos && out.find('.') == std::string::npos;
            if (!digit && !sign && !point)
                continue;
        }
        out += c;
    }
    return out;
}

void InputField::Changed() {
    UpdateVisuals();
    onValueChanged.Raise(text_);
}

void InputField::SetText(std::string text) {
    if (characterLimit > 0 && CodePointCount(text) > characterLimit)
        text = TruncateCodePoints(text, characterLimit);
    // The comparison comes after the cut, so text that differs only beyond the limit raises no
    // event and leaves the caret where it was.
    if (text == text_)
        return;
    text_ = std::move(text);
    caret_ = CodePointCount(text_);
    Changed();
}

void InputField::SetTextWithoutNotify(std::string text) {
    if (characterLimit > 0 && CodePointCount(text) > characterLimit)
        text = TruncateCodePoints(text, characterLimit);
    text_ = std::move(text);
    // Unlike SetText, this keeps the caret in place and only pulls it back when the new text is
    // shorter.
    caret_ = std::min(caret_, CodePointCount(text_));
    UpdateVisuals();
}

void InputField::SetCaretPosition(int codePoint) {
    caret_ = std::clamp(codePoint, 0, CodePointCount(text_));
}

std::string InputField::DisplayText() const {
    if (contentType == ContentType::Password)
        return std::string(static_cast<std::size_t>(CodePointCount(text_)), asteriskChar);
    // Either way the shown text has as many characters as the real one, so the caret index is
    // valid for both.
    return text_;
}

void InputField::ActivateInputField() {
    Engine* e = GetEngine();
    if (!e || !IsActiveAndEnabled() || !IsInteractable() || focused_)
        return;
    e->SetFocus(this, this);
    focused_ = true;
    caret_ = CodePointCount(text_);
}

void InputField::DeactivateInputField() {
    if (!focused_)
        return;
    // Cleared before the engine is told, so that if ClearFocus calls OnFocusLost, that returns at
    // once and onEndEdit is raised a single time.
    focused_ = false;
    if (Engine* e = GetEngine())
        e->ClearFocus(this);
    onEndEdit.Raise(text_);
}

void InputField::OnFocusLost() {
    if (!focused_)
        return;
    focused_ = false;
    onEndEdit.Raise(text_);
}

void InputField::OnPointerClick(const PointerEvent&) {
    ActivateInputField();
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_ || readOnly || !IsInteractable())
        return;
    // Filtering comes before the limit, so refused characters use up no room. With a limit of 5
    // and "abc" present, typing "xyz" adds "xy".
    std::string add = Filter(utf8);
    if (characterLimit > 0) {
        const int room = characterLimit - CodePointCount(text_);
        if (room <= 0)
            return;
        if (CodePointCount(add) > room)
            add = TruncateCodePoints(add, room);
    }
    if (add.empty())
        return;
    // The caret counts code points and insert needs bytes, hence ByteOffset; the caret then moves
    // on by the code points added, not by bytes.
    caret_ = std::clamp(caret_, 0, CodePointCount(text_));
    text_.insert(ByteOffset(text_, caret_), add);
    caret_ += CodePointCount(add);
    Changed();
}

void InputField::OnKey(int key) {
    if (!focused_)
        return;
    const int count = CodePointCount(text_);
    caret_ = std::clamp(caret_, 0, count);
    switch (key) {
        case Key::Backspace:
            if (readOnly || caret_ == 0)
                return;
            {
                // The two offsets enclose the whole character before the caret, so one of several
                // bytes is removed in full.
                const std::size_t from = ByteOffset(text_, caret_ - 1), to = ByteOffset(text_, caret_);
                text_.erase(from, to - from);
                --caret_;
                Changed();
            }
            return;
        case Key::Delete:
            if (readOnly || caret_ >= count)
                return;
            {
                const std::size_t from = ByteOffset(text_, caret_), to = ByteOffset(text_, caret_ + 1);
                text_.erase(from, to - from);
                Changed();
            }
            return;
        case Key::Left:
            caret_ = std::max(0, caret_ - 1);
            return;
        case Key::Right:
            caret_ = std::min(count, caret_ + 1);
            return;
        case Key::Home:
            caret_ = 0;
            return;
        case Key::End:
            caret_ = count;
            return;
        case Key::Enter:
            if (lineType == LineType::MultiLine) {
                // Goes the way of typed text, so the read-only flag, the filter and the character
                // limit apply to the line break too.
                OnTextInput("\n");
                return;
            }
            {
                // A listener of onSubmit may destroy this field, so a Ref is checked before the
                // field is touched again.
                const Ref<Component> keep(this);
                onSubmit.Raise(text_);
                if (keep)
                    DeactivateInputField();
            }
            return;
        case Key::Escape:
            // Leaving with Escape keeps what was typed and raises onEndEdit like any other end of
            // editing.
            DeactivateInputField();
            return;
        default:
            return;
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::UpdateVisuals() {
    if (textComponent) {
        textComponent->richText = false;  // what the user typed is shown as typed
        textComponent->text = DisplayText();
    }
    if (placeholder)
        placeholder->SetEnabled(text_.empty());
}

void InputField::LateUpdate(float dt) {
    Selectable::LateUpdate(dt);
    UpdateVisuals();
}

void InputField::Draw(DrawContext& ctx) {
    if (!focused_ || !textComponent || !textComponent->GetObject())
        return;
    const RectPx r = textComponent->GetObject()->ScreenRect();
    const TextStyle style = textComponent->StyleFor(ctx.pixelsPerUnit);
    std::string before = DisplayText();
    // The caret's offset is the width of the shown text before it, so a password field measures
    // its asterisks and not the hidden characters.
    before = TruncateCodePoints(before, caret_);
    const float x = before.empty() ? 0 : ctx.painter.MeasureText(before, style, 0).x;
    Color c = caretColor;
    c.a *= ctx.alpha;
    // The caret is 1.2 times the font size high, limited by the field and centred in it: size 20
    // in a field of 40 gives 24, starting 8 down. Its width is never less than 2 pixels, so it
    // stays visible at small scales.
    const float h = std::min(r.h, style.size * 1.2f);
    ctx.painter.FillRect({r.x + x, r.y + (r.h - h) / 2, std::max(2.0f, ctx.pixelsPerUnit * 3), h}, c);
}

void InputField::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    textComponent = map(textComponent);
    placeholder = map(placeholder);
    // The engine's focus, if any, is on the template, so a clone starts unfocused and needs its
    // own ActivateInputField.
    focused_ = false;
}

// ---- ScrollRect ----

Object* ScrollRect::View() const {
    return viewport ? viewport : GetObject();
}

void ScrollRect::OnEnable() {
    Object* view = View();
    // Content reaching beyond the view needs a mask there; one is added only when missing, so
    // enabling again does not stack them.
    if (view && !view->GetComponent<RectMask>())
        view->AddComponent<RectMask>();
}

Vec2 ScrollRect::NormalizedPosition() const {
    if (!content)
        return {0, 1};
    const CanvasRect v = View()->WorldRect(), c = content->WorldRect();
    // An axis without overflow reports its start, x 0 and y 1. With content 500 high in a view of
    // 200 the overflow is 300; content whose top is 100 above the view's gives 1 - 100/300, about
    // 0.67.
    Vec2 out{0, 1};
    const float overflowY = c.Height() - v.Height();
    if (overflowY > 0)
        out.y = std::clamp(1 - (c.max.y - v.max.y) / overflowY, 0.0f, 1.0f);
    const float overflowX = c.Width() - v.Width();
    if (overflowX > 0)
        out.x = std::clamp((v.min.x - c.min.x) / overflowX, 0.0f, 1.0f);
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    if (!content)
        return;
    const CanvasRect v = View()->WorldRect(), c = content->WorldRect();
    const Vec2 scale = content->Parent() ? content->Parent()->WorldScale() : Vec2{1, 1};
    const float overflowY = std::max(0.0f, c.Height() - v.Height());
    const float overflowX = std::max(0.0f, c.Width() - v.Width());
    const float wantY = (1 - std::clamp(p.y, 0.0f, 1.0f)) * overflowY;  // content top above view top
    const float wantX = std::clamp(p.x, 0.0f, 1.0f) * overflowX;        // view left right of content left
    // Moves the content by the difference between the wanted and the present offset. For y = 0.5
    // and an overflow of 300, wantY is 150; at an offset of 100 it moves up 50. Rectangles are in
    // world units and anchoredPosition in the parent's, hence the division by scale.
    if (scale.y != 0)
        content->rect.anchoredPosition.y += (wantY - (c.max.y - v.max.y)) / scale.y;
    // The sign differs from y because moving the content right makes the offset to its left
    // smaller.
    if (scale.x != 0)
        content->rect.anchoredPosition.x -= (wantX - (v.min.x - c.min.x)) / scale.x;
    onValueChanged.Raise(NormalizedPosition());
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({NormalizedPosition().x, y});
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, NormalizedPosition().y});
}

void ScrollRect::Clamp() {
    if (!content)
        return;
    const CanvasRect v = View()->WorldRect(), c = content->WorldRect();
    const Vec2 scale = content->Parent() ? content->Parent()->WorldScale() : Vec2{1, 1};
    if (vertical && scale.y != 0) {
        const float overflow = std::max(0.0f, c.Height() - v.Height());
        const float offset = c.max.y - v.max.y;
        // The offset may run from 0, top edges level, to the overflow, bottom edges level. At 320
        // with an overflow of 300 the content moves back by 20. Content smaller than the view has
        // no overflow and is held at the top.
        const float clamped = std::clamp(offset, 0.0f, overflow);
        if (clamped != offset)
            content->rect.anchoredPosition.y += (clamped - offset) / scale.y;
    }
    if (horizontal && scale.x != 0) {
        const float overflow = std::max(0.0f, c.Width() - v.Width());
        const float offset = v.min.x - c.min.x;
        const float clamped = std::clamp(offset, 0.0f, overflow);
        if (clamped != offset)
            content->rect.anchoredPosition.x -= (clamped - offset) / scale.x;
    }
}

void ScrollRect::ScrollBy(Vec2 delta) {
    if (!content)
        return;
    if (horizontal)
        content->rect.anchoredPosition.x += delta.x;
    if (vertical)
        content->rect.anchoredPosition.y += delta.y;
    // Clamped before the event, so listeners read a position within range. The event is raised
    // even when the content could not move.
    Clamp();
    onValueChanged.Raise(NormalizedPosition());
}

void ScrollRect::LateUpdate(float) {
    Clamp();
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {}

void ScrollRect::OnDrag(const PointerEvent& e) {
    Engine* eng = GetEngine();
    const float s = eng ? eng->CanvasScale() : 1;
    // Drag deltas are in pixels with y downwards. At scale 2, dragging 20 pixels up gives delta.y
    // = -20 and moves the content up by 10, so it follows the finger.
    ScrollBy({e.delta.x / s, -e.delta.y / s});
}

void ScrollRect::OnEndDrag(const PointerEvent&) {}

void ScrollRect::OnScroll(const PointerEvent& e) {
    ScrollBy({-e.scroll.x * scrollSensitivity, -e.scroll.y * scrollSensitivity});
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    content = map(content);
    viewport = map(viewport);
}

// ---- layout ----

namespace {

enum class Which { Min, Preferred, Flexible };

float LayoutValue(const Object& o, int axis, Which which) {
    float element = -1, other = -1;
    for (int i = 0; i < o.ComponentCount(); ++i) {
        const Component* c = o.GetComponentAt(i);
        if (!c->Enabled())
            continue;
        const float v = which == Which::Min         ? c->MinSize(axis)
                        : which == Which::Preferred ? c->PreferredSize(axis)
                                                    : c->FlexibleSize(axis);
        // A negative size means the component has no say on this axis, whereas 0 is a real answer.
        if (v < 0)
            continue;
        if (dynamic_cast<const LayoutElement*>(c))
            element = std::max(element, v);
        else
            other = std::max(other, v);
    }
    // A LayoutElement outranks the other components even when it is smaller: a text preferring 120
    // beside an element of 80 gives 80. Among components of the same rank the largest counts.
    const float v = element >= 0 ? element : other;
    return v < 0 ? 0 : v;
}

}  // namespace

float LayoutMinSize(const Object& o, int axis) {
    return LayoutValue(o, axis, Which::Min);
}
float LayoutPreferredSize(const Object& o, int axis) {
    // A preferred size is never below the minimum, so the group's interpolation from minimum to
    // preferred never runs backwards.
    return std::max(LayoutValue(o, axis, Which::Min), LayoutValue(o, axis, Which::Preferred));
}
float LayoutFlexibleSize(const Object& o, int axis) {
    return LayoutValue(o, axis, Which::Flexible);
}

std::vector<Object*> LayoutGroup::LayoutChildren() const {
    std::vector<Object*> out;
    const Object* self = GetObject();
    for (int i = 0; i < self->ChildCount(); ++i) {
        Object* c = self->GetChild(i);
        if (!c->ActiveInHierarchy())
            continue;
        bool ignore = false;
        // One enabled component that asks to be left out is enough; the child then takes no slot
        // and no spacing and keeps its own placement.
        for (int k = 0; k < c->ComponentCount(); ++k)
            if (c->GetComponentAt(k)->Enabled() && c->GetComponentAt(k)->IgnoresLayout())
                ignore = true;
        if (!ignore)
            out.push_back(c);
    }
    return out;
}

void LayoutGroup::SetChildAlongAxis(Object& child, int axis, float pos, float size) {
    RectTransform& r = child.rect;
    // The anchor is fixed to the parent's left or top edge and pos is the distance from it. With
    // pos 10, size 40 and a pivot of 0.5, x becomes 30 and y becomes -30, as canvas y grows
    // upwards. The other axis is untouched.
    if (axis == 0) {
        r.anchorMin.x = r.anchorMax.x = 0;
        r.sizeDelta.x = size;
        r.anchoredPosition.x = pos + size * r.pivot.x;
    } else {
        r.anchorMin.y = r.anchorMax.y = 1;
        r.sizeDelta.y = size;
        r.anchoredPosition.y = -(pos + size * (1 - r.pivot.y));
    }
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    // Gives the share of free space put before the content: 0, 0.5 or 1. Alignment 5 yields 1
    // across, right, and 0.5 down, middle.
    return (axis == 0 ? a % 3 : a / 3) * 0.5f;
}

float HorizontalOrVerticalLayoutGroup::ChildSize(const Object& c, int axis, int which) const {
    const bool controlled = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // The which argument is 0 for minimum, 1 for preferred and 2 for flexible. Force expand gives
    // a child a flexible share of at least 1, even where the group does not control its size.
    if (which == 2) {
        const float flex = controlled ? LayoutFlexibleSize(c, axis) : 0;
        return expand ? std::max(flex, 1.0f) : flex;
    }
    // An uncontrolled child reports its present size as both minimum and preferred, so its slot is
    // not squeezed below that size.
    if (!controlled)
        return Axis(c.Size(), axis);
    return which == 0 ? LayoutMinSize(c, axis) : LayoutPreferredSize(c, axis);
}

float HorizontalOrVerticalLayoutGroup::Total(int axis, int which) const {
    const auto children = LayoutChildren();
    const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float total = 0;
    for (const Object* c : children) {
        const float v = ChildSize(*c, axis, which);
        // Along the main axis sizes add up, across it the largest counts. Children of 50 and 70
        // with spacing 10 and padding 5 on both sides need 140 along and 80 across.
        total = axis == mainAxis_ ? total + v : std::max(total, v);
    }
    if (axis == mainAxis_ && children.size() > 1)
        total += spacing * static_cast<float>(children.size() - 1);
    return pad + total;
}

float HorizontalOrVerticalLayoutGroup::MinSize(int axis) const {
    return Total(axis, 0);
}
float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    return Total(axis, 1);
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout(int axis) {
    const auto children = LayoutChildren();
    if (children.empty())
        return;
    const bool controlled = axis == 0 ? childControlWidth : childControlHeight;
    const float start = axis == 0 ? padding.left : padding.top;
    const float inner = Axis(GetObject()->Size(), axis) -
                        (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
    const float align = AlignmentOnAxis(axis);
    if (axis != mainAxis_) {
        for (Object* c : children) {
            const float min = ChildSize(*c, axis, 0), pref = ChildSize(*c, axis, 1),
                        flex = ChildSize(*c, axis, 2);
            // Across the main axis a flexible child fills the inner size and another takes its
            // preferred size up to that limit. The minimum wins over both, even if the child then
            // sticks out.
            float size =
                controlled ? std::max(min, flex > 0 ? inner : std::min(inner, pref)) : Axis(c->Size(), axis);
            SetChildAlongAxis(*c, axis, start + (inner - size) * align, size);
        }
        return;
    }
    float totalMin = 0, totalPref = 0, totalFlex = 0;
    for (const Object* c : children) {
        totalMin += ChildSize(*c, axis, 0);
        totalPref += ChildSize(*c, axis, 1);
        totalFlex += ChildSize(*c, axis, 2);
    }
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    const float avail = inner - gaps;
    float lerp = 1, flexUnit = 0;
    // Too little room shrinks the children from preferred towards minimum by one common factor.
    // Two of minimum 20 and preferred 60, with 80 available, give (80 - 40) / (120 - 40) = 0.5 and
    // slots of 40.
    if (avail < totalPref && totalPref > totalMin)
        lerp = std::clamp((avail - totalMin) / (totalPref - totalMin), 0.0f, 1.0f);
    // Room beyond the preferred sizes is shared by flexible weight. With 200 available, 120
    // preferred and weights 1 and 3, a unit is 20: two children preferring 60 get 80 and 120.
    if (avail > totalPref && totalFlex > 0)
        flexUnit = (avail - totalPref) / totalFlex;
    float pos = start;
    const float used = totalMin + (totalPref - totalMin) * lerp + totalFlex * flexUnit;
    // Room is left here when no child is flexible; the alignment then shifts the row as a whole.
    if (used < avail)
        pos += (avail - used) * align;
    for (Object* c : children) {
        const float min = ChildSize(*c, axis, 0), pref = ChildSize(*c, axis, 1),
                    flex = ChildSize(*c, axis, 2);
        const float slot = min + (pref - min) * lerp + flex * flexUnit;
        if (controlled) {
            SetChildAlongAxis(*c, axis, pos, slot);
        } else {
            // A child whose size the group does not control keeps it and is aligned inside its
            // slot, while pos still advances by the whole slot.
            const float own = Axis(c->Size(), axis);
            SetChildAlongAxis(*c, axis, pos + (slot - own) * align, own);
        }
        pos += slot + spacing;
    }
}

void GridLayoutGroup::Grid(int& columns, int& rows) const {
    const int n = static_cast<int>(LayoutChildren().size());
    const int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        // Integer division rounding up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = (n + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = (n + rows - 1) / rows;
    } else {
        const float width = GetObject()->Size().x - padding.left - padding.right;
        // The last column needs no gap after it, so one spacing is added to the width: 320 wide
        // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addend keeps an exact
        // fit from rounding down to one column fewer, and there is at least one column.
        columns = std::max(
            1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = (n + columns - 1) / columns;
    }
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
}

float GridLayoutGroup::PreferredSize(int axis) const {
    int cols = 0, rows = 0;
    Grid(cols, rows);
    if (axis == 0)
        return padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
    return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::ApplyLayout(int axis) {
    const auto children = LayoutChildren();
    if (children.empty())
        return;
    int cols = 0, rows = 0;
    Grid(cols, rows);
    if (cols <= 0)
        return;
    // With fewer children than columns only the filled ones count for alignment. Two cells of 50
    // with a gap of 10 make a block of 110; centred in 230 it starts 60 in, whatever the column
    // count.
    const int usedCols = std::min(cols, static_cast<int>(children.size()));
    const float cell = Axis(cellSize, axis), gap = Axis(spacing, axis);
    const int n = axis == 0 ? usedCols : rows;
    const float block = n * cell + std::max(0, n - 1) * gap;
    const float inner = Axis(GetObject()->Size(), axis) -
                        (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
    const float start = (axis == 0 ? padding.left : padding.top) + (inner - block) * AlignmentOnAxis(axis);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int index = static_cast<int>(i);
        // Cells fill row by row whichever constraint is set: with 3 columns, child 4 goes to
        // column 1 of row 1, counted from 0.
        const int k = axis == 0 ? index % cols : index / cols;
        SetChildAlongAxis(*children[i], axis, start + k * (cell + gap), cell);
    }
}

void ContentSizeFitter::ApplyLayout(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained)
        return;
    Object* o = GetObject();
    const float want = mode == FitMode::MinSize ? LayoutMinSize(*o, axis) : LayoutPreferredSize(*o, axis);
    // The object's size is the span between its anchors plus sizeDelta, so the span is taken off
    // first. With a size of 250 and a sizeDelta of 50 the span is 200; wanting 180 sets sizeDelta
    // to -20.
    const float anchored = Axis(o->Size(), axis) - Axis(o->rect.sizeDelta, axis);
    SetAxis(o->rect.sizeDelta, axis, want - anchored);
}

}  // namespace engine
