#pragma once
// The running application: paths, version, platform flags, frame rate, pause and quit.
#include "core/EngineContext.h"

#include <functional>
#include <string>

namespace tn {

enum class RuntimePlatform { LinuxPlayer = 0, Android = 1, IPhonePlayer = 2, WindowsPlayer = 3, OSXPlayer = 4 };

class Application {
public:
    static const std::string& persistentDataPath() { return Ctx()._dataPath; }
    static void SetPersistentDataPath(std::string p) { Ctx()._dataPath = std::move(p); }
    static const std::string& version() { return Ctx()._version; }
    static void SetVersion(std::string v) { Ctx()._version = std::move(v); }
    static RuntimePlatform platform() { return Ctx()._platform; }
    static void SetPlatform(RuntimePlatform p) { Ctx()._platform = p; }
    static bool isMobilePlatform() { return Ctx()._platform == RuntimePlatform::Android || Ctx()._platform == RuntimePlatform::IPhonePlayer; }
    static bool isHeadless() { return Ctx()._headless; }
    static void SetHeadless(bool h) { Ctx()._headless = h; }
    static int targetFrameRate() { return Ctx()._targetFrameRate; }
    static void SetTargetFrameRate(int fps) { Ctx()._targetFrameRate = fps; }

    // Quit: every component hears OnApplicationQuit, then the loop ends.
    static void Quit();
    static bool isQuitting() { return Ctx()._quitRequested; }
    // Going to the background and back; components hear OnApplicationPause.
    static void SetPaused(bool paused);
    static bool isPaused() { return Ctx()._paused; }
    static bool isFocused() { return !Ctx()._paused; }

    // Opened through the platform's URL provider (installed by the app).
    static void OpenURL(const std::string& url);
    static inline ContextField<std::function<void(const std::string&)>> urlOpener;

    static void Reset();

private:
    struct ContextState {  // this class's part of the engine context
        std::string _dataPath;
        std::string _version = "0.1.0";
        RuntimePlatform _platform = RuntimePlatform::LinuxPlayer;
        bool _headless = false;
        int _targetFrameRate = 60;
        bool _quitRequested = false;
        bool _paused = false;
    };
    static ContextState& Ctx() { return EngineContext::Current().Get<ContextState>(); }
};

} // namespace tn
