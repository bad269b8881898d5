#include "core/Application.h"

#include "core/Log.h"
#include "core/World.h"

namespace tn {

void Application::Quit() {
    if (_quitRequested) return;
    _quitRequested = true;
    World::BroadcastQuit();
}

void Application::SetPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    World::BroadcastPause(paused);
}

void Application::OpenURL(const std::string& url) {
    if (urlOpener) urlOpener(url);
    else Log::Info("OpenURL {} (no opener installed)", url);
}

void Application::Reset() {
    _quitRequested = false;
    _paused = false;
    _targetFrameRate = 60;
    urlOpener = nullptr;
}

} // namespace tn
