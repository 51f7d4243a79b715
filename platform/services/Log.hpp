#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zibu::rt {

enum class LogLevel { Info, Warning, Error };

// The game's log. Every line is kept (up to a cap, oldest dropped first) so that tests and the dump
// can read exactly what was written, and is echoed to stderr unless echo is off.
class Log {
  public:
    explicit Log(bool echo = true, std::size_t cap = 20000);

    void info(std::string_view line) { write(LogLevel::Info, line); }
    void warning(std::string_view line) { write(LogLevel::Warning, line); }
    void error(std::string_view line) { write(LogLevel::Error, line); }
    void write(LogLevel level, std::string_view line);

    const std::deque<std::string>& lines() const { return lines_; }
    std::size_t dropped() const { return dropped_; }
    bool contains(std::string_view line) const;
    std::size_t count(std::string_view line) const;
    void clear();
    void setEcho(bool echo) { echo_ = echo; }
    // Also hands every line to `sink` (a log file, say) as it is written; an empty one stops that.
    void setSink(std::function<void(LogLevel, std::string_view)> sink) { sink_ = std::move(sink); }

  private:
    bool echo_;
    std::size_t cap_;
    std::size_t dropped_ = 0;
    std::deque<std::string> lines_;
    std::function<void(LogLevel, std::string_view)> sink_;
};

}  // namespace zibu::rt
