/*
 * Simulates the ad life cycle under a test's control. Load records each request and either answers
 * it from the fill flags or holds it for AnswerLoad. Both routes end in Answer, which sets the
 * ready unit or reports a failure. Show moves a ready ad on screen, where it stays until Close or
 * FailShowing.
 */
#include "platform/MemoryAdService.h"

#include <algorithm>

namespace tn {
namespace {
int Index(AdKind kind) { return kind == AdKind::Rewarded ? 1 : 0; }
} // namespace

void MemoryAdService::Initialize() {
    if (initializeAtOnce) FinishInitialize();
}

void MemoryAdService::FinishInitialize() {
    _initialized = true;
    initialized.Invoke();
}

void MemoryAdService::Load(AdKind kind, const std::string& unit) {
    loadRequests.push_back({kind, unit});
    if (answerLoadsAtOnce) Answer(kind, unit, Fill(kind));
    else _held.push_back({kind, unit});
}

bool MemoryAdService::AnswerLoad(AdKind kind, bool filled) {
    // New requests are added at the back, so the first match is the oldest of its kind.
    auto it = std::find_if(_held.begin(), _held.end(), [&](const Request& r) { return r.kind == kind; });
    if (it == _held.end()) return false;
    // Copied and erased before answering, since a handler may call Load and change the held list.
    Request r = *it;
    _held.erase(it);
    Answer(r.kind, r.unit, filled);
    return true;
}

void MemoryAdService::Answer(AdKind kind, const std::string& unit, bool filled) {
    if (!filled) {
        events(kind).loadFailed.Invoke(unit, "no fill");
        return;
    }
    _ready[Index(kind)] = unit;
    events(kind).loaded.Invoke(unit);
}

bool MemoryAdService::IsReady(AdKind kind, const std::string& unit) const {
    return !unit.empty() && _ready[Index(kind)] == unit;
}

void MemoryAdService::Show(AdKind kind, const std::string& unit, const std::string& placement) {
    if (!IsReady(kind, unit) || IsShowing()) {
        // When an ad is on screen, that reason wins, even if no ad is ready either.
        events(kind).showFailed.Invoke(unit, IsShowing() ? "an ad is already showing" : "no ad is ready");
        return;
    }
    _ready[Index(kind)].clear();
    _showing.push_back({kind, unit, placement});
    shows.push_back({kind, unit, placement});
    events(kind).shown.Invoke(unit);
}

bool MemoryAdService::Close(bool watchedToEnd) {
    if (_showing.empty()) return false;
    Showing s = _showing.back();
    // Cleared before the events, so a handler can already show the next ad.
    _showing.clear();
    if (s.kind == AdKind::Rewarded && watchedToEnd) events(s.kind).rewardEarned.Invoke(s.unit);
    events(s.kind).hidden.Invoke(s.unit);
    return true;
}

// Ends the ad with showFailed alone: neither rewardEarned nor hidden follows.
bool MemoryAdService::FailShowing(const std::string& reason) {
    if (_showing.empty()) return false;
    Showing s = _showing.back();
    _showing.clear();
    events(s.kind).showFailed.Invoke(s.unit, reason);
    return true;
}

// Counts every load ever asked for, answered or not; HeldLoads counts only the waiting ones.
int MemoryAdService::LoadCount(AdKind kind) const {
    return static_cast<int>(std::count_if(loadRequests.begin(), loadRequests.end(),
                                          [&](const Request& r) { return r.kind == kind; }));
}

int MemoryAdService::HeldLoads(AdKind kind) const {
    return static_cast<int>(
        std::count_if(_held.begin(), _held.end(), [&](const Request& r) { return r.kind == kind; }));
}

} // namespace tn
