/*
 * Holds delayed calls as absolute due times in game time and fires them from tick(), which picks
 * the due ones, sorts them and runs them one by one, passing exceptions to the sink. Cancelling
 * marks a call dead, and sweep() erases it when no tick is running.
 */
#include "platform/time/Scheduler.hpp"

#include <algorithm>

namespace zibu::rt {

void Scheduler::invoke(const void* owner, std::string name, double delay, std::function<void()> fn,
                       const Clock& clock, double repeatEvery) {
    if (!fn) return;
    // A negative delay counts as zero, and a repeat of zero or less means a single call.
    calls_.push_back(std::make_unique<Call>(Call{owner, std::move(name), clock.time + std::max(0.0, delay),
                                                 std::max(0.0, repeatEvery), std::move(fn), nextOrder_++}));
}

void Scheduler::cancel(const void* owner, const std::string& name) {
    for (auto& c : calls_)
        if (c->owner == owner && c->name == name) c->dead = true;
    sweep();
}

void Scheduler::cancelAll(const void* owner) {
    for (auto& c : calls_)
        if (c->owner == owner) c->dead = true;
    sweep();
}

void Scheduler::clear() {
    for (auto& c : calls_) c->dead = true;
    sweep();
}

bool Scheduler::isInvoking(const void* owner, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const auto& c) { return !c->dead && c->owner == owner && c->name == name; });
}

void Scheduler::tick(const Clock& clock) {
    ++ticking_;
    // Due calls run in order of their due time, then of scheduling; calls made meanwhile wait.
    std::vector<Call*> due;
    // These raw pointers survive the loop below: each call has its own allocation, and sweep()
    // erases nothing while ticking_ is above zero.
    for (auto& c : calls_)
        if (!c->dead && clock.time + kTimeEpsilon >= c->due) due.push_back(c.get());
    std::sort(due.begin(), due.end(), [](const Call* a, const Call* b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    for (Call* c : due) {
        if (c->dead) continue;  // cancelled by an earlier call of this tick
        if (c->period > 0.0) {
            // Moved on before fn runs, so a repeat that throws stays scheduled. With period 1 and
            // due 5, a tick at 5.2 gives 6; a tick at 8.5 gives 9.5, and the missed repeats are
            // dropped.
            c->due += c->period;
            // A repeat never fires twice in one frame.
            if (c->due <= clock.time) c->due = clock.time + c->period;
        } else {
            // Dead before fn runs, so fn can schedule the same name again and isInvoking() reports
            // just the new call.
            c->dead = true;
        }
        try {
            c->fn();
        } catch (const std::exception& e) {
            if (sink_) sink_(c->owner, c->name, e.what());
        } catch (...) {
            if (sink_) sink_(c->owner, c->name, "unknown exception");
        }
    }
    --ticking_;
    sweep();
}

void Scheduler::sweep() {
    if (ticking_ > 0) return;
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const auto& c) { return c->dead; }),
                 calls_.end());
}

}  // namespace zibu::rt

namespace zibu::rt {
void Scheduler::moveOwnerTo(const void* owner, Scheduler& other) {
    for (auto& c : calls_) {
        if (!c->dead && c->owner == owner) {
            auto moved = std::make_unique<Call>(std::move(*c));
            // Renumbered because order is the tie-breaker within one scheduler: moved calls keep
            // their relative order and follow those already there with the same due time.
            moved->order = other.nextOrder_++;
            other.calls_.push_back(std::move(moved));
            c->dead = true;
        }
    }
    sweep();
}
}  // namespace zibu::rt
