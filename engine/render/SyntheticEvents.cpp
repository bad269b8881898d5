/*
 * Fills zeroed SDL events by hand and pushes them onto SDL's own queue, where polling code meets
 * them like real input; a resize acts on the real window instead.
 */
#include "render/SyntheticEvents.h"

#include "render/RenderDevice.h"

#include <SDL.h>

namespace tn {

void SyntheticEvents::MouseButton(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void SyntheticEvents::Key(SyntheticKey key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // Any key other than Escape goes out as Backspace; the scancode and modifiers stay zero.
    e.key.keysym.sym = key == SyntheticKey::Escape ? SDLK_ESCAPE : SDLK_BACKSPACE;
    SDL_PushEvent(&e);
}

void SyntheticEvents::Window(SyntheticWindowEvent event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event == SyntheticWindowEvent::Minimized  ? SDL_WINDOWEVENT_MINIMIZED
                     : event == SyntheticWindowEvent::Restored ? SDL_WINDOWEVENT_RESTORED
                                                               : SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

void SyntheticEvents::Resize(int w, int h) {
    // Does nothing while no window is open.
    if (SDL_Window* window = RenderDevice::window()) SDL_SetWindowSize(window, w, h);
}

} // namespace tn
