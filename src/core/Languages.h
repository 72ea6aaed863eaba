#pragma once
// The two languages of every text on screen. English until the user chooses.

enum class Languages {
    Vietnamese = 0,
    English = 1,
};
