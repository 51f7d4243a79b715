#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/nrbf/Document.hpp"
#include "core/nrbf/Result.hpp"

namespace zibu::nrbf {

// A member holding a primitive array, or null. One array given to several members is written once and
// referenced by each.
struct ArrayMember {
    PrimitiveType entryType = PrimitiveType::Int32;  // declared in the class record even when null
    std::shared_ptr<const PrimitiveArray> array;
};

struct MemberToWrite {
    std::string name;
    std::variant<Primitive, ArrayMember> value;
};

// The class object a save file holds.
struct ClassToWrite {
    std::string className;
    std::string libraryName;
    std::vector<MemberToWrite> members;
};

// Writes header, library, the class record with its member types and values, its arrays and the message
// end. Ids: the object 1, the library 2, then each array 3, 4, ... in order of first reference; a null
// array takes no id. Fails only on values that cannot be stored: a primitive of type Null or String or an
// unknown code, a value wider than its type, an array entry of another type than its array, a Char that is
// not a Unicode scalar value, or a length above 2^31 - 1. Throws nothing but std::bad_alloc.
Result<std::vector<std::uint8_t>> writeStream(const ClassToWrite& object);

}  // namespace zibu::nrbf
