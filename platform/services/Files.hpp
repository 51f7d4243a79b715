#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zibu::rt {

// Writes the whole file or nothing: a temporary file in the same folder is written, flushed to disk
// and renamed over the old one. On failure the old file is untouched and the reason is returned.
std::optional<std::string> writeFileAtomic(const std::filesystem::path& path,
                                           std::span<const std::uint8_t> bytes);
std::optional<std::string> writeFileAtomic(const std::filesystem::path& path, std::string_view text);

struct FileRead {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty on success
    bool missing = false;
};
// Reads at most maxBytes; a larger file is an error (save files are small, so a huge one is damage).
FileRead readFileLimited(const std::filesystem::path& path, std::size_t maxBytes);

// Whether a file name is one of writeFileAtomic's temporaries.
bool isTemporaryName(std::string_view name);
// Deletes the temporaries that interrupted writes left in a folder (none being written now); returns
// how many.
std::size_t removeLeftoverTemporaries(const std::filesystem::path& folder);

// The data folder: the given one, else $XDG_DATA_HOME/zibu, else ~/.local/share/zibu. Created if needed.
std::filesystem::path resolveDataFolder(const std::optional<std::filesystem::path>& given);

}  // namespace zibu::rt
