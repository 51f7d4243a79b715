#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zibu::nrbf {

// The one-byte code that opens every record of a stream.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a class member (or an array entry) is stored.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Code 4 is unused by the format; Null and String are never the type of a stored value.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// The type a stored primitive value may have, or nullopt for any other code (0, 4, Null, String, >18).
std::optional<PrimitiveType> valuePrimitiveType(std::uint8_t code) noexcept;

// Bytes a value of a fixed-size type takes; Char and Decimal vary, so this gives their minimum (1).
std::size_t primitiveMinSize(PrimitiveType type) noexcept;

std::string_view primitiveTypeName(PrimitiveType type) noexcept;
std::string_view recordTypeName(std::uint8_t code) noexcept;

}  // namespace zibu::nrbf
