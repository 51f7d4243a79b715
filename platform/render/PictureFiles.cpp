/*
 * Packs a picture and its key into one block of bytes, and takes it back only when kind, key, size
 * and pixel checksum all agree. Hash64 serves both for that checksum and for the keys, into which
 * addProgramAndContent mixes the running program and a content folder. The packing side and the
 * reading side use the same byte offsets, so a change to one must be made to the other. Nothing
 * here writes to disk: the caller stores the bytes.
 */
#include "platform/render/PictureFiles.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/services/Files.hpp"

namespace zibu::rt {

namespace fs = std::filesystem;

namespace {

// Kind at 0, key at 8, width at 16, height at 20, checksum at 24; pixels start at 32.
constexpr std::size_t kHeader = 8 + 8 + 4 + 4 + 8;

std::uint64_t checksum(const std::vector<std::uint8_t>& px) {
    Hash64 h;
    h.add(px.data(), px.size());
    return h.value;
}
// Copies the value in the machine's own byte order, with no alignment needed; `out` must already
// reach past at + sizeof v.
template <class T>
void put(std::vector<std::uint8_t>& out, std::size_t at, T v) {
    std::memcpy(out.data() + at, &v, sizeof v);
}
template <class T>
T take(const std::vector<std::uint8_t>& in, std::size_t at) {
    T v;
    std::memcpy(&v, in.data() + at, sizeof v);
    return v;
}

}  // namespace

// Carries on from `value`, so bytes added in several chunks hash the same as in one call; the
// product wraps modulo 2^64.
void Hash64::add(const void* bytes, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < n; ++i) value = (value ^ b[i]) * 1099511628211ull;
}

void addProgramAndContent(Hash64& h, const fs::path& content) {
    // Read once a run for each content folder: every cache's keys mix in the same value.
    static std::mutex guard;
    static std::map<std::string, std::uint64_t> known;
    // Held through the whole hashing, so a second caller waits for the finished value instead of
    // finding the 0 placeholder.
    const std::lock_guard<std::mutex> lock(guard);
    auto [it, fresh] = known.try_emplace(content.string(), 0);
    if (fresh) {
        Hash64 all;
        std::error_code ec;
        const fs::path program = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) {
            all.add(program.string());
            all.num(static_cast<std::uint64_t>(fs::file_size(program, ec)));
            all.num(static_cast<std::int64_t>(fs::last_write_time(program, ec).time_since_epoch().count()));
        }
        std::vector<fs::path> files;
        for (fs::recursive_directory_iterator f(content, ec), end; !ec && f != end; f.increment(ec))
            if (f->is_regular_file(ec)) files.push_back(f->path());
        // Directory order is unspecified; without sorting, the same content could give different
        // keys.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            all.add(fs::relative(f, content, ec).generic_string());
            std::ifstream in(f, std::ios::binary);
            char chunk[16384];
            // The last, short chunk fails the read but still has a count above 0; the next read
            // counts 0 and ends the loop.
            while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
                all.add(chunk, static_cast<std::size_t>(in.gcount()));
        }
        it->second = all.value;
    }
    h.num(it->second);
}

std::vector<std::uint8_t> pictureFileBytes(const PictureFileKind& kind, const Picture& picture,
                                           std::uint64_t key) {
    std::vector<std::uint8_t> out(kHeader + picture.rgba.size());
    std::memcpy(out.data(), kind, sizeof kind);
    put<std::uint64_t>(out, 8, key);
    put<std::uint32_t>(out, 16, static_cast<std::uint32_t>(picture.width));
    put<std::uint32_t>(out, 20, static_cast<std::uint32_t>(picture.height));
    put<std::uint64_t>(out, 24, checksum(picture.rgba));
    std::copy(picture.rgba.begin(), picture.rgba.end(), out.begin() + static_cast<std::ptrdiff_t>(kHeader));
    return out;
}

std::optional<Picture> readPictureFile(const fs::path& file, const PictureFileKind& kind, std::uint64_t key,
                                       int width, int height, const std::string& stranger, std::string& why) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    // The limit is the exact length of a matching file: 128 x 128 gives 32 + 65536 = 65568 bytes.
    const FileRead r = readFileLimited(file, kHeader + pixels);
    why.clear();
    if (r.missing) return std::nullopt;
    if (!r.error.empty()) {
        why = r.error;
        return std::nullopt;
    }
    const auto& b = r.bytes;
    // The length test comes first, since the comparison and each take() below read inside the
    // header.
    if (b.size() < kHeader || std::memcmp(b.data(), kind, sizeof kind) != 0) {
        why = stranger;
        return std::nullopt;
    }
    if (take<std::uint64_t>(b, 8) != key) {
        why = "it was made by another build or from other content";
        return std::nullopt;
    }
    if (take<std::uint32_t>(b, 16) != static_cast<std::uint32_t>(width) ||
        take<std::uint32_t>(b, 20) != static_cast<std::uint32_t>(height) || b.size() != kHeader + pixels) {
        why = "its size is wrong";
        return std::nullopt;
    }
    Picture pic;
    pic.width = width;
    pic.height = height;
    pic.rgba.assign(b.begin() + static_cast<std::ptrdiff_t>(kHeader), b.end());
    // Compared last, once the length is known to be exact, so the sum covers just the pixels asked
    // for.
    if (checksum(pic.rgba) != take<std::uint64_t>(b, 24)) {
        why = "its pixels are damaged";
        return std::nullopt;
    }
    return pic;
}

}  // namespace zibu::rt
