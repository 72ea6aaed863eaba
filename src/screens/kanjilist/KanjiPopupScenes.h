#pragma once
// The popups of the kanji list: the kanji detail popup, the unlock question popup and the
// example-word popup, each a hidden panel with its carrier.

namespace engine {
class Object;
}

// Adds the three popups to the screen's root; returns the detail popup's panel.
engine::Object* BuildKanjiPopups(engine::Object* root);
