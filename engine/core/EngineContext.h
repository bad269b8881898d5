#pragma once
// All of the engine's process-wide state, in one object that is made and torn down as a whole.
//
// Each subsystem keeps its state in one struct of its own (`Time::State`, `Resources`' folders, ...)
// and reaches it through `EngineContext::Current().Get<ThatState>()`; the static accessors the rest of
// the code calls are a thin facade over that. A state is made at its defaults the first time the
// current context is asked for it, and goes when the context goes, newest first.
//
// `Engine::Shutdown` keeps its narrower meaning (scenes, objects, frame state); `EngineContext::Reset`
// is the whole reset: every subsystem back to its defaults, the resources root included.
//
// The context that is current when the process ends is never torn down: objects that come down with
// the other statics at exit still find their registries.
//
// Outside it on purpose, because they must hold for the whole process: the object id table (a Ref
// never aliases a newer object, whatever was reset), physics layer names (masks are worked out once
// and kept), version, serial and generation counters (a cache or a handle from before never matches),
// the log, the data-directory lock, the audio device mirror, constants and scratch buffers.
//
// A new piece of engine state: put it in its subsystem's state struct (or a new struct reached
// through Get<>), never in a bare static.
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace tn {

template <typename T> class ContextField;

class EngineContext {
public:
    // Room for every subsystem's state; a new state past this is a build-time slip, reported loudly.
    static constexpr size_t kMaxStates = 128;

    // The current context, made on first use.
    static EngineContext& Current() {
        EngineContext* c = s_current.load(std::memory_order_acquire);
        return c ? *c : MakeCurrent();
    }
    // Makes a fresh current context when there is none (a no-op otherwise).
    static void Create();
    // Tears down the current context and every state it holds; the next Current() makes a new one.
    static void Destroy();
    // Destroy, then Create: every subsystem back to its defaults.
    static void Reset();

    // The state of type S in this context, made at its defaults on first use. Safe to call from a
    // worker thread while the context lives.
    template <typename S> S& Get() {
        const size_t slot = SlotOf<S>();
        if (void* p = _states[slot].load(std::memory_order_acquire)) return *static_cast<S*>(p);
        return *static_cast<S*>(Adopt(slot, new S(), [](void* p) { delete static_cast<S*>(p); }));
    }
    // True when this context already holds a state of type S (it is not made by asking this).
    template <typename S> bool Has() const { return _states[SlotOf<S>()].load(std::memory_order_acquire) != nullptr; }
    // How many states this context holds now.
    size_t StateCount() const;

    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

private:
    template <typename T> friend class ContextField;
    EngineContext() = default;
    ~EngineContext();

    using Deleter = void (*)(void*);
    template <typename S> static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }
    static size_t NextSlot();
    static EngineContext& MakeCurrent();
    template <typename T> T& GetSlot(size_t slot, const T* initial) {
        if (void* p = _states[slot].load(std::memory_order_acquire)) return *static_cast<T*>(p);
        T* fresh = nullptr;
        if constexpr (std::is_copy_constructible_v<T>) fresh = initial ? new T(*initial) : new T();
        else fresh = new T();
        return *static_cast<T*>(Adopt(slot, fresh, [](void* q) { delete static_cast<T*>(q); }));
    }
    // Installs a freshly made state, or drops it when another thread got there first.
    void* Adopt(size_t slot, void* fresh, Deleter destroy);

    std::array<std::atomic<void*>, kMaxStates> _states{};
    mutable std::mutex _mutex;
    std::vector<std::pair<size_t, Deleter>> _made;  // in the order made; torn down in reverse

    static inline std::atomic<EngineContext*> s_current{nullptr};
};

// A public static field of a facade (a hook, a setting) whose value lives in the current context, so
// `Engine::render = fn`, `if (Engine::render) Engine::render()` and `RenderPipeline::clearColor = c`
// read as before. Each context starts from the initial value given here.
template <typename T> class ContextField {
public:
    // Hooks start empty and need no initialisation at start-up, so they are safe to use from any
    // static initialiser.
    constexpr ContextField() = default;
    explicit ContextField(T initial) : _initial(std::make_shared<const T>(std::move(initial))) {}
    ContextField(const ContextField&) = delete;
    ContextField& operator=(const ContextField&) = delete;

    T& get() const { return EngineContext::Current().GetSlot<T>(Slot(), _initial.get()); }
    operator T&() const { return get(); }
    T* operator->() const { return &get(); }
    template <typename V> ContextField& operator=(V&& v) {
        get() = std::forward<V>(v);
        return *this;
    }
    // Tests a hook for being set (types that are not plain bools themselves).
    explicit operator bool() const
        requires(!std::is_convertible_v<T, bool> && std::is_constructible_v<bool, T>)
    {
        return static_cast<bool>(get());
    }
    template <typename... A> decltype(auto) operator()(A&&... args) const { return get()(std::forward<A>(args)...); }

private:
    // The field's slot in every context, taken on first use (0: none yet, else slot + 1).
    size_t Slot() const {
        size_t s = _slot.load(std::memory_order_acquire);
        if (s != 0) return s - 1;
        size_t expected = 0;
        const size_t mine = EngineContext::NextSlot() + 1;
        return _slot.compare_exchange_strong(expected, mine, std::memory_order_acq_rel) ? mine - 1 : expected - 1;
    }

    mutable std::atomic<size_t> _slot{0};
    std::shared_ptr<const T> _initial;  // null: a default-made T
};

} // namespace tn
