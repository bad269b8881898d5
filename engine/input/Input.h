#pragma once
// Pointer (mouse and touch as one touch) and keys, as the game reads them each frame. Backends and the
// automation driver queue raw events; the frame loop applies at most one press or release per frame, so
// a queued tap is "down on this frame, up on the next".
#include "core/EngineContext.h"
#include "core/Math.h"

#include <deque>

namespace tn {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;      // window pixels, y up
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { None = 0, Escape, Back, Space, Return };

class Input {
public:
    // Readers.
    static int touchCount() { return Ctx()._touching || Ctx()._releasedThisFrame ? 1 : 0; }
    static Touch GetTouch(int index);
    static bool GetMouseButtonDown(int button) { return button == 0 && Ctx()._pressedThisFrame; }
    static bool GetMouseButton(int button) { return button == 0 && Ctx()._touching; }
    static bool GetMouseButtonUp(int button) { return button == 0 && Ctx()._releasedThisFrame; }
    static Vector2 mousePosition() { return Ctx()._position; }
    static bool GetKeyDown(KeyCode key);
    // The back key: Escape, Backspace or a phone's back button (the window sends all three as
    // Back), or a queued Escape.
    static bool backKeyDown() { return GetKeyDown(KeyCode::Back) || GetKeyDown(KeyCode::Escape); }

    // Writers (backends, driver, tests).
    static void QueuePointerDown(Vector2 pos);
    static void QueuePointerMove(Vector2 pos);
    static void QueuePointerUp(Vector2 pos);
    static void QueueTap(Vector2 pos) { QueuePointerDown(pos); QueuePointerUp(pos); }
    static void QueueKey(KeyCode key);
    static bool HasQueuedEvents() { return !Ctx()._queue.empty(); }

    // Frame loop.
    static void BeginFrame();
    static void Reset();

private:
    enum class Kind { Down, Move, Up, Key };
    struct Event { Kind kind; Vector2 pos; KeyCode key; };
    static constexpr int kMaxKeysPerFrame = 4;
    struct ContextState {  // this class's part of the engine context
        std::deque<Event> _queue;
        Vector2 _position{};
        Vector2 _delta{};
        bool _touching = false;
        bool _pressedThisFrame = false;
        bool _releasedThisFrame = false;
        bool _movedThisFrame = false;
        KeyCode _keysThisFrame[kMaxKeysPerFrame] = {};
        int _keyCount = 0;
    };
    static ContextState& Ctx() { return EngineContext::Current().Get<ContextState>(); }
};

} // namespace tn
