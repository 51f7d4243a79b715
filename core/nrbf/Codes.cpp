#include "core/nrbf/Codes.hpp"

namespace zibu::nrbf {

std::optional<PrimitiveType> valuePrimitiveType(std::uint8_t code) noexcept {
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
            return 1;
    }
}

std::string_view primitiveTypeName(PrimitiveType type) noexcept {
    switch (type) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
        case PrimitiveType::Null: return "Null";
        case PrimitiveType::String: return "String";
    }
    return "unknown";
}

std::string_view recordTypeName(std::uint8_t code) noexcept {
    switch (static_cast<RecordType>(code)) {
        case RecordType::SerializedStreamHeader: return "serialization header";
        case RecordType::ClassWithId: return "class with id";
        case RecordType::SystemClassWithMembers: return "system class with members";
        case RecordType::ClassWithMembers: return "class with members";
        case RecordType::SystemClassWithMembersAndTypes: return "system class with members and types";
        case RecordType::ClassWithMembersAndTypes: return "class with members and types";
        case RecordType::BinaryObjectString: return "string";
        case RecordType::BinaryArray: return "binary array";
        case RecordType::MemberPrimitiveTyped: return "typed primitive";
        case RecordType::MemberReference: return "member reference";
        case RecordType::ObjectNull: return "null";
        case RecordType::MessageEnd: return "message end";
        case RecordType::BinaryLibrary: return "library";
        case RecordType::ObjectNullMultiple256: return "short null run";
        case RecordType::ObjectNullMultiple: return "null run";
        case RecordType::ArraySinglePrimitive: return "primitive array";
        case RecordType::ArraySingleObject: return "object array";
        case RecordType::ArraySingleString: return "string array";
        case RecordType::MethodCall: return "method call";
        case RecordType::MethodReturn: return "method return";
    }
    return "unknown";
}

}  // namespace zibu::nrbf
