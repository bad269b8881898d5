#pragma once
// One instance of T per engine context. Instance() returns the stored live instance, else finds one in the
// loaded scenes, else creates an object named after the type with a T on it. Managers that must outlive
// scene changes call RegisterPersistent() when created: a duplicate removes itself.
#include "core/EngineContext.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/SceneManager.h"
#include "core/World.h"

#include <cxxabi.h>
#include <cstdlib>
#include <string>
#include <typeinfo>

namespace tn {

template <typename T>
std::string TypeName() {
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string n = status == 0 && d ? d : typeid(T).name();
    std::free(d);
    size_t colon = n.rfind("::");
    return colon == std::string::npos ? n : n.substr(colon + 2);
}

template <typename T>
class Singleton : public Component {
public:
    static T* Instance() {
        if (T* t = Ctx()._instance.Get(); Usable(t)) return t;
        if (T* found = World::FindObjectOfType<T>(); Usable(found)) {
            Ctx()._instance = found;
            return found;
        }
        GameObject* go = GameObject::Create(TypeName<T>());
        T* created = go->AddComponent<T>();
        Ctx()._instance = created;
        return created;
    }
    static bool HasInstance() { return Usable(Ctx()._instance.Get()); }

protected:
    // Returns false when this component was a duplicate and removed itself.
    bool RegisterPersistent() {
        T* self = static_cast<T*>(this);
        if (T* existing = Ctx()._instance.Get(); Usable(existing) && existing != self) {
            Object::Destroy(this);
            return false;
        }
        Ctx()._instance = self;
        SceneManager::DontDestroyOnLoad(gameObject());
        return true;
    }

private:
    static bool Usable(const T* t) { return t && !t->IsDestroying() && !t->gameObject()->IsDestroying(); }
    struct ContextState {  // this class's part of the engine context
        Ref<T> _instance;
    };
    static ContextState& Ctx() { return EngineContext::Current().Get<ContextState>(); }
};

} // namespace tn
