/*
 * Runs coroutines step by step against a Clock: start() takes one to its first wait and tick()
 * resumes those that are due, both through resume(), which records the next wait in the entry.
 * Stopping just marks entries dead; sweep() destroys them once ticking_ is back to zero. Entries
 * are held by pointer, so a reference to one stays valid while the vector grows.
 */
#include "platform/time/RoutineRunner.hpp"

#include <algorithm>

namespace zibu::rt {

namespace {
// Rethrowing is how the type behind an exception_ptr is recovered. The pointer must not be null;
// resume() calls this after checking that an error is set.
std::string describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

bool RoutineRunner::start(const void* owner, std::string name, Routine routine, const Clock& clock) {
    if (!routine.valid()) return false;
    auto entry = std::make_unique<Entry>(Entry{owner, std::move(name), std::move(routine)});
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    // The vector may grow while the routine runs (it may start others), so work through the entry.
    const bool alive = resume(e, clock);
    sweep();
    return alive;
}

bool RoutineRunner::resume(Entry& e, const Clock& clock) {
    auto h = e.routine.handle();
    auto& p = h.promise();
    // Cleared so that the previous wait cannot carry over. A suspension that sets no kind stays
    // None, which tick() treats like a one-frame wait.
    p.waitKind = WaitKind::None;
    ++ticking_;
    h.resume();
    --ticking_;
    if (p.error) {
        auto err = std::exchange(p.error, nullptr);
        // Marked dead before the sink runs, so isRunning() already says false if the sink asks.
        e.dead = true;
        if (sink_) sink_(e.owner, e.name, describe(err));
        return false;
    }
    if (h.done() || e.dead) {  // ended, or stopped itself while it ran
        e.dead = true;
        return false;
    }
    e.kind = p.waitKind;
    // Waits become absolute marks: 2 seconds begun at time 10 give until = 12, and a frame wait
    // begun in frame 7 is due from frame 8.
    e.frame = clock.frameCount;
    switch (e.kind) {
        case WaitKind::GameSeconds:
            e.until = clock.time + p.waitSeconds;
            break;
        case WaitKind::RealSeconds:
            e.until = clock.realtime + p.waitSeconds;
            break;
        default:
            e.until = 0.0;
            break;
    }
    return true;
}

void RoutineRunner::stop(const void* owner, const std::string& name) {
    for (auto& e : entries_)
        if (e->owner == owner && e->name == name) e->dead = true;
    sweep();
}

void RoutineRunner::stopAll(const void* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->dead = true;
    sweep();
}

void RoutineRunner::clear() {
    for (auto& e : entries_) e->dead = true;
    sweep();
}

bool RoutineRunner::isRunning(const void* owner, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return !e->dead && e->owner == owner && e->name == name; });
}

std::size_t RoutineRunner::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

void RoutineRunner::tick(const Clock& clock) {
    // Keeps sweep() inactive for the whole loop, so indexes below n stay put even when a routine
    // stops others.
    ++ticking_;
    // Routines started during this tick are appended and wait for the next one.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.dead) continue;
        bool due = false;
        switch (e.kind) {
            case WaitKind::None:
            case WaitKind::Frame:
                due = clock.frameCount > e.frame;
                break;
            case WaitKind::GameSeconds:
                due = clock.time + kTimeEpsilon >= e.until;
                break;
            case WaitKind::RealSeconds:
                due = clock.realtime + kTimeEpsilon >= e.until;
                break;
        }
        if (due) resume(e, clock);
    }
    --ticking_;
    sweep();
}

void RoutineRunner::sweep() {
    // A routine may stop itself or others while it runs: its frame must outlive that, so
    // destruction waits until no resume is on the stack.
    if (ticking_ > 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
                   entries_.end());
}

}  // namespace zibu::rt

namespace zibu::rt {
void RoutineRunner::moveOwnerTo(const void* owner, RoutineRunner& other) {
    for (auto& e : entries_) {
        if (!e->dead && e->owner == owner) {
            // The deadline and frame move along unchanged, so both runners must be ticked on the
            // same time base.
            other.entries_.push_back(std::make_unique<Entry>(std::move(*e)));
            e->dead = true;
        }
    }
    sweep();
}
}  // namespace zibu::rt
