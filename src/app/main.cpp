// mirelo: the kanji-learning app.

#include <SDL.h>

#include <iostream>

#include "app/App.h"

int main(int argc, char** argv) {
    const int status = RunApp(argc, argv, std::cout, std::cerr);
    // SDL shuts down only after RunApp has returned and its locals are gone.
    SDL_Quit();
    return status;
}
