/*
 * Runs one child program at a time with posix_spawn and follows it through waitpid. start() puts
 * the process id in pid_, and state() and stop() set it back to -1 when the wait is over, so a
 * positive pid_ means a child still to be waited for. An ended child is noticed only when one of
 * those two is called. In a browser build start() fails with a message and the state stays
 * NotStarted.
 */
#include "platform/desktop/ChildProcess.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace zibu::rt {

ChildProcess::~ChildProcess() {
    stop();
}

std::filesystem::path ChildProcess::self() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

#ifdef __EMSCRIPTEN__

bool ChildProcess::start(const std::filesystem::path&, const std::vector<std::string>&,
                         const std::map<std::string, std::string>&, std::string& error) {
    error = "there are no processes in a browser";
    return false;
}
ChildProcess::State ChildProcess::state() {
    return state_;
}
void ChildProcess::stop() {}

#else

bool ChildProcess::start(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, std::string& error) {
    if (pid_ > 0) {
        error = "it is already running";
        return false;
    }
    // argv and envp hold bare pointers into these strings, so each list is finished before its
    // first pointer is taken; a later push_back could move the texts.
    std::vector<std::string> argTexts{program.string()};
    argTexts.insert(argTexts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argTexts) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envTexts;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        // An inherited variable that env also names is left out here and added below with its new
        // value, so the child finds it once.
        if (eq != std::string::npos && env.count(entry.substr(0, eq))) continue;
        envTexts.push_back(entry);
    }
    for (const auto& [k, v] : env) envTexts.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : envTexts) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    // The game's window, sound and files stay its own.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Default signal handling in the child, whatever the game set for itself.
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attr, &all);
    // Blocked signals stay blocked through exec, so without an empty mask the child might not get
    // the SIGTERM that stop() sends.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawn gives the error number as its result, not in errno.
    if (rc != 0) {
        error = std::strerror(rc);
        state_ = State::Failed;
        why_ = error;
        return false;
    }
    pid_ = pid;
    state_ = State::Running;
    why_.clear();
    return true;
}

ChildProcess::State ChildProcess::state() {
    if (pid_ <= 0) return state_;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return state_;
    // The child is collected or cannot be waited for, and the system may give its number to
    // another process.
    pid_ = -1;
    if (r < 0) {
        state_ = State::Failed;
        why_ = std::strerror(errno);
    } else if (WIFEXITED(status)) {
        state_ = WEXITSTATUS(status) == 0 ? State::Succeeded : State::Failed;
        why_ = "exit code " + std::to_string(WEXITSTATUS(status));
    } else {
        state_ = State::Failed;
        why_ = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status)) : "it stopped";
    }
    return state_;
}

void ChildProcess::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again.
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    state_ = State::Failed;
    why_ = "stopped";
}

#endif

}  // namespace zibu::rt
