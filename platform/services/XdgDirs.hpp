#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace zibu::rt {

// The desktop's base folders, as the XDG base-directory rules give them: a variable that is unset,
// empty or not an absolute path is ignored, and the default under $HOME is used instead.
std::optional<std::filesystem::path> xdgVariable(const char* name);
// $HOME, else the current folder.
std::filesystem::path homeFolder();
// $XDG_STATE_HOME/zibu, else ~/.local/state/zibu (the log's folder).
std::filesystem::path stateFolder();
// The user's pictures folder: $XDG_PICTURES_DIR when set to an absolute path, else what
// user-dirs.dirs (in $XDG_CONFIG_HOME, else ~/.config) names, as `xdg-user-dir PICTURES` reads it,
// else ~/Pictures.
std::filesystem::path picturesFolder();
// The folder a user-dirs.dirs text gives for an entry ("PICTURES"), if it gives a usable one:
// "$HOME/..." or an absolute path, in double quotes.
std::optional<std::filesystem::path> userDirFromText(const std::string& text, const std::string& entry,
                                                     const std::filesystem::path& home);

}  // namespace zibu::rt
