#pragma once
// The popups of the kanji list: the kanji detail popup, the unlock question, example-word,
// breakdown and formation lesson popups it opens, and the mass-actions popup; each a hidden panel
// with its carrier.

namespace engine {
class Object;
}

struct KanjiPopups {
    engine::Object* detail = nullptr;
    engine::Object* massActions = nullptr;
    engine::Object* breakDown = nullptr;
};

// Adds the popups to the screen's root.
KanjiPopups BuildKanjiPopups(engine::Object* root);
