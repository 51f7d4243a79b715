#pragma once
#include <cstddef>
#include <string>

namespace zibu::rt {

// A blocking GET of a text over http or https. Every limit is a safety bound: the request never
// waits longer than the total time-out, follows at most a few redirects, verifies TLS peers and
// host names, and refuses an answer larger than the cap.
struct HttpRequest {
    std::string url;
    long connectTimeoutMs = 2000;  // name lookup and connection
    long totalTimeoutMs = 3000;    // the whole transfer, connection included
    long maxRedirects = 3;
    std::size_t maxBytes = 64 * 1024;
};

struct HttpResponse {
    bool ok = false;    // a 2xx answer read whole within the limits
    long status = 0;    // the HTTP status, 0 when no answer came
    std::string body;   // the answer when ok
    std::string error;  // why not, when not ok
};

HttpResponse httpGet(const HttpRequest& request);

}  // namespace zibu::rt
