#pragma once

// Streams built byte by byte, for tests and the fuzz seeds.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zibu::nrbf::fixture {

inline std::vector<std::uint8_t> le32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

// One member of a hand-built class record: its name, member type code, the type's extra bytes (a primitive
// type code, a class name...) and the bytes of its value.
struct Field {
    std::string name;
    std::uint8_t kind = 0;
    std::vector<std::uint8_t> info;
    std::vector<std::uint8_t> value;
};

class Bytes {
  public:
    Bytes& u8(std::uint8_t byte) {
        bytes_.push_back(byte);
        return *this;
    }
    // Byte by byte: g++ 12 at -O3 warns falsely (stringop-overflow) on range inserts into an empty vector.
    Bytes& raw(std::initializer_list<std::uint8_t> bytes) {
        for (const std::uint8_t byte : bytes) u8(byte);
        return *this;
    }
    Bytes& append(const std::vector<std::uint8_t>& bytes) {
        for (const std::uint8_t byte : bytes) u8(byte);
        return *this;
    }
    Bytes& i32(std::int32_t value) { return append(le32(value)); }
    // 7-bit groups of the byte length, low first, then the bytes.
    Bytes& str(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            u8(static_cast<std::uint8_t>((length & 0x7F) | (length > 0x7F ? 0x80 : 0)));
            length >>= 7;
        } while (length != 0);
        for (const char c : text) u8(static_cast<std::uint8_t>(c));
        return *this;
    }

    Bytes& header(std::int32_t rootId = 1) { return u8(0).i32(rootId).i32(-1).i32(1).i32(0); }
    Bytes& library(std::int32_t id, std::string_view name) { return u8(12).i32(id).str(name); }
    Bytes& end() { return u8(11); }

    // Record 5 (or 4 when libraryId is negative): id, name, member names, types, type infos, library id,
    // then every field's value.
    Bytes& classRecord(std::int32_t id, std::string_view name, const std::vector<Field>& fields,
                       std::int32_t libraryId = 2) {
        u8(libraryId < 0 ? 4 : 5).i32(id).str(name).i32(static_cast<std::int32_t>(fields.size()));
        for (const Field& field : fields) str(field.name);
        for (const Field& field : fields) u8(field.kind);
        for (const Field& field : fields) append(field.info);
        if (libraryId >= 0) i32(libraryId);
        for (const Field& field : fields) append(field.value);
        return *this;
    }

    std::size_t size() const noexcept { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }
    operator std::vector<std::uint8_t>() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace zibu::nrbf::fixture
