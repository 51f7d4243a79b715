#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/services/OpenIdConnect.hpp"

namespace httplib {
class Server;
}

namespace zibu::rt {

// Where the browser comes back after a sign-in (RFC 8252, loopback redirect): a small web server on
// 127.0.0.1 at a port the system picks, for one answer on one path. It never listens beyond this
// machine and closes when it is stopped or destroyed.
class LoopbackListener {
  public:
    using OnAnswer = std::function<void(const oidc::AuthorizationAnswer&)>;

    explicit LoopbackListener(std::string path = "/callback");
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // Binds and starts listening; onAnswer hears the first request on the path (from the listener's
    // thread). False, with why, when no port could be had.
    bool start(OnAnswer onAnswer, std::string& why);
    // http://127.0.0.1:<port><path>
    std::string redirectUri() const;
    int port() const { return port_; }
    // Closes the port and waits for the listener's thread; safe to call more than once.
    void stop();

  private:
    std::string path_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> ended_{false};
    std::atomic<bool> answered_{false};
    int port_ = -1;
};

}  // namespace zibu::rt
