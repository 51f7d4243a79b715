#pragma once
#include <curl/curl.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zibu::test {

// A browser without a person for the sign-in tests: it follows an address through the provider's
// redirects with its cookies (the provider's interaction signs the test account in and consents) and
// back to the game's loopback address. A test may change the address it opens or the answer it
// brings back, as a tampered request or a forged answer would.
class NavegadorPrueba {
  public:
    std::function<std::string(const std::string&)> alAbrir;   // the authorization address
    std::function<std::string(const std::string&)> alVolver;  // the loopback address with the answer

    // What it brought back last (the loopback address, code and state in it).
    std::string ultimaVuelta() const {
        std::lock_guard lock(m_);
        return vuelta_;
    }
    int abiertas() const {
        std::lock_guard lock(m_);
        return abiertas_;
    }

    // The service's "open browser": follows the address to its end.
    bool abrir(const std::string& url, std::string& why) {
        {
            std::lock_guard lock(m_);
            ++abiertas_;
        }
        std::unique_ptr<CURL, void (*)(CURL*)> c(curl_easy_init(), curl_easy_cleanup);
        curl_easy_setopt(c.get(), CURLOPT_COOKIEFILE, "");  // cookies kept in memory, for this visit
        curl_easy_setopt(c.get(), CURLOPT_TIMEOUT_MS, 10000L);
        curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, +[](char*, size_t a, size_t b, void*) { return a * b; });
        std::string actual = alAbrir ? alAbrir(url) : url;
        for (int i = 0; i < 20; ++i) {
            curl_easy_setopt(c.get(), CURLOPT_URL, actual.c_str());
            if (const CURLcode rc = curl_easy_perform(c.get()); rc != CURLE_OK) {
                why = curl_easy_strerror(rc);
                return false;
            }
            char* siguiente = nullptr;
            curl_easy_getinfo(c.get(), CURLINFO_REDIRECT_URL, &siguiente);
            if (!siguiente) return true;  // a page: the end of the visit
            std::string proxima = siguiente;
            if (proxima.find("/callback?") != std::string::npos) {
                if (alVolver) proxima = alVolver(proxima);
                std::lock_guard lock(m_);
                vuelta_ = proxima;
            }
            actual = proxima;
        }
        why = "too many redirects";
        return false;
    }

    // The service's browser, as a function.
    auto funcion() {
        return [this](const std::string& url, std::string& why) { return abrir(url, why); };
    }

  private:
    mutable std::mutex m_;
    std::string vuelta_;
    int abiertas_ = 0;
};

// The value of one query parameter of an address (still percent-encoded), or empty.
inline std::string parametro(const std::string& url, const std::string& nombre) {
    const auto q = url.find('?');
    if (q == std::string::npos) return {};
    std::size_t i = q + 1;
    while (i < url.size()) {
        auto fin = url.find('&', i);
        if (fin == std::string::npos) fin = url.size();
        const std::string par = url.substr(i, fin - i);
        if (par.rfind(nombre + "=", 0) == 0) return par.substr(nombre.size() + 1);
        i = fin + 1;
    }
    return {};
}

// The address with one query parameter's value replaced.
inline std::string conParametro(const std::string& url, const std::string& nombre, const std::string& valor) {
    const std::string viejo = nombre + "=" + parametro(url, nombre);
    const auto at = url.find(viejo, url.find('?'));
    if (at == std::string::npos) return url;
    return url.substr(0, at) + nombre + "=" + valor + url.substr(at + viejo.size());
}

}  // namespace zibu::test
