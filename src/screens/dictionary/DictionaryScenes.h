#pragma once
// The dictionary screen's layout: the tabs and the word count, the learnt toggle and the search
// (a field that covers the tool row while it is open), the paged word list with its row template,
// and the navigator with the screen's help.

namespace engine {
class Scene;
}

void BuildDictionaryScene(engine::Scene& scene);
