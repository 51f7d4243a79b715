#include "platform/web/WebLoop.hpp"

#include <emscripten.h>

#include <utility>

namespace zibu::rt::web {

namespace {

// The browser calls the loop through a plain function: the turn's state lives here.
struct Turn {
    std::function<bool()> step;
    std::function<int()> finish;
};
Turn* gTurn = nullptr;

void turn() {
    const double started = emscripten_get_now();
    // The page may end the run (Module.zibuStop), as closing a window does: a test ends a run it
    // drove this way rather than at a time the browser's pace would make uncertain.
    const bool more = EM_ASM_INT({ return Module['zibuStop'] ? 0 : 1; }) != 0 && gTurn->step();
    // The last frames' costs in milliseconds, for whoever measures the page (the browser's own tools
    // see the frame's time, not the game's share of it).
    EM_ASM(
        {
            var costs = Module['zibuFrameCosts'] || (Module['zibuFrameCosts'] = []);
            costs.push($0);
            if (costs.length > 600) costs.shift();
        },
        emscripten_get_now() - started);
    if (more) return;
    emscripten_cancel_main_loop();
    const int code = gTurn->finish();
    emscripten_force_exit(code);
}

}  // namespace

void runBrowserLoop(std::function<bool()> step, std::function<int()> finish) {
    gTurn = new Turn{std::move(step), std::move(finish)};
    // 0: at the display's own rate; true: the caller's stack stays as it is (its objects live on).
    emscripten_set_main_loop(turn, 0, true);
    __builtin_unreachable();
}

}  // namespace zibu::rt::web
