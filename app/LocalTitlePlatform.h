#pragma once
// The desktop's answers to the title's platform requests, a stand-in until real providers come:
// the permission and the update check only log what a phone would be asked, and there is no remote
// configuration to wait for.
#include "lobby/ITitlePlatform.h"

#include <string>

class LocalTitlePlatform final : public ITitlePlatform {
public:
    void RequestPermission(const std::string& permission) override;
    void CheckForUpdate() override;
    bool IsRemoteConfigProcessCompleted() override { return true; }

    // The one the app plugs in (it lives for the whole process).
    static LocalTitlePlatform& Desktop();
};
