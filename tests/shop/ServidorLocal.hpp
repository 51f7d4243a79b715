#pragma once
#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace zibu::test {

// An HTTP server for one test, on 127.0.0.1 at a free port, answering with the routes it is given.
// The socket listens from the constructor on, so a request made at once is queued, not refused.
class ServidorLocal {
  public:
    explicit ServidorLocal(const std::function<void(httplib::Server&)>& rutas,
                           std::unique_ptr<httplib::Server> servidor = std::make_unique<httplib::Server>())
        : srv_(std::move(servidor)) {
        rutas(*srv_);
        puerto_ = srv_->bind_to_any_port("127.0.0.1");
        hilo_ = std::thread([this] { srv_->listen_after_bind(); });
    }
    ~ServidorLocal() {
        srv_->stop();
        hilo_.join();
    }
    ServidorLocal(const ServidorLocal&) = delete;
    ServidorLocal& operator=(const ServidorLocal&) = delete;

    int puerto() const { return puerto_; }
    std::string url(const std::string& ruta, const char* esquema = "http") const {
        return std::string(esquema) + "://127.0.0.1:" + std::to_string(puerto_) + ruta;
    }

    // A server that answers the time service's path with a fixed text.
    static std::function<void(httplib::Server&)> respuesta(std::string texto, int estado = 200) {
        return [texto = std::move(texto), estado](httplib::Server& s) {
            s.Get("/api/timezone/America/Lima.txt",
                  [texto, estado](const httplib::Request&, httplib::Response& r) {
                      r.status = estado;
                      r.set_content(texto, "text/plain");
                  });
        };
    }

  private:
    std::unique_ptr<httplib::Server> srv_;
    int puerto_ = -1;
    std::thread hilo_;
};

inline constexpr const char* kPuertoCerrado = "http://127.0.0.1:1/api/timezone/America/Lima.txt";

}  // namespace zibu::test
