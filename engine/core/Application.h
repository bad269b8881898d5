#pragma once
// The running application: paths, version, platform flags, frame rate, pause and quit.
#include <functional>
#include <string>

namespace tn {

enum class RuntimePlatform { LinuxPlayer = 0, Android = 1, IPhonePlayer = 2, WindowsPlayer = 3, OSXPlayer = 4 };

class Application {
public:
    static const std::string& persistentDataPath() { return _dataPath; }
    static void SetPersistentDataPath(std::string p) { _dataPath = std::move(p); }
    static const std::string& version() { return _version; }
    static void SetVersion(std::string v) { _version = std::move(v); }
    static RuntimePlatform platform() { return _platform; }
    static void SetPlatform(RuntimePlatform p) { _platform = p; }
    static bool isMobilePlatform() { return _platform == RuntimePlatform::Android || _platform == RuntimePlatform::IPhonePlayer; }
    static bool isHeadless() { return _headless; }
    static void SetHeadless(bool h) { _headless = h; }
    static int targetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Quit: every component hears OnApplicationQuit, then the loop ends.
    static void Quit();
    static bool isQuitting() { return _quitRequested; }
    // Going to the background and back; components hear OnApplicationPause.
    static void SetPaused(bool paused);
    static bool isPaused() { return _paused; }
    static bool isFocused() { return !_paused; }

    // Opened through the platform's URL provider (installed by the app).
    static void OpenURL(const std::string& url);
    static inline std::function<void(const std::string&)> urlOpener;

    static void Reset();

private:
    static inline std::string _dataPath;
    static inline std::string _version = "0.1.0";
    static inline RuntimePlatform _platform = RuntimePlatform::LinuxPlayer;
    static inline bool _headless = false;
    static inline int _targetFrameRate = 60;
    static inline bool _quitRequested = false;
    static inline bool _paused = false;
};

} // namespace tn
