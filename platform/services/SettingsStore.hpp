#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace zibu::rt {

class Log;

// Persistent named integers, floats and strings, kept as JSON in one file of the data folder.
// Changes are written (atomically) by flush(), which the engine calls at the end of every frame
// in which something changed, and at shutdown.
class SettingsStore {
  public:
    using Value = std::variant<std::int32_t, float, std::string>;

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
    void flush();
    void load();

  private:
    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

}  // namespace zibu::rt
