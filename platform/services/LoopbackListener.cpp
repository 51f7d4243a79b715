#include "platform/services/LoopbackListener.hpp"

#include <httplib.h>

#include <chrono>

namespace zibu::rt {

namespace {

// What the browser shows once it is back: the game carries on by itself.
constexpr const char* kPagina =
    "<!doctype html><html lang=\"es\"><head><meta charset=\"utf-8\"><title>Zibu</title>"
    "<style>body{font-family:sans-serif;background:#fff4e6;color:#382947;text-align:center;"
    "padding-top:15vh}h1{font-size:3em;margin:0}</style></head><body><h1>Zibu</h1>"
    "<p>Puedes cerrar esta pesta&ntilde;a y volver al juego.</p>"
    "<p>You can close this tab and go back to the game.</p></body></html>";

}  // namespace

LoopbackListener::LoopbackListener(std::string path) : path_(std::move(path)) {}

LoopbackListener::~LoopbackListener() {
    stop();
}

bool LoopbackListener::start(OnAnswer onAnswer, std::string& why) {
    server_ = std::make_unique<httplib::Server>();
    auto& s = *server_;
    // One connection at a time, each closed after its request, and no slow client holds the port.
    s.new_task_queue = [] { return new httplib::ThreadPool(2); };
    s.set_keep_alive_max_count(1);
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    s.set_payload_max_length(16 * 1024);
    s.Get(path_, [this, onAnswer = std::move(onAnswer)](const httplib::Request& q, httplib::Response& r) {
        r.set_header("Cache-Control", "no-store");
        r.set_header("Referrer-Policy", "no-referrer");
        r.set_content(kPagina, "text/html; charset=utf-8");
        if (answered_.exchange(true)) return;  // the first answer is the one
        oidc::AuthorizationAnswer a;
        a.code = q.get_param_value("code");
        a.state = q.get_param_value("state");
        a.error = q.get_param_value("error");
        a.hasIss = q.has_param("iss");
        a.iss = q.get_param_value("iss");
        onAnswer(a);
    });
    port_ = s.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        why = "no loopback port for the browser's answer";
        server_.reset();
        return false;
    }
    ended_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        ended_ = true;
    });
    return true;
}

std::string LoopbackListener::redirectUri() const {
    return "http://127.0.0.1:" + std::to_string(port_) + path_;
}

void LoopbackListener::stop() {
    if (!thread_.joinable()) return;
    // A stop before the server runs would be lost, so it waits for the server to run; one stop
    // then ends it (a second one is not allowed).
    using namespace std::chrono_literals;
    bool parado = false;
    while (!ended_) {
        if (!parado && server_->is_running()) {
            server_->stop();
            parado = true;
        }
        std::this_thread::sleep_for(1ms);
    }
    thread_.join();
    server_.reset();
}

}  // namespace zibu::rt
