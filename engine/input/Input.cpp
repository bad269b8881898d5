#include "input/Input.h"

namespace tn {

Touch Input::GetTouch(int) {
    Touch t;
    t.position = _position;
    t.deltaPosition = _delta;
    if (_pressedThisFrame) t.phase = TouchPhase::Began;
    else if (_releasedThisFrame) t.phase = TouchPhase::Ended;
    else if (_movedThisFrame) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

bool Input::GetKeyDown(KeyCode key) {
    for (int i = 0; i < _keyCount; ++i)
        if (_keysThisFrame[i] == key) return true;
    return false;
}

void Input::QueuePointerDown(Vector2 pos) { _queue.push_back({Kind::Down, pos, KeyCode::None}); }
void Input::QueuePointerMove(Vector2 pos) { _queue.push_back({Kind::Move, pos, KeyCode::None}); }
void Input::QueuePointerUp(Vector2 pos) { _queue.push_back({Kind::Up, pos, KeyCode::None}); }
void Input::QueueKey(KeyCode key) { _queue.push_back({Kind::Key, {}, key}); }

void Input::BeginFrame() {
    _pressedThisFrame = _releasedThisFrame = _movedThisFrame = false;
    _keyCount = 0;
    _delta = {};
    // Moves and keys are taken freely; a press or a release ends this frame's share of the queue.
    while (!_queue.empty()) {
        Event e = _queue.front();
        if (e.kind == Kind::Key) {
            if (_keyCount == kMaxKeysPerFrame) break;  // the rest wait for the next frame
            _keysThisFrame[_keyCount++] = e.key;
            _queue.pop_front();
            continue;
        }
        if (e.kind == Kind::Move) {
            _delta += e.pos - _position;
            _position = e.pos;
            _movedThisFrame = true;
            _queue.pop_front();
            continue;
        }
        if (e.kind == Kind::Down) {
            if (_touching) { _queue.pop_front(); continue; }  // already down: ignore the repeat
            _delta += e.pos - _position;
            _position = e.pos;
            _touching = true;
            _pressedThisFrame = true;
            _queue.pop_front();
            break;
        }
        // Up
        if (!_touching) { _queue.pop_front(); continue; }
        _delta += e.pos - _position;
        _position = e.pos;
        _touching = false;
        _releasedThisFrame = true;
        _queue.pop_front();
        break;
    }
}

void Input::Reset() {
    _queue.clear();
    _position = _delta = {};
    _touching = _pressedThisFrame = _releasedThisFrame = _movedThisFrame = false;
    _keyCount = 0;
}

} // namespace tn
