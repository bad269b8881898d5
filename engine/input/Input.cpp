/*
 * Turns a queue of raw pointer and key events into a fixed set of flags for one frame. The Queue
 * functions append events; BeginFrame clears the previous frame's flags, then applies events in
 * arrival order until a press, a release or a full key buffer stops it. What is left stays queued
 * for the next call. GetTouch and GetKeyDown read the result, so BeginFrame has to run before them
 * in a frame.
 */
#include "input/Input.h"

namespace tn {

// The index is ignored, since there is a single touch. A press outranks a move, so a frame that
// moved and then pressed reports Began.
Touch Input::GetTouch(int) {
    Touch t;
    t.position = Ctx()._position;
    t.deltaPosition = Ctx()._delta;
    if (Ctx()._pressedThisFrame) t.phase = TouchPhase::Began;
    else if (Ctx()._releasedThisFrame) t.phase = TouchPhase::Ended;
    else if (Ctx()._movedThisFrame) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

bool Input::GetKeyDown(KeyCode key) {
    for (int i = 0; i < Ctx()._keyCount; ++i)
        if (Ctx()._keysThisFrame[i] == key) return true;
    return false;
}

void Input::QueuePointerDown(Vector2 pos) { Ctx()._queue.push_back({Kind::Down, pos, KeyCode::None}); }
void Input::QueuePointerMove(Vector2 pos) { Ctx()._queue.push_back({Kind::Move, pos, KeyCode::None}); }
void Input::QueuePointerUp(Vector2 pos) { Ctx()._queue.push_back({Kind::Up, pos, KeyCode::None}); }
void Input::QueueKey(KeyCode key) { Ctx()._queue.push_back({Kind::Key, {}, key}); }

void Input::BeginFrame() {
    ContextState& st = Ctx();
    st._pressedThisFrame = st._releasedThisFrame = st._movedThisFrame = false;
    st._keyCount = 0;
    st._delta = {};
    // Moves and keys are taken freely; a press or a release ends this frame's share of the queue.
    while (!st._queue.empty()) {
        Event e = st._queue.front();
        if (e.kind == Kind::Key) {
            if (st._keyCount == kMaxKeysPerFrame) break;  // the rest wait for the next frame
            st._keysThisFrame[st._keyCount++] = e.key;
            st._queue.pop_front();
            continue;
        }
        if (e.kind == Kind::Move) {
            // Deltas add up over the frame: from x 10, a move to 15 and a press at 18 give 5 + 3 =
            // 8.
            st._delta += e.pos - st._position;
            st._position = e.pos;
            st._movedThisFrame = true;
            st._queue.pop_front();
            continue;
        }
        if (e.kind == Kind::Down) {
            if (st._touching) { st._queue.pop_front(); continue; }  // already down: ignore the repeat
            st._delta += e.pos - st._position;
            st._position = e.pos;
            st._touching = true;
            st._pressedThisFrame = true;
            st._queue.pop_front();
            // Stopping here leaves the release of a queued tap for the next frame.
            break;
        }
        // Up
        if (!st._touching) { st._queue.pop_front(); continue; }
        st._delta += e.pos - st._position;
        st._position = e.pos;
        st._touching = false;
        // _touching is already off, so this flag keeps touchCount at 1 for the frame that reports
        // Ended.
        st._releasedThisFrame = true;
        st._queue.pop_front();
        break;
    }
}

void Input::Reset() {
    Ctx()._queue.clear();
    Ctx()._position = Ctx()._delta = {};
    Ctx()._touching = Ctx()._pressedThisFrame = Ctx()._releasedThisFrame = Ctx()._movedThisFrame = false;
    Ctx()._keyCount = 0;
}

} // namespace tn
