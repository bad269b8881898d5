#include "input/Input.h"

namespace tn {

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
    Ctx()._pressedThisFrame = Ctx()._releasedThisFrame = Ctx()._movedThisFrame = false;
    Ctx()._keyCount = 0;
    Ctx()._delta = {};
    // Moves and keys are taken freely; a press or a release ends this frame's share of the queue.
    while (!Ctx()._queue.empty()) {
        Event e = Ctx()._queue.front();
        if (e.kind == Kind::Key) {
            if (Ctx()._keyCount == kMaxKeysPerFrame) break;  // the rest wait for the next frame
            Ctx()._keysThisFrame[Ctx()._keyCount++] = e.key;
            Ctx()._queue.pop_front();
            continue;
        }
        if (e.kind == Kind::Move) {
            Ctx()._delta += e.pos - Ctx()._position;
            Ctx()._position = e.pos;
            Ctx()._movedThisFrame = true;
            Ctx()._queue.pop_front();
            continue;
        }
        if (e.kind == Kind::Down) {
            if (Ctx()._touching) { Ctx()._queue.pop_front(); continue; }  // already down: ignore the repeat
            Ctx()._delta += e.pos - Ctx()._position;
            Ctx()._position = e.pos;
            Ctx()._touching = true;
            Ctx()._pressedThisFrame = true;
            Ctx()._queue.pop_front();
            break;
        }
        // Up
        if (!Ctx()._touching) { Ctx()._queue.pop_front(); continue; }
        Ctx()._delta += e.pos - Ctx()._position;
        Ctx()._position = e.pos;
        Ctx()._touching = false;
        Ctx()._releasedThisFrame = true;
        Ctx()._queue.pop_front();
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
