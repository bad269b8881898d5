#pragma once
// Routines: C++20 coroutines that span frames, owned by a component.
//
//   Routine Foo::CoBlink() { for (;;) { Toggle(); co_await WaitForSeconds(0.5f); } }
//   auto h = StartRoutine(CoBlink());    // runs at once up to its first wait
//
// A routine may co_await another routine: the inner one runs at once and the outer one resumes the
// moment it finishes. Waits resume on a later frame, never the current one (a wait of 0 is one frame).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace tn {

class Component;

namespace routine_detail {
struct Entry;  // the scheduler's record of one started routine
} // namespace routine_detail

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, GameTime, RealTime, Until, While, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        int64_t waitFrame = 0;       // earliest frame is waitFrame + 1
        double waitUntilTime = 0;    // game or real time, by kind
        std::function<bool()> predicate;
        promise_type* child = nullptr;   // the routine being awaited, if any
        std::coroutine_handle<> continuation;  // who resumes when this one ends
        promise_type* parent = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                promise_type& p = h.promise();
                if (p.parent) p.parent->child = nullptr;
                if (p.continuation) return p.continuation;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // game code throws nothing of its own
    };

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); _h = std::exchange(o._h, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(_h); }
    bool done() const { return !_h || _h.done(); }
    Handle handle() const { return _h; }
    // Destroys the frame (and every routine it is awaiting).
    void Reset() {
        if (_h) { _h.destroy(); _h = {}; }
    }

    // Awaiting a routine runs it as a child.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        promise_type& c = _h.promise();
        c.parent = &parent.promise();
        c.continuation = parent;
        parent.promise().child = &c;
        parent.promise().wait = WaitKind::Child;
        return _h;
    }
    void await_resume() const noexcept {}

private:
    Handle _h;
};

namespace routine_detail {
int64_t CurrentFrame();
double CurrentTime();
double CurrentRealTime();
} // namespace routine_detail

// Resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Routine::WaitKind::NextFrame;
        p.waitFrame = routine_detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

// Resume once `seconds` of game time (scaled) have passed; at the earliest on the next frame.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Routine::WaitKind::GameTime;
        p.waitFrame = routine_detail::CurrentFrame();
        p.waitUntilTime = routine_detail::CurrentTime() + seconds;
    }
    void await_resume() const noexcept {}
};

// Same in unscaled time (runs while the game is paused by a time scale of 0).
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Routine::WaitKind::RealTime;
        p.waitFrame = routine_detail::CurrentFrame();
        p.waitUntilTime = routine_detail::CurrentRealTime() + seconds;
    }
    void await_resume() const noexcept {}
};

// Resume on the first later frame where the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = Routine::WaitKind::Until;
        p.waitFrame = routine_detail::CurrentFrame();
        p.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Resume on the first later frame where the predicate no longer holds.
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = Routine::WaitKind::While;
        p.waitFrame = routine_detail::CurrentFrame();
        p.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

} // namespace tn
