#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace zibu::rt {

// The folder of the game's content files: the given one, else $ZIBU_CONTENT_DIR, else the
// installed share/zibu/content next to the binary, else the source tree's.
std::filesystem::path resolveContentFolder(const std::optional<std::filesystem::path>& given);

struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Parses content/<name>; throws ContentError saying which file and why.
nlohmann::json loadContent(const std::filesystem::path& folder, const std::string& name);

// The system locale as the environment gives it (LC_ALL, LC_MESSAGES, LANG), e.g. "es_PE.UTF-8".
std::string systemLocale();

}  // namespace zibu::rt
