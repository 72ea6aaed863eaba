#pragma once
// Pointer input as components receive it, and the handler interfaces a component implements to
// receive it (the dispatcher finds them with dynamic_cast, walking up from the object that was hit).

#include <string>

#include "engine/Geometry.h"

namespace engine {

class Object;

struct PointerEvent {
    Vec2 position;              // pixels, y down
    Vec2 pressPosition;         // where the pointer went down
    Vec2 delta;                 // pixels moved since the last event
    Vec2 scroll;                // wheel amounts
    Object* pressed = nullptr;  // the object that received the down
    bool dragging = false;
};

struct IPointerDown {
    virtual ~IPointerDown() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};
struct IPointerUp {
    virtual ~IPointerUp() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};
struct IPointerClick {
    virtual ~IPointerClick() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};
struct IBeginDrag {
    virtual ~IBeginDrag() = default;
    virtual void OnBeginDrag(const PointerEvent& e) = 0;
};
struct IDrag {
    virtual ~IDrag() = default;
    virtual void OnDrag(const PointerEvent& e) = 0;
};
struct IEndDrag {
    virtual ~IEndDrag() = default;
    virtual void OnEndDrag(const PointerEvent& e) = 0;
};
struct IScroll {
    virtual ~IScroll() = default;
    virtual void OnScroll(const PointerEvent& e) = 0;
};
// Text and keys while focused (InputField).
struct ITextTarget {
    virtual ~ITextTarget() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnKey(int key) = 0;
    virtual void OnFocusLost() = 0;
};

}  // namespace engine
