#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/time/Clock.hpp"
#include "platform/time/Routine.hpp"

namespace zibu::rt {

// Keeps the running routines of one scene, each tagged with its owner and name, and resumes those
// whose wait is over. A throw inside a routine ends that routine only and is reported.
class RoutineRunner {
  public:
    using ErrorSink =
        std::function<void(const void* owner, const std::string& name, const std::string& what)>;

    explicit RoutineRunner(ErrorSink sink) : sink_(std::move(sink)) {}

    // Runs the routine at once up to its first wait. Returns false if it ended there.
    bool start(const void* owner, std::string name, Routine routine, const Clock& clock);
    void stop(const void* owner, const std::string& name);
    void stopAll(const void* owner);
    void clear();
    bool isRunning(const void* owner, const std::string& name) const;
    std::size_t count() const;

    void tick(const Clock& clock);
    // Hands every entry of this owner to another runner (an object moving between scenes).
    void moveOwnerTo(const void* owner, RoutineRunner& other);

  private:
    struct Entry {
        const void* owner;
        std::string name;
        Routine routine;
        WaitKind kind = WaitKind::None;
        double until = 0.0;
        std::int64_t frame = 0;
        bool dead = false;
    };
    bool resume(Entry& e, const Clock& clock);
    void sweep();

    ErrorSink sink_;
    std::vector<std::unique_ptr<Entry>> entries_;
    int ticking_ = 0;
};

}  // namespace zibu::rt
