#pragma once
// Multicast action: subscribe with +=, unsubscribe with -= by the returned token.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tn {

using EventToken = uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken operator+=(Handler h) {
        if (!h) return 0;
        EventToken t = ++_next;
        _handlers.push_back({t, std::move(h)});
        return t;
    }
    void operator-=(EventToken t) {
        for (auto& e : _handlers)
            if (e.token == t) e.handler = nullptr;
        _dirty = true;
        if (_depth == 0) Compact();
    }
    void Clear() {
        for (auto& e : _handlers) e.handler = nullptr;
        _dirty = true;
        if (_depth == 0) Compact();
    }
    bool IsEmpty() const {
        for (auto& e : _handlers)
            if (e.handler) return false;
        return true;
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : _handlers) n += e.handler ? 1 : 0;
        return n;
    }
    // Handlers added while raising are called from the next raise on.
    void Invoke(Args... args) {
        ++_depth;
        size_t n = _handlers.size();
        for (size_t i = 0; i < n; ++i) {
            if (_handlers[i].handler) {
                auto h = _handlers[i].handler;  // a handler may remove itself
                h(args...);
            }
        }
        if (--_depth == 0 && _dirty) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry { EventToken token; Handler handler; };
    void Compact() {
        std::erase_if(_handlers, [](const Entry& e) { return !e.handler; });
        _dirty = false;
    }
    std::vector<Entry> _handlers;
    EventToken _next = 0;
    int _depth = 0;
    bool _dirty = false;
};

} // namespace tn
