#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Pictures.hpp"

namespace zibu::rt {

// FNV-1a over bytes: the keys and checksums of pictures kept in files.
struct Hash64 {
    std::uint64_t value = 1469598103934665603ull;
    void add(const void* bytes, std::size_t n);
    void add(const std::string& s) { add(s.data(), s.size() + 1); }
    template <class T>
    void num(T v) {
        add(&v, sizeof v);
    }
};

// Adds what a picture made by this program from a content folder depends on: the running program
// (its path, size and time) and every content file's name and bytes, in name order (read once a run).
void addProgramAndContent(Hash64& h, const std::filesystem::path& content);

// A picture kept in a file between starts: the eight bytes of its kind, the key it was made
// under, its size and a checksum of its pixels, then the pixels.
using PictureFileKind = char[8];
std::vector<std::uint8_t> pictureFileBytes(const PictureFileKind& kind, const Picture& picture,
                                           std::uint64_t key);
// The picture, if the file holds one of that kind, key and size, whole; why not in `why` (empty
// when the file is missing). `stranger` says what a file of another kind is.
std::optional<Picture> readPictureFile(const std::filesystem::path& file, const PictureFileKind& kind,
                                       std::uint64_t key, int width, int height, const std::string& stranger,
                                       std::string& why);

}  // namespace zibu::rt
