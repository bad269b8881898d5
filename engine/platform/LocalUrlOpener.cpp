/*
 * Installs a handler that filters each requested address, logs it and, if enabled, starts the
 * desktop opener as a separate process. A detached thread then waits for that process.
 */
#include "platform/LocalUrlOpener.h"

#include "core/Application.h"
#include "core/Log.h"

#include <algorithm>
#include <cctype>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace tn {

namespace {

// Only the text is lowered, so the prefix must be passed in lower case.
bool LocalUrlStartsWith(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// No shell: the address is one argument of the opener, and the opener's end is waited for off
// the main thread so it leaves no zombie.
void LocalUrlHandToDesktop(const std::string& url) {
    // The argument array needs writable character pointers, hence the local string copies.
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("OpenURL {}: the desktop has no xdg-open", url);
        return;
    }
    // The pid is captured by value because this function returns before the child ends.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

} // namespace

bool LocalUrlOpener::IsWebAddress(const std::string& url) {
    if (!LocalUrlStartsWith(url, "http://") && !LocalUrlStartsWith(url, "https://")) return false;
    const size_t schemeEnd = url.find("//") + 2;
    if (url.size() <= schemeEnd) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        return std::iscntrl(static_cast<unsigned char>(c)) || c == ' ';
    });
}

void LocalUrlOpener::Install(bool openForReal) {
    // The flag is copied into the handler and stays fixed until the next Install.
    Application::urlOpener = [openForReal](const std::string& url) {
        if (!IsWebAddress(url)) {
            Log::Warning("OpenURL refused '{}': not a web address", url);
            return;
        }
        if (!openForReal) {
            Log::Info("OpenURL {} (opening is off in this run)", url);
            return;
        }
        Log::Info("OpenURL {}", url);
        LocalUrlHandToDesktop(url);
    };
}

} // namespace tn
