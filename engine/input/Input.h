#pragma once
// Pointer (mouse and touch as one touch) and keys, as the game reads them each frame. Backends and the
// automation driver queue raw events; the frame loop applies at most one press or release per frame, so
// a queued tap is "down on this frame, up on the next".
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
    static int touchCount() { return _touching || _releasedThisFrame ? 1 : 0; }
    static Touch GetTouch(int index);
    static bool GetMouseButtonDown(int button) { return button == 0 && _pressedThisFrame; }
    static bool GetMouseButton(int button) { return button == 0 && _touching; }
    static bool GetMouseButtonUp(int button) { return button == 0 && _releasedThisFrame; }
    static Vector2 mousePosition() { return _position; }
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
    static bool HasQueuedEvents() { return !_queue.empty(); }

    // Frame loop.
    static void BeginFrame();
    static void Reset();

private:
    enum class Kind { Down, Move, Up, Key };
    struct Event { Kind kind; Vector2 pos; KeyCode key; };
    static inline std::deque<Event> _queue;
    static inline Vector2 _position{};
    static inline Vector2 _delta{};
    static inline bool _touching = false;
    static inline bool _pressedThisFrame = false;
    static inline bool _releasedThisFrame = false;
    static inline bool _movedThisFrame = false;
    static constexpr int kMaxKeysPerFrame = 4;
    static inline KeyCode _keysThisFrame[kMaxKeysPerFrame] = {};
    static inline int _keyCount = 0;
};

} // namespace tn
