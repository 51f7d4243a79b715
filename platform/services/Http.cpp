/*
 * Runs one blocking web request through libcurl and turns each outcome into an HttpResponse
 * instead of an exception. httpRequest sets up a fresh handle, recibir collects the body under the
 * size cap, and progreso lets another thread end the transfer through the abort flag. HttpPending
 * wraps the same call for code that polls, and here the request has already finished when its
 * constructor returns.
 */
#include "platform/services/Http.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace zibu::rt {

namespace {

// The state recibir shares with httpRequest; demasiado records that the cap ended the transfer,
// which libcurl itself reports only as a write error.
struct Recepcion {
    std::string body;
    std::size_t maxBytes = 0;
    bool demasiado = false;
};

std::size_t recibir(char* datos, std::size_t tam, std::size_t n, void* usuario) {
    auto& r = *static_cast<Recepcion*>(usuario);
    const std::size_t bytes = tam * n;
    // Checked before appending, so body never exceeds the cap: with 60000 bytes held and a cap of
    // 65536, a block of 16384 is refused whole.
    if (r.body.size() + bytes > r.maxBytes) {
        r.demasiado = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    r.body.append(datos, bytes);
    return bytes;
}

// libcurl calls this repeatedly during the transfer, also while no data arrives, so an abort need
// not wait for the next block.
int progreso(void* usuario, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* abortar = static_cast<const std::atomic<bool>*>(usuario);
    return abortar->load() ? 1 : 0;  // non-zero ends the transfer with CURLE_ABORTED_BY_CALLBACK
}

struct Liberar {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

HttpResponse httpRequest(const HttpRequest& request) {
    // libcurl's process-wide set-up is not thread-safe: done once, before the first handle.
    static std::once_flag iniciado;
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResponse out;
    if (request.url.empty()) {
        out.error = "no address";
        return out;
    }
    std::unique_ptr<CURL, Liberar> curl(curl_easy_init());
    if (!curl) {
        out.error = "cannot make a web client";
        return out;
    }
    CURL* c = curl.get();
    Recepcion r;
    r.maxBytes = request.maxBytes;
    char detalle[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    if (request.formBody.empty()) {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        // The explicit size lets the body hold null bytes. libcurl keeps only the pointer from
        // POSTFIELDS, so request must outlive the transfer, as it does in this blocking call.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.formBody.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.formBody.c_str());
    }
    // libcurl speaks other protocols too, file among them; both the first address and its
    // redirects are held to these two.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, request.maxRedirects);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM: safe beside other threads
    // Stops early when the server announces its length; an answer of unannounced length is caught
    // by recibir.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recibir);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalle);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "zibu");
    if (request.abort) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progreso);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, request.abort);
        // Progress calls are off by default, and without this line progreso would never run.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode rc = curl_easy_perform(c);
    // Read before the error checks, so a transfer that broke off after the headers still carries
    // its status.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
    if (r.demasiado || rc == CURLE_FILESIZE_EXCEEDED) {
        out.error = "answer larger than " + std::to_string(request.maxBytes) + " bytes";
        return out;
    }
    if (rc != CURLE_OK) {
        // The buffer holds the more specific message, but libcurl may leave it empty.
        out.error = detalle[0] ? detalle : curl_easy_strerror(rc);
        return out;
    }
    // With maxRedirects at 0 a redirect is not followed, so its 3xx status ends here as an error.
    if (out.status < 200 || out.status >= 300) {
        out.error = "HTTP status " + std::to_string(out.status);
        if (request.bodyOnError) out.body = std::move(r.body);
        return out;
    }
    out.ok = true;
    out.body = std::move(r.body);
    return out;
}

struct HttpPending::State {
    HttpResponse response;
};

HttpPending::HttpPending(HttpRequest request) : state_(std::make_shared<State>()) {
    // httpGet clears any form body, so this is a GET whatever the request held.
    state_->response = httpGet(std::move(request));
}

HttpPending::~HttpPending() = default;

bool HttpPending::done() const {
    return true;
}

const HttpResponse& HttpPending::response() const {
    return state_->response;
}

}  // namespace zibu::rt
