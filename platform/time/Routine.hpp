#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace zibu::rt {

// What a suspended routine waits for, relative to the moment it suspended.
enum class WaitKind { None, Frame, GameSeconds, RealSeconds };

struct WaitSeconds {  // game seconds, scaled by the clock speed
    double seconds;
};
struct WaitRealtime {  // real seconds, not scaled
    double seconds;
};
struct NextFrame {};

// A timed routine: a C++20 coroutine that co_awaits WaitSeconds, WaitRealtime or NextFrame.
// It is owned and resumed by a RoutineRunner; it starts suspended and the runner runs it
// up to its first wait as soon as it is started.
class [[nodiscard]] Routine {
  public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0.0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        struct Awaiter {
            promise_type& p;
            WaitKind kind;
            double seconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept {
                p.waitKind = kind;
                p.waitSeconds = seconds;
            }
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitSeconds w) noexcept { return {*this, WaitKind::GameSeconds, w.seconds}; }
        Awaiter await_transform(WaitRealtime w) noexcept { return {*this, WaitKind::RealSeconds, w.seconds}; }
        Awaiter await_transform(NextFrame) noexcept { return {*this, WaitKind::Frame, 0.0}; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

  private:
    Handle h_;
};

}  // namespace zibu::rt
