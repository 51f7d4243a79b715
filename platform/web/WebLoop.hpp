#pragma once
#include <functional>

namespace zibu::rt::web {

// The game's loop in a browser: each frame is a turn of the browser's own loop (a page that kept
// the thread would never be drawn). `step` runs a frame and says whether the run goes on; once it
// does not, or once the page sets Module.zibuStop, `finish` gives the exit code and the page's runtime
// ends with it. Does not return.
[[noreturn]] void runBrowserLoop(std::function<bool()> step, std::function<int()> finish);

}  // namespace zibu::rt::web
