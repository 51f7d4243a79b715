/*
 * Carries typed values between the records and the members of an nrbf class. Reading goes through
 * a FieldReader: its constructor checks the class name, find() looks a member up, primitive() and
 * array() check the type, and the public getters copy the values out. The first problem is kept in
 * error_ and stops later lookups, so a caller may read every field and check failed() once at the
 * end. Writing builds members from plain values or optional vectors and hands them to
 * writeRecord().
 */
#include "core/records/RecordFields.hpp"

#include <memory>
#include <utility>

namespace zibu::records {

using nrbf::Primitive;
using nrbf::PrimitiveArray;
using nrbf::PrimitiveType;

FieldReader::FieldReader(const nrbf::Document& document, std::string_view className) : document_(document) {
    const nrbf::ClassObject& root = document.root();
    if (root.className() != className) {
        error_ = "expected class " + std::string(className) + ", found " + root.className();
    } else {
        // Set only when the class name matches. On a mismatch it stays null, and find() never
        // dereferences it because error_ is already filled. It points into the document, which
        // must therefore outlive the reader.
        object_ = &root;
    }
}

const nrbf::Value* FieldReader::find(std::string_view name) {
    if (failed()) return nullptr;
    const nrbf::Value* value = object_->member(name);
    if (!value) error_ = "missing member " + std::string(name) + " in class " + object_->className();
    return value;
}

const Primitive* FieldReader::primitive(std::string_view name, PrimitiveType type) {
    const nrbf::Value* value = find(name);
    if (!value) return nullptr;
    const auto* found = std::get_if<Primitive>(value);
    if (found && found->type == type) return found;
    error_ = "member " + std::string(name) + ": expected a value of type " +
             std::string(nrbf::primitiveTypeName(type)) + ", found " + document_.describe(*value);
    return nullptr;
}

const PrimitiveArray* FieldReader::array(std::string_view name, PrimitiveType type) {
    const nrbf::Value* value = find(name);
    // A null member is a valid absent array, so it returns without setting error_; only failed()
    // tells it apart from a real failure.
    if (!value || std::holds_alternative<nrbf::Null>(*value)) return nullptr;
    const auto* found = document_.resolveAs<PrimitiveArray>(*value);
    if (found && found->type == type) return found;
    error_ = "member " + std::string(name) + ": expected an array of " +
             std::string(nrbf::primitiveTypeName(type)) + " or null, found " + document_.describe(*value);
    return nullptr;
}

std::int32_t FieldReader::int32(std::string_view name) {
    const Primitive* value = primitive(name, PrimitiveType::Int32);
    // The dereference relies on primitive() having matched the type. A stored 0 and a failed read
    // give the same result, so callers need failed() to tell them apart.
    return value ? *value->asInt32() : 0;
}

bool FieldReader::boolean(std::string_view name) {
    const Primitive* value = primitive(name, PrimitiveType::Boolean);
    return value && *value->asBool();
}

std::optional<std::vector<std::int32_t>> FieldReader::int32Array(std::string_view name) {
    const PrimitiveArray* found = array(name, PrimitiveType::Int32);
    if (!found) return std::nullopt;
    std::vector<std::int32_t> values;
    values.reserve(found->entries.size());
    for (const Primitive& entry : found->entries) values.push_back(*entry.asInt32());
    return values;
}

std::optional<std::vector<bool>> FieldReader::boolArray(std::string_view name) {
    const PrimitiveArray* found = array(name, PrimitiveType::Boolean);
    if (!found) return std::nullopt;
    std::vector<bool> values;
    values.reserve(found->entries.size());
    for (const Primitive& entry : found->entries) values.push_back(*entry.asBool());
    return values;
}

nrbf::MemberToWrite int32Member(std::string name, std::int32_t value) {
    return {std::move(name), Primitive::int32(value)};
}

nrbf::MemberToWrite boolMember(std::string name, bool value) {
    return {std::move(name), Primitive::boolean(value)};
}

namespace {

// Keeps absent and empty apart: nullopt leaves the array pointer null, while an empty vector makes
// an array with no entries. array() and the getters read the two back the same way.
template <class T, class Make>
nrbf::MemberToWrite arrayMember(std::string name, PrimitiveType type,
                                const std::optional<std::vector<T>>& values, Make make) {
    nrbf::ArrayMember member{type, nullptr};
    if (values) {
        auto array = std::make_shared<PrimitiveArray>(PrimitiveArray{type, {}});
        array->entries.reserve(values->size());
        // Taking T by value also suits vector<bool>, whose iterators yield proxies and not
        // references to bool.
        for (const T value : *values) array->entries.push_back(make(value));
        member.array = std::move(array);
    }
    return {std::move(name), std::move(member)};
}

}  // namespace

nrbf::MemberToWrite int32ArrayMember(std::string name,
                                     const std::optional<std::vector<std::int32_t>>& values) {
    return arrayMember(std::move(name), PrimitiveType::Int32, values, Primitive::int32);
}

nrbf::MemberToWrite boolArrayMember(std::string name, const std::optional<std::vector<bool>>& values) {
    return arrayMember(std::move(name), PrimitiveType::Boolean, values, Primitive::boolean);
}

std::vector<std::uint8_t> writeRecord(const nrbf::ClassToWrite& object) {
    auto written = nrbf::writeStream(object);
    // The writer's error is dropped here; an empty result is the only sign of failure.
    return written ? std::move(*written.value) : std::vector<std::uint8_t>{};
}

}  // namespace zibu::records
