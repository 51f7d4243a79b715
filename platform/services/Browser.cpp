/*
 * Starts the configured command as a child process for each address and keeps its pid until the
 * child is collected. Nothing waits for a browser: ended children are collected at the next open()
 * or in the destructor. Both hold mutex_ while they use children_, and reap() relies on its caller
 * for that.
 */
#include "platform/services/Browser.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "platform/services/OpenIdConnect.hpp"

extern char** environ;

namespace zibu::rt {

BrowserLauncher::BrowserLauncher(std::string command) : command_(std::move(command)) {
    if (command_.empty()) command_ = "xdg-open";
}

BrowserLauncher::~BrowserLauncher() {
    std::lock_guard lock(mutex_);
    reap();  // a browser still open is left to run on its own
}

void BrowserLauncher::reap() {
    // With WNOHANG, waitpid gives 0 for a child still running. The pid of an ended one, or -1 for
    // one that cannot be waited for, drops the entry.
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; }),
                    children_.end());
}

bool BrowserLauncher::open(const std::string& url, std::string& why) {
    const auto a = oidc::parseAddress(url);
    if (!a) {
        why = "not an http(s) address";
        return false;
    }
    std::lock_guard lock(mutex_);
    reap();
    // The browser's chatter stays out of the game's terminal.
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string programa = command_, direccion = url;
    char* argv[] = {programa.data(), direccion.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value here, not errno, hence strerror(rc) below.
    const int rc = ::posix_spawnp(&pid, programa.c_str(), &acciones, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&acciones);
    if (rc != 0) {
        why = "cannot start '" + command_ + "': " + std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

}  // namespace zibu::rt
