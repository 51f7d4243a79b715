// Feeds arbitrary text to the settings reader. Whatever it keeps must survive a write and a read
// unchanged, and the written text must read as an undamaged file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/services/SettingsText.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto first = zibu::rt::parseSettings(text);
    if (first.json && first.badKeys.empty() != !first.damaged()) std::abort();
    const auto again = zibu::rt::parseSettings(zibu::rt::writeSettings(first.values));
    if (again.damaged() || again.values != first.values) std::abort();
    return 0;
}
