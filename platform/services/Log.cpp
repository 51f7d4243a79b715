/*
 * Sends each line to stderr if echo is on, then to the sink if one is set, and last into a bounded
 * deque that the queries search for whole-line matches.
 */
#include "platform/services/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace zibu::rt {

// A cap of 0 becomes 1, because write removes a line from a full deque before adding and needs one
// to remove.
Log::Log(bool echo, std::size_t cap) : echo_(echo), cap_(std::max<std::size_t>(cap, 1)) {}

void Log::write(LogLevel level, std::string_view line) {
    if (echo_) {
        const char* prefix = level == LogLevel::Error     ? "[error] "
                             : level == LogLevel::Warning ? "[warn] "
                                                          : "";
        // A string_view need not end in a null, so its length is passed along.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
    if (sink_) sink_(level, line);
    if (lines_.size() == cap_) {
        lines_.pop_front();
        ++dropped_;
    }
    lines_.emplace_back(line);
}

bool Log::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

std::size_t Log::count(std::string_view line) const {
    return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}

void Log::clear() {
    lines_.clear();
    dropped_ = 0;
}

}  // namespace zibu::rt
