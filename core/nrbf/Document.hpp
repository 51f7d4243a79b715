#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/nrbf/Codes.hpp"
#include "core/nrbf/Result.hpp"

namespace zibu::nrbf {

// One primitive value. Fixed-size types keep their little-endian bits zero-extended (floating point as
// IEEE bits, DateTime as its raw 64 bits, Char as its code point); Decimal keeps the text it is stored as.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;
    std::string decimal;

    static Primitive of(PrimitiveType type, std::uint64_t bits) { return Primitive{type, bits, {}}; }
    static Primitive boolean(bool v) { return of(PrimitiveType::Boolean, v ? 1 : 0); }
    static Primitive int32(std::int32_t v) { return of(PrimitiveType::Int32, static_cast<std::uint32_t>(v)); }

    // Any non-zero byte reads as true, as .NET itself reads booleans.
    std::optional<bool> asBool() const noexcept;
    std::optional<std::int32_t> asInt32() const noexcept;

    bool operator==(const Primitive&) const = default;
};

struct Null {
    bool operator==(const Null&) const = default;
};

// Points at another object of the same document by its id; the reader guarantees the id exists.
struct Reference {
    std::int32_t id = 0;
    bool operator==(const Reference&) const = default;
};

// A member value or an entry of an object or string array. Strings are objects of their own (they have an
// id and may be shared), so a string member is a Reference to a StringObject.
using Value = std::variant<Null, Primitive, Reference>;

// Name, library and member names of a class; shared by every object of the class, so a file that repeats
// a class through its id does not repeat these strings in memory.
struct ClassLayout {
    std::string name;
    std::shared_ptr<const std::string> library;  // null for system classes; shared by all its classes
    std::vector<std::string> memberNames;
};

struct ClassObject {
    std::shared_ptr<const ClassLayout> layout;
    std::vector<Value> values;  // one per member, in layout order

    const std::string& className() const noexcept { return layout->name; }
    // Empty for system classes.
    const std::string& libraryName() const noexcept;
    std::size_t memberCount() const noexcept { return values.size(); }
    const std::string& memberName(std::size_t i) const noexcept {
        return layout->memberNames[i];
    }  // i < count
    // First member of that name, or nullptr.
    const Value* member(std::string_view name) const noexcept;
};

struct StringObject {
    std::string value;  // bytes as stored; not checked for valid UTF-8
};

struct PrimitiveArray {
    PrimitiveType type = PrimitiveType::Int32;
    std::vector<Primitive> entries;  // every entry has `type`
};

// An array of objects or of strings: entries are null, references, or (object arrays only) boxed primitives.
struct ValueArray {
    enum class Kind : std::uint8_t { Object, String };
    Kind kind = Kind::Object;
    std::vector<Value> entries;
};

using Object = std::variant<ClassObject, StringObject, PrimitiveArray, ValueArray>;

class Document;
Result<Document> readStream(std::span<const std::uint8_t> bytes);  // see Reader.hpp

// A whole decoded stream. Every Reference in it names an object of `objects()`, and the root is a class.
class Document {
  public:
    std::int32_t rootId() const noexcept { return rootId_; }
    const ClassObject& root() const { return std::get<ClassObject>(objects_.at(rootId_)); }
    const std::map<std::int32_t, Object>& objects() const noexcept { return objects_; }

    const Object* find(std::int32_t id) const noexcept;
    // The object a reference points at; nullptr for null and primitives.
    const Object* resolve(const Value& value) const noexcept;

    template <class T>
    const T* resolveAs(const Value& value) const noexcept {
        const Object* object = resolve(value);
        return object ? std::get_if<T>(object) : nullptr;
    }

    // For messages, e.g. "a value of type Int64" or "a reference to a class object Foo".
    std::string describe(const Value& value) const;

  private:
    // Only the reader makes documents, so the guarantees above hold.
    friend Result<Document> readStream(std::span<const std::uint8_t> bytes);
    Document(std::int32_t rootId, std::map<std::int32_t, Object> objects)
        : rootId_(rootId), objects_(std::move(objects)) {}

    std::int32_t rootId_;
    std::map<std::int32_t, Object> objects_;
};

// E.g. "an array of Int32" or "a class object Foo".
std::string describeObject(const Object& object);

}  // namespace zibu::nrbf
