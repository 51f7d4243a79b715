#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/nrbf/Document.hpp"
#include "core/nrbf/Writer.hpp"

// Shared by the record readers and writers; not for use outside core/records.
namespace zibu::records {

// Reads members of a decoded record by name, keeping the first failure; after one, reads give defaults.
class FieldReader {
  public:
    FieldReader(const nrbf::Document& document, std::string_view className);

    std::int32_t int32(std::string_view name);
    bool boolean(std::string_view name);
    std::optional<std::vector<std::int32_t>> int32Array(std::string_view name);
    std::optional<std::vector<bool>> boolArray(std::string_view name);

    bool failed() const noexcept { return !error_.empty(); }
    const std::string& error() const noexcept { return error_; }

  private:
    const nrbf::Value* find(std::string_view name);
    const nrbf::Primitive* primitive(std::string_view name, nrbf::PrimitiveType type);
    // Null both for a null member and on failure.
    const nrbf::PrimitiveArray* array(std::string_view name, nrbf::PrimitiveType type);

    const nrbf::Document& document_;
    const nrbf::ClassObject* object_ = nullptr;
    std::string error_;
};

nrbf::MemberToWrite int32Member(std::string name, std::int32_t value);
nrbf::MemberToWrite boolMember(std::string name, bool value);
nrbf::MemberToWrite int32ArrayMember(std::string name,
                                     const std::optional<std::vector<std::int32_t>>& values);
nrbf::MemberToWrite boolArrayMember(std::string name, const std::optional<std::vector<bool>>& values);

// Empty only if a length exceeds 2^31 - 1.
std::vector<std::uint8_t> writeRecord(const nrbf::ClassToWrite& object);

}  // namespace zibu::records
