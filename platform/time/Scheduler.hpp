#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/time/Clock.hpp"

namespace zibu::rt {

// Calls by name after a delay of game time, optionally repeating; cancelled by owner and name.
class Scheduler {
  public:
    using ErrorSink =
        std::function<void(const void* owner, const std::string& name, const std::string& what)>;
    explicit Scheduler(ErrorSink sink) : sink_(std::move(sink)) {}

    void invoke(const void* owner, std::string name, double delay, std::function<void()> fn,
                const Clock& clock, double repeatEvery = 0.0);
    void cancel(const void* owner, const std::string& name);
    void cancelAll(const void* owner);
    void clear();
    bool isInvoking(const void* owner, const std::string& name) const;

    void tick(const Clock& clock);
    // Hands every entry of this owner to another runner (an object moving between scenes).
    void moveOwnerTo(const void* owner, Scheduler& other);

  private:
    struct Call {
        const void* owner;
        std::string name;
        double due;
        double period;
        std::function<void()> fn;
        std::uint64_t order;
        bool dead = false;
    };
    ErrorSink sink_;
    std::vector<std::unique_ptr<Call>> calls_;
    std::uint64_t nextOrder_ = 0;
    int ticking_ = 0;
    void sweep();
};

}  // namespace zibu::rt
