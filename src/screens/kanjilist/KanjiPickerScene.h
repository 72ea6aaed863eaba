#pragma once
// The kanji list as a picker inside another screen (the games hub's selector): the list's grid of
// kanji buttons in select mode, without its filters, popups or tutorial hints.

#include "engine/Painter.h"

namespace engine {
class Object;
}
class KanjiListController;

// Builds the picker filling `parent` (of `size`) and returns its controller; the list reads
// GameManager::KanjiToShowList when it first shows and raises OnSelectCard for a tapped kanji.
KanjiListController* BuildKanjiPicker(engine::Object* parent, engine::Vec2 size);
