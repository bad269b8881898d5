#pragma once
// Multicast action. Two ways to subscribe:
//   Subscription s = onClick.Subscribe(fn);   // unsubscribes when `s` dies (or on s.Reset())
//   EventToken t = onClick += fn; ... onClick -= t;
// Handlers added while raising are called from the next raise on; one removed while raising is not
// called again. The handler list lives apart from the event, so a handler may destroy the event's owner
// (and the event with it): the raise then stops, calling no further handler, and touches nothing freed.
// A Subscription that outlives its event does nothing when it dies.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tn {

using EventToken = uint64_t;

namespace event_detail {
struct ListBase {
    virtual ~ListBase() = default;
    virtual void Remove(EventToken token) = 0;
};
} // namespace event_detail

// Move-only: removes its handler from the event when destroyed, reset or assigned over.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<event_detail::ListBase> list, EventToken token)
        : _list(std::move(list)), _token(token) {}
    Subscription(Subscription&& o) noexcept : _list(std::move(o._list)), _token(std::exchange(o._token, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            _list = std::move(o._list);
            _token = std::exchange(o._token, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Subscribed, and the event still exists.
    bool IsActive() const { return _token != 0 && !_list.expired(); }
    void Reset() {
        if (_token == 0) return;
        if (auto list = _list.lock()) list->Remove(_token);
        _list.reset();
        _token = 0;
    }

private:
    std::weak_ptr<event_detail::ListBase> _list;
    EventToken _token = 0;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copy gets the same handlers (under the same tokens) but no link to the original's subscriptions.
    Event(const Event& o) : _list(o._list ? std::make_shared<List>(*o._list) : nullptr) { Unlink(); }
    Event& operator=(const Event& o) {
        if (this != &o) {
            Detach();
            _list = o._list ? std::make_shared<List>(*o._list) : nullptr;
            Unlink();
        }
        return *this;
    }
    Event(Event&& o) noexcept : _list(std::move(o._list)) {}
    Event& operator=(Event&& o) noexcept {
        if (this != &o) {
            Detach();
            _list = std::move(o._list);
        }
        return *this;
    }
    ~Event() { Detach(); }

    EventToken operator+=(Handler h) {
        if (!h) return 0;
        List& l = Get();
        EventToken t = ++l.next;
        l.entries.push_back({t, std::move(h)});
        return t;
    }
    void operator-=(EventToken t) {
        if (_list && t != 0) _list->Remove(t);
    }
    // The handler stays subscribed while the returned handle lives.
    Subscription Subscribe(Handler h) {
        EventToken t = (*this += std::move(h));
        if (t == 0) return {};
        return Subscription(std::weak_ptr<event_detail::ListBase>(_list), t);
    }
    void Clear() {
        if (!_list) return;
        for (auto& e : _list->entries) e.handler = nullptr;
        _list->dirty = true;
        if (_list->depth == 0) _list->Compact();
    }
    bool IsEmpty() const { return Count() == 0; }
    size_t Count() const {
        size_t n = 0;
        if (_list)
            for (auto& e : _list->entries) n += e.handler ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        if (!_list) return;
        // Our own hold on the list: a handler may destroy this event.
        std::shared_ptr<List> list = _list;
        ++list->depth;
        size_t n = list->entries.size();
        for (size_t i = 0; i < n && list->alive; ++i) {
            if (list->entries[i].handler) {
                auto h = list->entries[i].handler;  // a handler may remove itself
                h(args...);
            }
        }
        if (--list->depth == 0 && list->dirty) list->Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry { EventToken token; Handler handler; };
    struct List final : event_detail::ListBase {
        std::vector<Entry> entries;
        EventToken next = 0;
        int depth = 0;
        bool dirty = false;
        bool alive = true;
        void Remove(EventToken t) override {
            for (auto& e : entries)
                if (e.token == t) e.handler = nullptr;
            dirty = true;
            if (depth == 0) Compact();
        }
        void Compact() {
            std::erase_if(entries, [](const Entry& e) { return !e.handler; });
            dirty = false;
        }
    };
    List& Get() {
        if (!_list) _list = std::make_shared<List>();
        return *_list;
    }
    void Unlink() {
        if (_list) { _list->depth = 0; _list->alive = true; _list->Compact(); }
    }
    // The list may outlive us inside a raise; that raise sees `alive` go false and stops.
    void Detach() {
        if (_list) { _list->alive = false; _list.reset(); }
    }

    std::shared_ptr<List> _list;
};

} // namespace tn
