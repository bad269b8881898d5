#pragma once
// What the title asks of the platform at its start: the notification permission, the update check
// and whether the remote configuration has ended. The app plugs its provider in; with none plugged
// nothing is asked and there is no remote configuration to wait for.
#include <string>

class ITitlePlatform {
public:
    virtual ~ITitlePlatform() = default;
    virtual void RequestPermission(const std::string& permission) = 0;
    virtual void CheckForUpdate() = 0;
    virtual bool IsRemoteConfigProcessCompleted() = 0;
};
