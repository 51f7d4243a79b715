/*
 * Turns the format's one-byte codes into checked types, stored sizes and names for messages. The
 * reader passes a primitive code through valuePrimitiveType first, and then uses primitiveMinSize
 * both to bound array lengths and to read values of fixed size. The name functions accept
 * unchecked codes and fall back to "unknown".
 */
#include "core/nrbf/Codes.hpp"

#include <iterator>

namespace zibu::nrbf {

std::optional<PrimitiveType> valuePrimitiveType(std::uint8_t code) noexcept {
    // Codes 0 and 4 name no type, and Null (17) and String (18) are not stored as primitive
    // values, which leaves 1..16 without 4. The test comes before the cast, so callers get only
    // named types.
    if (code == 0 || code == 4 || code >= static_cast<std::uint8_t>(PrimitiveType::Null)) return std::nullopt;
    return static_cast<PrimitiveType>(code);
}

std::size_t primitiveMinSize(PrimitiveType type) noexcept {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            // One byte is exact for Boolean, Byte and SByte but only a lower bound for Char and
            // Decimal, whose length varies; readPrimitive takes those two apart before it asks for
            // a size.
            return 1;
    }
}

std::string_view primitiveTypeName(PrimitiveType type) noexcept {
    // The code is the index. The empty entries hold places 0 and 4, so that Decimal stays at 5;
    // dropping one would shift every name after it.
    static constexpr std::string_view kNames[] = {
        "",      "Boolean", "Byte",     "Char",     "",       "Decimal", "Double", "Int16", "Int32", "Int64",
        "SByte", "Single",  "TimeSpan", "DateTime", "UInt16", "UInt32",  "UInt64", "Null",  "String"};
    const auto code = static_cast<std::size_t>(type);
    // The bounds test comes first, so a code such as 200 does not reach the table.
    return code < std::size(kNames) && !kNames[code].empty() ? kNames[code] : "unknown";
}

std::string_view recordTypeName(std::uint8_t code) noexcept {
    // Indexed by record code as well: the three empty entries fill 18 to 20 and keep the method
    // call at 21 and the method return at 22.
    static constexpr std::string_view kNames[] = {"serialization header",
                                                  "class with id",
                                                  "system class with members",
                                                  "class with members",
                                                  "system class with members and types",
                                                  "class with members and types",
                                                  "string",
                                                  "binary array",
                                                  "typed primitive",
                                                  "member reference",
                                                  "null",
                                                  "message end",
                                                  "library",
                                                  "short null run",
                                                  "null run",
                                                  "primitive array",
                                                  "object array",
                                                  "string array",
                                                  "",
                                                  "",
                                                  "",
                                                  "method call",
                                                  "method return"};
    return code < std::size(kNames) && !kNames[code].empty() ? kNames[code] : "unknown";
}

}  // namespace zibu::nrbf
