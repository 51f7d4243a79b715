/*
 * Serialises one class object into a .NET binary serialization stream held in memory. The encoder
 * appends to a single buffer strictly front to back and never patches earlier bytes, so each id
 * and count must be settled by the time it is written. It walks the member list several times,
 * because names, type bytes and values sit in separate runs, and it queues arrays during the value
 * pass to write them afterwards. A failed check throws out of the encoder and becomes a failed
 * Result at the entry point, so a partly filled buffer never reaches the caller.
 */
#include "core/nrbf/Writer.hpp"

#include <limits>
#include <map>
#include <string_view>

namespace zibu::nrbf {
namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::size_t kMaxLength = std::numeric_limits<std::int32_t>::max();

// Carries a message from fail up to the catch in writeStream. Only this type is caught there, so
// std::bad_alloc passes on to the caller.
struct EncodeError {
    std::string message;
};

[[noreturn]] void fail(std::string message) {
    throw EncodeError{std::move(message)};
}

class Output {
  public:
    void u8(std::uint8_t byte) { bytes_.push_back(byte); }
    void code(RecordType type) { u8(static_cast<std::uint8_t>(type)); }

    // Emits the low bytes of value, least significant first, whatever the host's byte order:
    // 0x0102 with size 2 gives 02 01. Size must stay at or below 8, since shifting by 64 bits is
    // undefined. Higher bytes are dropped silently, which is why writePrimitive checks the width
    // first.
    void littleEndian(std::uint64_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) u8(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void i32(std::int32_t value) { littleEndian(static_cast<std::uint32_t>(value), 4); }

    void count(std::size_t value, std::string_view what) {
        if (value > kMaxLength) fail(std::string(what) + " " + std::to_string(value) + " is above 2^31 - 1");
        i32(static_cast<std::int32_t>(value));
    }

    // The prefix counts bytes, not characters, in groups of seven bits, lowest first, with the
    // high bit set while more follow. A length of 300 becomes AC 02: 300 & 0x7F is 0x2C, plus
    // 0x80, then 300 >> 7 is 2. The do-while makes empty text still write its single 00 byte.
    void lengthPrefixed(std::string_view text, std::string_view what) {
        if (text.size() > kMaxLength) fail(std::string(what) + " is longer than 2^31 - 1 bytes");
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            auto byte = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            if (length != 0) byte |= 0x80;
            u8(byte);
        } while (length != 0);
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    // Moves the buffer out, so this must be the last call on an Output.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Returns the type unchanged so that a caller can check it and use it in one expression.
PrimitiveType checkedType(PrimitiveType type, std::string_view member) {
    if (!valuePrimitiveType(static_cast<std::uint8_t>(type))) {
        fail("member '" + std::string(member) + "': primitive type code " +
             std::to_string(static_cast<int>(type)) + " cannot be stored as a value");
    }
    return type;
}

void writeUtf8(Output& out, std::uint64_t codePoint, std::string_view member) {
    // Tested on all 64 bits before the narrowing below; otherwise 0x100000041 would be cut to 0x41
    // and written as the letter A.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        fail("member '" + std::string(member) + "': char " + std::to_string(codePoint) +
             " is not a Unicode scalar value");
    }
    const auto cp = static_cast<std::uint32_t>(codePoint);
    if (cp < 0x80) {
        out.u8(static_cast<std::uint8_t>(cp));
    } else if (cp < 0x800) {
        // Two-byte form: 0xE9 gives C3 A9, from 0xC0 | 3 and 0x80 | 0x29. The longer forms add
        // further groups of six bits in the same way.
        out.u8(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
        out.u8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.u8(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
        out.u8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
        out.u8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    } else {
        out.u8(static_cast<std::uint8_t>(0xF0 | (cp >> 18)));
        out.u8(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
        out.u8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
        out.u8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    }
}

void writePrimitive(Output& out, const Primitive& value, std::string_view member) {
    switch (checkedType(value.type, member)) {
        case PrimitiveType::Boolean:
            out.u8(value.bits != 0 ? 1 : 0);
            return;
        case PrimitiveType::Char:
            writeUtf8(out, value.bits, member);
            return;
        case PrimitiveType::Decimal:
            out.lengthPrefixed(value.decimal, "decimal value");
            return;
        default: {
            const std::size_t size = primitiveMinSize(value.type);
            // The size test comes first because a shift by 64 would be undefined. Bits must hold
            // nothing above the type's own width, so a two-byte -1 has to arrive as 0xFFFF;
            // sign-extended to 64 bits it is rejected.
            if (size < 8 && (value.bits >> (8 * size)) != 0) {
                fail("member '" + std::string(member) + "': value " + std::to_string(value.bits) +
                     " does not fit in type " + std::string(primitiveTypeName(value.type)));
            }
            out.littleEndian(value.bits, size);
            return;
        }
    }
}

void writeArray(Output& out, std::int32_t id, const PrimitiveArray& array, std::string_view member) {
    out.code(RecordType::ArraySinglePrimitive);
    out.i32(id);
    out.count(array.entries.size(), "array length");
    out.u8(static_cast<std::uint8_t>(checkedType(array.type, member)));
    for (const Primitive& entry : array.entries) {
        // Entries carry no type byte of their own, so a reader would decode a stray type using the
        // array's type and lose its place in the stream.
        if (entry.type != array.type) {
            fail("member '" + std::string(member) + "': an entry of type " +
                 std::string(primitiveTypeName(entry.type)) + " in an array of " +
                 std::string(primitiveTypeName(array.type)));
        }
        writePrimitive(out, entry, member);
    }
}

std::vector<std::uint8_t> encode(const ClassToWrite& object) {
    Output out;
    out.code(RecordType::SerializedStreamHeader);
    // Names the object to return as the root; it must equal the id in the class record below.
    out.i32(kRootId);
    out.i32(-1);  // header id
    out.i32(1);   // major version
    out.i32(0);   // minor version

    out.code(RecordType::BinaryLibrary);
    out.i32(kLibraryId);
    out.lengthPrefixed(object.libraryName, "library name");

    out.code(RecordType::ClassWithMembersAndTypes);
    out.i32(kRootId);
    out.lengthPrefixed(object.className, "class name");
    out.count(object.members.size(), "member count");
    // The format fixes this order: all names, all kind bytes, all primitive type bytes, the
    // library id, then the values. Each run follows member order, which is the only link between a
    // name, its type and its value.
    for (const MemberToWrite& member : object.members) out.lengthPrefixed(member.name, "member name");
    for (const MemberToWrite& member : object.members) {
        const bool isArray = std::holds_alternative<ArrayMember>(member.value);
        out.u8(static_cast<std::uint8_t>(isArray ? BinaryType::PrimitiveArray : BinaryType::Primitive));
    }
    for (const MemberToWrite& member : object.members) {
        PrimitiveType type{};
        if (const auto* array = std::get_if<ArrayMember>(&member.value)) {
            type = array->entryType;
            // A null array has no type of its own to compare, so its declared type is written
            // unchecked against any content.
            if (array->array && array->array->type != type) {
                fail("member '" + member.name + "': declared as an array of " +
                     std::string(primitiveTypeName(type)) + " but holds an array of " +
                     std::string(primitiveTypeName(array->array->type)));
            }
        } else {
            type = std::get<Primitive>(member.value).type;
        }
        out.u8(static_cast<std::uint8_t>(checkedType(type, member.name)));
    }
    out.i32(kLibraryId);

    // Arrays get ids in order of first reference and follow the class record in that order.
    std::map<const PrimitiveArray*, std::int32_t> arrayIds;
    // The map is sorted by address, so this list keeps the order of first reference, along with
    // the first member's name for error messages.
    std::vector<std::pair<const PrimitiveArray*, const std::string*>> arrays;
    for (const MemberToWrite& member : object.members) {
        if (const auto* primitive = std::get_if<Primitive>(&member.value)) {
            writePrimitive(out, *primitive, member.name);
            continue;
        }
        const PrimitiveArray* array = std::get<ArrayMember>(member.value).array.get();
        if (!array) {
            out.code(RecordType::ObjectNull);
            continue;
        }
        // The first array gets 2 + 1 + 0 = 3, the next 4. For a pointer already seen, try_emplace
        // keeps the old id and the list does not grow, so no number is skipped. Sharing goes by
        // address: equal arrays in separate objects get separate ids.
        const auto nextId = static_cast<std::int32_t>(kLibraryId + 1 + arrays.size());
        const auto [it, isNew] = arrayIds.try_emplace(array, nextId);
        if (isNew) arrays.emplace_back(array, &member.name);
        out.code(RecordType::MemberReference);
        out.i32(it->second);
    }
    // The references already written point forward to these records, so each must carry the id
    // recorded for it in the map.
    for (const auto& [array, member] : arrays) writeArray(out, arrayIds.at(array), *array, *member);

    out.code(RecordType::MessageEnd);
    return out.take();
}

}  // namespace

Result<std::vector<std::uint8_t>> writeStream(const ClassToWrite& object) {
    try {
        return Result<std::vector<std::uint8_t>>::success(encode(object));
    } catch (const EncodeError& error) {
        return Result<std::vector<std::uint8_t>>::failure(error.message);
    }
}

}  // namespace zibu::nrbf
