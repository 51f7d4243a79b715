/*
 * Looks things up in a decoded object graph and puts its parts into words for messages. A Value
 * refers to an object by id, so resolve takes the id out and find searches the document's map for
 * it. A wrong type or an absent object gives nullopt or nullptr, which callers must test.
 */
#include "core/nrbf/Document.hpp"

namespace zibu::nrbf {

std::optional<bool> Primitive::asBool() const noexcept {
    if (type != PrimitiveType::Boolean) return std::nullopt;
    return bits != 0;
}

std::optional<std::int32_t> Primitive::asInt32() const noexcept {
    if (type != PrimitiveType::Int32) return std::nullopt;
    // The bits are zero-extended; narrowing them to 32 bits first brings the sign back, so
    // 0xFFFFFFFF gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

const std::string& ClassObject::libraryName() const noexcept {
    // Static because the function returns a reference, which a plain local would leave dangling.
    static const std::string kNone;
    return layout->library ? *layout->library : kNone;
}

const Value* ClassObject::member(std::string_view name) const noexcept {
    // Both sizes bound the index, so neither list is read past its end if their lengths differ.
    for (std::size_t i = 0; i < values.size() && i < layout->memberNames.size(); ++i) {
        if (layout->memberNames[i] == name) return &values[i];
    }
    return nullptr;
}

const Object* Document::find(std::int32_t id) const noexcept {
    const auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
}

const Object* Document::resolve(const Value& value) const noexcept {
    const auto* reference = std::get_if<Reference>(&value);
    return reference ? find(reference->id) : nullptr;
}

std::string describeObject(const Object& object) {
    // One overload for each alternative of Object; std::visit does not compile if an alternative
    // has none.
    struct Describe {
        std::string operator()(const ClassObject& c) const { return "a class object " + c.className(); }
        std::string operator()(const StringObject&) const { return "a string"; }
        std::string operator()(const PrimitiveArray& a) const {
            return "an array of " + std::string(primitiveTypeName(a.type));
        }
        std::string operator()(const ValueArray& a) const {
            return a.kind == ValueArray::Kind::String ? "a string array" : "an object array";
        }
    };
    return std::visit(Describe{}, object);
}

std::string Document::describe(const Value& value) const {
    if (std::holds_alternative<Null>(value)) return "null";
    if (const auto* primitive = std::get_if<Primitive>(&value)) {
        return "a value of type " + std::string(primitiveTypeName(primitive->type));
    }
    // Null and Primitive have returned above, so the value is a Reference here.
    const Object* object = resolve(value);
    if (!object) return "a reference to a missing object";
    return "a reference to " + describeObject(*object);
}

}  // namespace zibu::nrbf
