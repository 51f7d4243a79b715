#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/SettingsText.hpp"

namespace zibu::rt {

class Log;

// Persistent named integers, floats and strings, kept as JSON in one file of the data folder.
// Changes are written (atomically) by flush(), which the engine calls at the end of every frame
// in which something changed, and at shutdown.
class SettingsStore {
  public:
    using Value = SettingValue;

    // After a failed write the next try waits this long, doubling up to the cap.
    static constexpr double kFirstRetrySeconds = 1.0;
    static constexpr double kMaxRetrySeconds = 60.0;

    SettingsStore(std::filesystem::path file, Log& log);

    std::int32_t getInt(const std::string& key, std::int32_t def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, const std::string& def = {}) const;
    void setInt(const std::string& key, std::int32_t v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    void deleteKey(const std::string& key);
    void deleteAll();

    const std::map<std::string, Value>& values() const { return values_; }
    bool dirty() const { return dirty_; }
    // Writes pending changes, unless a failed write's retry delay has not run out yet.
    void flush();
    // Writes pending changes now, whatever the retry delay (the last chance at shutdown).
    void flushNow();
    void load();

    // Seconds on a monotonic clock; tests give their own.
    void setClock(std::function<double()> now) { now_ = std::move(now); }
    // Failed writes in the current streak (0 when the last write worked).
    int failedWrites() const { return failures_; }

  private:
    bool write();
    std::optional<std::string> setAside();

    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    std::function<double()> now_;
    int failures_ = 0;
    double retryAt_ = 0.0;
    // A damaged file's bytes, until they are safe in the ".bad" file: the file is not overwritten before.
    std::optional<std::vector<std::uint8_t>> pendingBad_;
};

}  // namespace zibu::rt
