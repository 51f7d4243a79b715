/*
 * Resolves per-user folders from environment variables, with fallbacks under the home folder. The
 * lookups build on xdgVariable() and homeFolder(); the pictures folder also consults a
 * configuration file, whose text userDirFromText() parses without touching the disk or the
 * environment. Nothing here creates a folder or checks that one exists.
 */
#include "platform/services/XdgDirs.hpp"

#include <cstdlib>
#include <sstream>

#include "platform/services/Files.hpp"

namespace zibu::rt {

std::optional<std::filesystem::path> xdgVariable(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    std::filesystem::path p(v);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // With an error code, current_path() returns an empty path on failure instead of throwing.
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

std::filesystem::path stateFolder() {
    if (auto x = xdgVariable("XDG_STATE_HOME")) return *x / "zibu";
    return homeFolder() / ".local" / "state" / "zibu";
}

std::optional<std::filesystem::path> userDirFromText(const std::string& text, const std::string& entry,
                                                     const std::filesystem::path& home) {
    const std::string key = "XDG_" + entry + "_DIR=";
    std::optional<std::filesystem::path> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(" \t");
        // The key ends in the equals sign, so a longer name cannot match, and a space before the
        // sign rules the line out.
        if (start == std::string::npos || line[start] == '#' || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        // A lone quote is both front and back, so the length check keeps it from passing as a
        // quoted value.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // The shell's escapes the file may use.
        std::string plain;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Drops the backslash and keeps the next character as it is, so a\"b becomes a"b; a
            // backslash at the very end stays.
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            plain += value[i];
        }
        // With home /home/u, "$HOME/Fotos" gives /home/u/Fotos. A relative path matches no branch
        // and leaves an earlier result standing.
        if (plain == "$HOME" || plain == "$HOME/")
            found = home;
        else if (plain.rfind("$HOME/", 0) == 0)
            found = home / plain.substr(6);
        else if (!plain.empty() && plain.front() == '/')
            found = std::filesystem::path(plain);
        // The last line of the entry wins, as when the shell reads the file.
    }
    if (found) *found = found->lexically_normal();
    return found;
}

std::filesystem::path picturesFolder() {
    if (auto x = xdgVariable("XDG_PICTURES_DIR")) return *x;
    const auto home = homeFolder();
    const auto config = xdgVariable("XDG_CONFIG_HOME").value_or(home / ".config");
    const auto read = readFileLimited(config / "user-dirs.dirs", 64 << 10);
    if (read.error.empty())
        if (auto dir = userDirFromText(std::string(read.bytes.begin(), read.bytes.end()), "PICTURES", home))
            return *dir;
    return home / "Pictures";
}

}  // namespace zibu::rt
