#pragma once
// A stand-in first screen: the name of the app and a Japanese and a Vietnamese line, so a run with
// no screens yet still shows that windows, fonts and screenshots work.

namespace engine {
class Scene;
}

void BuildHelloScene(engine::Scene& scene);
