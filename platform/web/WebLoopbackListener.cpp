// The web backend of the sign-in's loopback redirect: a page cannot listen on a port, so the sign-in
// says so and "Play without account" goes on.
#include "platform/services/LoopbackListener.hpp"

namespace httplib {
class Server {};
}  // namespace httplib

namespace zibu::rt {

LoopbackListener::LoopbackListener(std::string path) : path_(std::move(path)) {}

LoopbackListener::~LoopbackListener() {
    stop();
}

bool LoopbackListener::start(OnAnswer, std::string& why) {
    why = "no loopback port for the browser's answer (a web page cannot listen)";
    return false;
}

std::string LoopbackListener::redirectUri() const {
    return "http://127.0.0.1:" + std::to_string(port_) + path_;
}

void LoopbackListener::stop() {}

}  // namespace zibu::rt
