// The web backend of HTTP: the browser's fetch. A page's main thread cannot wait for an answer, so
// the blocking request fails at once with why; HttpPending asks the browser and is done in a later
// frame. The browser verifies TLS and follows redirects itself; the size cap is checked on arrival.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>

#include "platform/services/Http.hpp"

namespace zibu::rt {

HttpResponse httpRequest(const HttpRequest& request) {
    HttpResponse out;
    out.error = request.url.empty() ? "no address" : "a web page cannot wait for an answer";
    return out;
}

struct HttpPending::State {
    bool done = false;
    std::size_t maxBytes = 0;
    HttpResponse response;
};

namespace {

bool hasScheme(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// The fetch's own reference to the state: an HttpPending that goes first leaves it to the answer.
void arrived(emscripten_fetch_t* f, bool success) {
    auto* ref = static_cast<std::shared_ptr<HttpPending::State>*>(f->userData);
    HttpPending::State& s = **ref;
    HttpResponse& r = s.response;
    r.status = f->status;
    if (!success || f->status < 200 || f->status >= 300) {
        // Status 0: no answer the page may read (no connection, a time-out, or the browser's
        // cross-origin rules).
        r.error = f->status == 0 ? std::string("no answer the page may read")
                                 : "HTTP status " + std::to_string(f->status);
    } else if (f->numBytes > s.maxBytes) {
        r.error = "answer larger than " + std::to_string(s.maxBytes) + " bytes";
    } else {
        r.ok = true;
        r.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
    }
    s.done = true;
    emscripten_fetch_close(f);
    delete ref;
}

}  // namespace

HttpPending::HttpPending(HttpRequest request) : state_(std::make_shared<State>()) {
    state_->maxBytes = request.maxBytes;
    HttpResponse& r = state_->response;
    const bool client = EM_ASM_INT({ return typeof XMLHttpRequest != 'undefined' ? 1 : 0; }) != 0;
    if (request.url.empty() || !hasScheme(request.url) || !client) {
        r.error = request.url.empty() ? "no address"
                  : !client           ? "no web client here"
                                      : "not an http(s) address";
        state_->done = true;
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = request.totalTimeoutMs > 0 ? static_cast<unsigned long>(request.totalTimeoutMs) : 0;
    attr.userData = new std::shared_ptr<State>(state_);
    attr.onsuccess = [](emscripten_fetch_t* f) { arrived(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { arrived(f, false); };
    emscripten_fetch(&attr, request.url.c_str());
}

HttpPending::~HttpPending() = default;

bool HttpPending::done() const {
    return state_->done;
}

const HttpResponse& HttpPending::response() const {
    return state_->response;
}

}  // namespace zibu::rt
