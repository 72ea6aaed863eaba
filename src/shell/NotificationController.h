#pragma once
// The app-wide toast for short messages. Every screen switch brings a copy with its overlay screen;
// the first copy a caller asks for (Instance) is kept for the whole run and later copies remove
// themselves. Also shows, once, a link-success message left waiting in GameManager.

#include <string>

#include "engine/Component.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

class NotificationController : public engine::Cloneable<NotificationController> {
public:
    engine::Object* panelWrapper = nullptr;  // hidden until a message shows
    engine::Text* text = nullptr;            // rich text inside the panel
    // How long a message stays up; each new message starts the time again.
    float displaySeconds = 2.5f;

    // The instance kept for the run, or null while no toast is loaded (the first screen).
    static NotificationController* Instance();

    void ShowNotification(const std::string& message);
    void DismissNotification();

    void Awake() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

    // Forgets the kept instance (tests; the objects stay where they are).
    static void ResetInstance();

private:
    bool kept_ = false;  // its root survives switches (set by the first Instance call)
};
