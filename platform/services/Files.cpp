/*
 * Writes small files so that a crash leaves either the old content or the new, reads them back
 * under a size cap, and finds the folder they live in. writeFileAtomic fills a randomly named
 * temporary beside the target and renames it into place. An interrupted write leaves that
 * temporary behind, and removeLeftoverTemporaries later recognises it by name and deletes it. The
 * two work together through the name pattern and an flock on the temporary, so a change to either
 * must be made on both sides.
 */
#include "platform/services/Files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

namespace zibu::rt {

namespace {

// Reads errno, so it has to run before another system call can overwrite it.
std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::optional<std::string> writeFileAtomic(const std::filesystem::path& path,
                                           std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    // A bare file name has an empty parent, which stands for the current folder.
    const auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create folder " + folder.string() + ": " + ec.message();

    // A unique temporary name, so two writers of the same file never share a temporary.
    static thread_local std::mt19937 gen{std::random_device{}()};
    // For "save.json" this gives something like ".save.json.tmp4711", the pattern isTemporaryName
    // looks for. The same folder matters because rename cannot cross file systems.
    const auto tmp = folder / ("." + path.filename().string() + ".tmp" + std::to_string(gen() % 1000000));

    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errnoText(("cannot create " + tmp.string()).c_str());
    // Held while the temporary is written, so that the clean-up at start never takes a live one.
    ::flock(fd, LOCK_EX);
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from done: if 4096 of 10000 bytes
    // went out, the next call offers the remaining 5904. A call interrupted by a signal is simply
    // repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The text is built before close and unlink, which may change errno.
            auto err = errnoText("write failed");
            ::close(fd);
            ::unlink(tmp.c_str());
            return err;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // incomplete content.
    if (::fsync(fd) != 0) {
        auto err = errnoText("fsync failed");
        ::close(fd);
        ::unlink(tmp.c_str());
        return err;
    }
    // close can still report a delayed write error, so the old file is not replaced until it
    // succeeds.
    if (::close(fd) != 0) {
        auto err = errnoText("close failed");
        ::unlink(tmp.c_str());
        return err;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        auto err = errnoText("rename failed");
        ::unlink(tmp.c_str());
        return err;
    }
    // Make the rename itself durable.
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the new file is already in place by now, so a failure here is not reported as a
    // failed write.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
#ifdef __EMSCRIPTEN__
    // In a page the folder is IndexedDB's copy in memory: the renamed file goes through to it now.
    EM_ASM({
        if (Module['zibuPersist']) Module['zibuPersist']();
    });
#endif
    return std::nullopt;
}

std::optional<std::string> writeFileAtomic(const std::filesystem::path& path, std::string_view text) {
    return writeFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

FileRead readFileLimited(const std::filesystem::path& path, std::size_t maxBytes) {
    FileRead out;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        out.missing = true;
        out.error = "file does not exist";
        return out;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        out.error = "not a regular file";
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.error = "cannot open: " + std::string(std::strerror(errno));
        return out;
    }
    // One byte more than allowed is requested, which tells a full file from one that is too large
    // without trusting a size read earlier. With maxBytes 10, a 10-byte file gives got 10 and
    // passes, while a longer one gives 11 and is refused.
    out.bytes.resize(maxBytes + 1);
    in.read(reinterpret_cast<char*>(out.bytes.data()), static_cast<std::streamsize>(out.bytes.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    // A file shorter than the buffer sets the end and fail bits, which is normal here; only the
    // bad bit means a real read error.
    if (in.bad()) {
        out.bytes.clear();
        out.error = "read failed";
        return out;
    }
    if (got > maxBytes) {
        out.bytes.clear();
        out.error = "file larger than " + std::to_string(maxBytes) + " bytes";
        return out;
    }
    out.bytes.resize(got);
    return out;
}

bool isTemporaryName(std::string_view name) {
    // "." + file name + ".tmp" + digits, as writeFileAtomic makes them.
    const auto at = name.rfind(".tmp");
    // The last ".tmp" must start at index 2 or later, leaving at least one character of file name
    // after the dot: ".a.tmp12" passes, ".tmp12" and "..tmp12" do not.
    if (name.size() < 2 || name[0] != '.' || at == std::string_view::npos || at < 2) return false;
    const auto digits = name.substr(at + 4);
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

std::size_t removeLeftoverTemporaries(const std::filesystem::path& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    // A folder that is missing or cannot be read sets ec and ends the loop, so the result is then
    // 0.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& p = it->path();
        if (!isTemporaryName(p.filename().string()) || !it->is_regular_file(ec)) continue;
        // Read access is enough for flock, and O_NOFOLLOW keeps a symbolic link from being opened
        // in place of a temporary.
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // A temporary that someone holds is being written right now.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(p.c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

std::filesystem::path resolveDataFolder(const std::optional<std::filesystem::path>& given) {
    std::filesystem::path folder;
    if (given && !given->empty()) {
        folder = *given;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME");
               xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        // A relative value is ignored, as the XDG rules say.
        folder = std::filesystem::path(xdg) / "zibu";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::filesystem::path(home) / ".local" / "share" / "zibu";
    } else {
        folder = std::filesystem::current_path() / "zibu-data";
    }
    // A creation error is dropped here and the path returned anyway; a later writeFileAtomic into
    // it tries again and reports the reason.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

}  // namespace zibu::rt
