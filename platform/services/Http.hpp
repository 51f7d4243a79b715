#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace zibu::rt {

// A blocking GET (or form POST) of a text over http or https. Every limit is a safety bound: the request never
// waits longer than the total time-out, follows at most a few redirects, verifies TLS peers and
// host names, and refuses an answer larger than the cap.
struct HttpRequest {
    std::string url;
    long connectTimeoutMs = 2000;  // name lookup and connection
    long totalTimeoutMs = 3000;    // the whole transfer, connection included
    long maxRedirects = 3;
    std::size_t maxBytes = 64 * 1024;
    // Non-empty: a POST of this application/x-www-form-urlencoded body instead of a GET.
    std::string formBody;
    // Keep the answer of an error status too (OAuth endpoints explain a refusal in it).
    bool bodyOnError = false;
    // Set from another thread to end the transfer early (an app shutting down).
    const std::atomic<bool>* abort = nullptr;
};

struct HttpResponse {
    bool ok = false;    // a 2xx answer read whole within the limits
    long status = 0;    // the HTTP status, 0 when no answer came
    std::string body;   // the answer when ok (or on an error status, with bodyOnError)
    std::string error;  // why not, when not ok
};

// A GET, or a POST when the request has a form body.
HttpResponse httpRequest(const HttpRequest& request);
inline HttpResponse httpGet(HttpRequest request) {
    request.formBody.clear();
    return httpRequest(request);
}

// A GET whose answer may come in a later frame: a web page cannot wait for one (the browser's fetch
// answers between frames), while the desktop asks at once, within the same limits as httpGet, and
// is done on return. Ask done() once a frame; one that goes before its answer abandons it.
class HttpPending {
  public:
    explicit HttpPending(HttpRequest request);
    ~HttpPending();
    HttpPending(const HttpPending&) = delete;
    HttpPending& operator=(const HttpPending&) = delete;

    bool done() const;
    // The answer, once done.
    const HttpResponse& response() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace zibu::rt
