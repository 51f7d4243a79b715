// The web backend of the browser launcher: the page opens the address in a new tab of its own browser.
#include <emscripten.h>

#include "platform/services/Browser.hpp"

namespace zibu::rt {

BrowserLauncher::BrowserLauncher(std::string command) : command_(std::move(command)) {}

BrowserLauncher::~BrowserLauncher() = default;

bool BrowserLauncher::open(const std::string& url, std::string& why) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        why = "not an http(s) address";
        return false;
    }
    const int opened = EM_ASM_INT(
        {
            if (typeof window == 'undefined') return 0;
            return window.open(UTF8ToString($0), '_blank', 'noopener') ? 1 : 0;
        },
        url.c_str());
    if (!opened) why = "the browser did not open a tab";
    return opened != 0;
}

void BrowserLauncher::reap() {}

}  // namespace zibu::rt
