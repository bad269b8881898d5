/*
 * Turns the title's permission and update requests into log lines, handing no result back to the
 * caller.
 */
#include "LocalTitlePlatform.h"

#include "core/Log.h"

using namespace tn;

void LocalTitlePlatform::RequestPermission(const std::string& permission) {
    Log::Info("permission asked: {}", permission);
}

void LocalTitlePlatform::CheckForUpdate() { Log::Info("update check: the desktop build updates with its package"); }

LocalTitlePlatform& LocalTitlePlatform::Desktop() {
    // Built on the first call; static, so the pointer given to Uplink does not dangle after
    // return.
    static LocalTitlePlatform desktop;
    return desktop;
}
