/*
 * Keeps the builder registry, the active and persistent scenes and the queued loads in the current
 * engine context. LoadScene and LoadSceneAsync only queue; Flush later runs the plain request,
 * then the async ones. Both go through Activate, which destroys the active scene, builds the new
 * one and raises sceneLoaded, while LoadSceneNow calls Activate directly. The persistent scene
 * stays out of this path and is torn down in Reset.
 */
#include "core/SceneManager.h"

#include "core/EngineContext.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/World.h"

#include <map>

namespace tn {
namespace {

struct SceneManagerState {  // this file's part of the engine context
    std::map<std::string, SceneManager::Builder> registry;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> active;
    std::string pendingSync;
    std::vector<std::shared_ptr<AsyncOperation>> pendingAsync;
};
std::map<std::string, SceneManager::Builder>& Registry() { return EngineContext::Current().Get<SceneManagerState>().registry; }
std::unique_ptr<Scene>& Persistent() { return EngineContext::Current().Get<SceneManagerState>().persistent; }
std::unique_ptr<Scene>& Active() { return EngineContext::Current().Get<SceneManagerState>().active; }
std::string& PendingSync() { return EngineContext::Current().Get<SceneManagerState>().pendingSync; }
std::vector<std::shared_ptr<AsyncOperation>>& PendingAsync() { return EngineContext::Current().Get<SceneManagerState>().pendingAsync; }

} // namespace


void SceneManager::Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) { return Registry().count(name) != 0; }

void SceneManager::ClearRegistry() { Registry().clear(); }

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("LoadScene: no scene named '{}'", name);
        return;
    }
    // One name is held, so a second call before the next Flush replaces the first.
    PendingSync() = name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->_scene = name;
    if (!IsRegistered(name)) {
        Log::Error("LoadSceneAsync: no scene named '{}'", name);
        return op;  // never completes, like a load of a missing scene
    }
    // The queue shares ownership, so the load goes on even if the caller drops the handle.
    PendingAsync().push_back(op);
    return op;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("LoadScene: no scene named '{}'", name);
        return false;
    }
    Activate(name);
    return true;
}

void SceneManager::Activate(const std::string& name) {
    // Tear down the old scene first so its objects' OnDestroy run before the new scene's Awake.
    if (auto& old = Active()) {
        // Moving the scene out leaves Active() null during teardown. An OnDestroy that asks for
        // the active scene gets a new "Untitled" one, which is replaced below.
        std::unique_ptr<Scene> dying = std::move(old);
        dying->DestroyAll();
    }
    Active() = std::make_unique<Scene>(name);
    {
        // Holds back Awake until the builder has finished, so components can find each other
        // whatever their creation order. The scope closes before sceneLoaded is raised; unless an
        // outer scope is open, its handlers meet objects that are already awake.
        BuildScope scope;
        Registry()[name](*Active());
    }
    sceneLoaded->Invoke(name);
}

void SceneManager::Flush() {
    if (!PendingSync().empty()) {
        // Taken out before activating, so a LoadScene made while the scene is being built stays
        // queued for the next Flush.
        std::string name = std::move(PendingSync());
        PendingSync().clear();
        Activate(name);
    }
    auto& pending = PendingAsync();
    for (size_t i = 0; i < pending.size();) {
        auto op = pending[i];
        // One frame of "loading", then the scene waits for permission at 0.9.
        if (op->_framesLoading++ < 1) { op->_progress = 0.5f; ++i; continue; }
        // Reached from an operation's second visit on; without permission it stays queued and is
        // asked again at each Flush.
        op->_progress = 0.9f;
        if (!op->allowSceneActivation) { ++i; continue; }
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        Activate(op->_scene);
        op->_progress = 1.0f;
        op->_done = true;
        op->completed.Invoke(op.get());
        // Activating may have queued other loads; start over from the front.
        i = 0;
    }
}

Scene* SceneManager::EnsureActive() {
    if (!Active()) Active() = std::make_unique<Scene>("Untitled");
    return Active().get();
}

Scene* SceneManager::GetActiveScene() { return EnsureActive(); }

std::string SceneManager::activeSceneName() { return Active() ? Active()->name() : std::string{}; }

Scene& SceneManager::persistentScene() {
    if (!Persistent()) Persistent() = std::make_unique<Scene>("DontDestroyOnLoad");
    return *Persistent();
}

std::vector<Scene*> SceneManager::loadedScenes() {
    std::vector<Scene*> out;
    if (Persistent()) out.push_back(Persistent().get());
    if (Active()) out.push_back(Active().get());
    return out;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    GameObject* root = go->transform()->root()->gameObject();
    Scene& p = persistentScene();
    if (root->scene() == &p) return;
    // RemoveRoot looks up the root slot that AddRoot overwrites, so the old list is left first.
    if (Scene* s = root->scene()) s->RemoveRoot(root);
    root->SetSceneRecursive(&p);
    p.AddRoot(root);
    ++Scene::s_hierarchyVersion;
}

// Registered builders stay. Each scene is moved out of its holder before teardown, as in Activate.
void SceneManager::Reset() {
    PendingSync().clear();
    PendingAsync().clear();
    if (Active()) { std::unique_ptr<Scene> s = std::move(Active()); s->DestroyAll(); }
    if (Persistent()) { std::unique_ptr<Scene> s = std::move(Persistent()); s->DestroyAll(); }
    sceneLoaded->Clear();
}

} // namespace tn
