#pragma once
// Keeps the app's hosted services alive for the whole run when nobody else started them: the first
// screen asks for them, and when no services::Backend exists yet one is started here (embedded
// server unless an address is set) and owned by an object that survives screen switches, which
// also gives it its once-a-frame update.

#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {
class Engine;
}
namespace services {
class Backend;
}

// What the command line says about the services; the program sets it before the first frame.
struct StartupSettings {
    std::string serverUrl;          // empty: the embedded server
    bool openNotification = false;  // the run stands for a tap on the planned reminder
};

class ServicesHost : public engine::Component {
public:
    static inline StartupSettings Settings;

    // The running Backend, starting one if none exists; null (logged) when it cannot start.
    static services::Backend* Ensure(engine::Engine& engine);

    void Update(float dt) override;
    void OnDestroy() override;
    std::string_view Kind() const override { return "ServicesHost"; }

private:
    std::unique_ptr<services::Backend> backend_;
};
