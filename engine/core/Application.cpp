/*
 * Changes the application's flags in the current engine context and passes a quit or pause on to
 * World, once per actual change.
 */
#include "core/Application.h"

#include "core/Log.h"
#include "core/World.h"

namespace tn {

void Application::Quit() {
    if (Ctx()._quitRequested) return;
    // Set before the broadcast, so a Quit called again from a handler returns at once.
    Ctx()._quitRequested = true;
    World::BroadcastQuit();
}

void Application::SetPaused(bool paused) {
    if (Ctx()._paused == paused) return;
    Ctx()._paused = paused;
    World::BroadcastPause(paused);
}

void Application::OpenURL(const std::string& url) {
    if (urlOpener) urlOpener(url);
    else Log::Info("OpenURL {} (no opener installed)", url);
}

void Application::Reset() {
    Ctx()._quitRequested = false;
    Ctx()._paused = false;
    Ctx()._targetFrameRate = 60;
    urlOpener = nullptr;
}

} // namespace tn
