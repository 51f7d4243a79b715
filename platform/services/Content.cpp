/*
 * Chooses the folder of the content files, loads JSON from it and reads the locale's name from the
 * environment.
 */
#include "platform/services/Content.hpp"

#include <unistd.h>

#include <cstdlib>

#include "platform/services/Files.hpp"

#ifndef ZIBU_CONTENT_DIR
#define ZIBU_CONTENT_DIR "content"
#endif

namespace zibu::rt {

std::filesystem::path resolveContentFolder(const std::optional<std::filesystem::path>& given) {
    if (given && !given->empty()) return *given;
    if (const char* env = std::getenv("ZIBU_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For a program at /opt/game/bin/zibu this gives /opt/game/share/zibu/content.
        const auto installed = exe.parent_path().parent_path() / "share" / "zibu" / "content";
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return ZIBU_CONTENT_DIR;
}

nlohmann::json loadContent(const std::filesystem::path& folder, const std::string& name) {
    const auto path = folder / name;
    // At most 4 MiB (4 << 20 bytes) are accepted.
    auto read = readFileLimited(path, 4 << 20);
    if (!read.error.empty()) throw ContentError("content file " + path.string() + ": " + read.error);
    // The last argument turns the parser's exceptions off, so bad JSON comes back as a discarded
    // value and leaves here as a ContentError.
    auto doc = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
    if (doc.is_discarded()) throw ContentError("content file " + path.string() + " is not valid JSON");
    return doc;
}

// The first variable that is set and not empty wins, so LC_ALL overrides LANG.
std::string systemLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "C";
}

}  // namespace zibu::rt
