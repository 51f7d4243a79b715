#pragma once
#include <filesystem>

namespace zibu::rt::web {

// Offers a file the game wrote (in the page's memory) to the player as a download of the browser,
// under its own name: a page's pictures folder is not the player's.
void offerDownload(const std::filesystem::path& file);

}  // namespace zibu::rt::web
