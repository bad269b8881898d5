#pragma once
// A scripted ad service for tests: loads are answered at once (filled or failed, as set per kind)
// or held until the test answers them; a shown ad stays up until the test closes it, watched to the
// end or not.
#include "platform/IAdService.h"

#include <string>
#include <vector>

namespace tn {

class MemoryAdService : public IAdService {
public:
    struct Request {
        AdKind kind;
        std::string unit;
    };
    struct Showing {
        AdKind kind;
        std::string unit;
        std::string placement;
    };

    // Script.
    bool initializeAtOnce = true;  // else FinishInitialize() raises `initialized`
    bool answerLoadsAtOnce = true; // else AnswerLoad() answers the oldest held request of a kind
    bool fillInterstitial = true;
    bool fillRewarded = true;

    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    void Load(AdKind kind, const std::string& unit) override;
    bool IsReady(AdKind kind, const std::string& unit) const override;
    void Show(AdKind kind, const std::string& unit, const std::string& placement) override;
    bool IsShowing() const override { return !_showing.empty(); }

    void FinishInitialize();
    // Answers the oldest held load of the kind; false when none is held.
    bool AnswerLoad(AdKind kind, bool filled);
    // Closes the ad on screen; a rewarded ad watched to the end pays first. False when none shows.
    bool Close(bool watchedToEnd);
    // The show fails on the provider's side after `shown` (e.g. the player's device refused it).
    bool FailShowing(const std::string& reason);

    // Record.
    std::vector<Request> loadRequests;
    std::vector<Showing> shows;
    int LoadCount(AdKind kind) const;
    int HeldLoads(AdKind kind) const;

private:
    void Answer(AdKind kind, const std::string& unit, bool filled);
    bool& Fill(AdKind kind) { return kind == AdKind::Rewarded ? fillRewarded : fillInterstitial; }

    bool _initialized = false;
    std::string _ready[2];  // ready unit per kind; empty: none
    std::vector<Request> _held;
    std::vector<Showing> _showing;  // zero or one
};

} // namespace tn
