#pragma once
#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

namespace zibu::rt {

// Opens an http(s) address in the system's browser: the command (xdg-open unless told otherwise) is
// started directly, found on PATH, with the address as its one argument; no shell ever reads it.
// Safe to use from several threads.
class BrowserLauncher {
  public:
    explicit BrowserLauncher(std::string command = "xdg-open");
    ~BrowserLauncher();
    BrowserLauncher(const BrowserLauncher&) = delete;
    BrowserLauncher& operator=(const BrowserLauncher&) = delete;

    // False, with why, for an address that is not http(s) or a command that could not start.
    bool open(const std::string& url, std::string& why);
    const std::string& command() const { return command_; }

  private:
    void reap();  // collects the commands that have ended, without waiting for the others
    std::mutex mutex_;
    std::string command_;
    std::vector<pid_t> children_;
};

}  // namespace zibu::rt
