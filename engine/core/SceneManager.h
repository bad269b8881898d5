#pragma once
// Scenes are registered by name as builder functions. Loading replaces every loaded scene except the
// persistent one (objects kept with DontDestroyOnLoad). Loads take effect at the frame's scene-change
// point, never in the middle of an Update.
#include "core/EngineContext.h"
#include "core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tn {

class GameObject;
class Scene;

class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    // While false, the load stops at 0.9 and the scene is not activated.
    bool allowSceneActivation = true;
    // Raised on the main loop once the scene is active.
    Event<AsyncOperation*> completed;
    const std::string& sceneName() const { return _scene; }

private:
    friend class SceneManager;
    std::string _scene;
    float _progress = 0;
    bool _done = false;
    int _framesLoading = 0;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    static void ClearRegistry();

    // Takes effect at the next scene-change point of the frame loop.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Immediately (start-up and tests; never from inside an Update).
    static bool LoadSceneNow(const std::string& name);

    static Scene* GetActiveScene();
    static std::string activeSceneName();
    static Scene& persistentScene();
    static std::vector<Scene*> loadedScenes();
    static void DontDestroyOnLoad(GameObject* go);

    // Raised after a scene has been built and activated.
    static inline ContextField<Event<const std::string&>> sceneLoaded;

    // Frame step: applies pending loads.
    static void Flush();
    static void Reset();

private:
    static Scene* EnsureActive();
    static void Activate(const std::string& name);
};

// Free-function spelling used by game code.
inline void DontDestroyOnLoad(GameObject* go) { SceneManager::DontDestroyOnLoad(go); }

} // namespace tn
