#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zibu::rt {

using SettingValue = std::variant<std::int32_t, float, std::string>;

// What could be read of a settings file. Each entry is {"int": n}, {"float": x} or {"string": s}.
struct SettingsText {
    std::map<std::string, SettingValue> values;
    bool json = true;                  // the file is a JSON object (else values were salvaged)
    std::vector<std::string> badKeys;  // entries dropped for a value of no known form
    bool damaged() const { return !json || !badKeys.empty(); }
};

// Never throws. A file that is not JSON (one bad byte is enough) still gives every entry that can be
// read on its own.
SettingsText parseSettings(std::string_view text);
std::string writeSettings(const std::map<std::string, SettingValue>& values);

}  // namespace zibu::rt
