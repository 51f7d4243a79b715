#pragma once
#include <sys/types.h>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zibu::rt {

// A program run beside the game for work whose memory should not stay with the game's process. It
// inherits nothing but the environment (with `env`'s changes): its standard streams are /dev/null
// and no other file is open in it. Stopped (and waited for) when this is destroyed.
class ChildProcess {
  public:
    enum class State { NotStarted, Running, Succeeded, Failed };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False, with why in `error`, when it could not be started (or one is already running).
    bool start(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env, std::string& error);
    // Looks without waiting; once it has ended, how (exit code or signal) is in `why()`.
    State state();
    const std::string& why() const { return why_; }
    // Stops it now (SIGTERM) and waits for it.
    void stop();

    // The running program's own file (/proc/self/exe), empty when it cannot be told.
    static std::filesystem::path self();

  private:
    pid_t pid_ = -1;
    State state_ = State::NotStarted;
    std::string why_;
};

}  // namespace zibu::rt
