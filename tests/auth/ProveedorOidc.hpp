#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace zibu::test {

// The real OpenID provider of tests/auth/provider (oidc-provider on node), started on 127.0.0.1 at a
// free port for one test and stopped with it. Needs node and the provider's packages (npm ci there,
// which tools/install-deps.sh does).
class ProveedorOidc {
  public:
    static constexpr const char* kCliente = "zibu-game";

    static std::filesystem::path carpeta() { return ZIBU_OIDC_PROVIDER_DIR; }
    // node on PATH: without it the sign-in tests are skipped, with it they must run.
    static bool hayNode() {
        const char* path = std::getenv("PATH");
        std::string resto = path ? path : "";
        while (!resto.empty()) {
            const auto dos = resto.find(':');
            const std::string dir = resto.substr(0, dos);
            if (!dir.empty() && ::access((std::filesystem::path(dir) / "node").c_str(), X_OK) == 0) return true;
            if (dos == std::string::npos) break;
            resto = resto.substr(dos + 1);
        }
        return false;
    }

    explicit ProveedorOidc(std::vector<std::string> extra = {}) {
        if (!std::filesystem::exists(carpeta() / "node_modules" / "oidc-provider" / "package.json")) {
            error_ = "the test provider's packages are missing: run tools/install-deps.sh (npm ci in " +
                     carpeta().string() + ")";
            return;
        }
        int salida[2], entrada[2];
        if (::pipe2(salida, O_CLOEXEC) != 0 || ::pipe2(entrada, O_CLOEXEC) != 0) {
            error_ = "no pipes";
            return;
        }
        posix_spawn_file_actions_t a;
        posix_spawn_file_actions_init(&a);
        posix_spawn_file_actions_adddup2(&a, entrada[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&a, salida[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&a, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {"node", (carpeta() / "provider.mjs").string(), "--client-id", kCliente};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& s : args) argv.push_back(s.data());
        argv.push_back(nullptr);
        const int rc = ::posix_spawnp(&pid_, "node", &a, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&a);
        ::close(salida[1]);
        ::close(entrada[0]);
        stdin_ = entrada[1];  // closing it also ends the provider, should this process die first
        if (rc != 0) {
            ::close(salida[0]);
            pid_ = -1;
            error_ = "node could not start";
            return;
        }
        // Its first line says where it listens.
        std::string linea;
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (linea.find('\n') == std::string::npos && std::chrono::steady_clock::now() < fin) {
            pollfd p{salida[0], POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            char buf[256];
            const ssize_t n = ::read(salida[0], buf, sizeof buf);
            if (n <= 0) break;
            linea.append(buf, static_cast<std::size_t>(n));
        }
        ::close(salida[0]);
        if (linea.rfind("ISSUER ", 0) != 0 || linea.find('\n') == std::string::npos) {
            error_ = "the test provider did not start";
            detener();
            return;
        }
        issuer_ = linea.substr(7, linea.find('\n') - 7);
    }
    ~ProveedorOidc() { detener(); }
    ProveedorOidc(const ProveedorOidc&) = delete;
    ProveedorOidc& operator=(const ProveedorOidc&) = delete;

    bool listo() const { return !issuer_.empty(); }
    const std::string& issuer() const { return issuer_; }
    const std::string& error() const { return error_; }

    // The provider goes down now (its port closes).
    void detener() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    std::string issuer_, error_;
};

}  // namespace zibu::test

// Skips a test without node; fails it when node is there but the provider cannot start.
#define ZIBU_PROVEEDOR_LISTO(p)                                                                  \
    do {                                                                                         \
        if (!::zibu::test::ProveedorOidc::hayNode())                                             \
            GTEST_SKIP() << "node is not installed: the sign-in tests need it for their provider"; \
        ASSERT_TRUE((p).listo()) << (p).error();                                                 \
    } while (0)
