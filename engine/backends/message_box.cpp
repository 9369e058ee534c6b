#include "message_box.h"

#include "engine/log.h"

#include <SDL2/SDL.h>

namespace engine {

bool ask_yes_no(const std::string& title, const std::string& question) {
    enum { no = 0, yes = 1 };
    // No is the default of both keys: a child's Escape then Return must not end the game; yes
    // takes a click on its button.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, no,
         "No"},
        {0, yes, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = SDL_GL_GetCurrentWindow();
    box.title = title.c_str();
    box.message = question.c_str();
    box.numbuttons = SDL_arraysize(buttons);
    box.buttons = buttons;
    int answer = no;
    if (SDL_ShowMessageBox(&box, &answer) != 0) {
        log("could not ask \"%s\": %s", question.c_str(), SDL_GetError());
        return false;
    }
    return answer == yes;
}

void request_quit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

} // namespace engine
