/*
 * Checks writeStream in three ways: against an exact expected byte sequence, by reading its output
 * back with readStream, and by the errors it gives for values that the format cannot hold. The
 * first pins down the layout and the numbering of ids, the second covers the primitive types both
 * as plain members and as array entries, and the third makes sure that a bad value yields an error
 * naming its member.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <memory>

#include "core/nrbf/Reader.hpp"
#include "core/nrbf/Writer.hpp"
#include "tests/core/nrbf/StreamBytes.hpp"

namespace zibu::nrbf {
namespace {

using fixture::Bytes;
using ::testing::HasSubstr;

// Returned as a shared pointer because ArrayMember holds one, which lets two members refer to the
// same array.
std::shared_ptr<const PrimitiveArray> int32Array(std::initializer_list<std::int32_t> values) {
    auto array = std::make_shared<PrimitiveArray>(PrimitiveArray{PrimitiveType::Int32, {}});
    for (const std::int32_t v : values) array->entries.push_back(Primitive::int32(v));
    return array;
}

TEST(NrbfWriter, SharedArrayIsWrittenOnceAndNullArrayTakesNoId) {
    const auto shared = int32Array({7, -8});
    const auto other = std::make_shared<const PrimitiveArray>(
        PrimitiveArray{PrimitiveType::Boolean, {Primitive::boolean(true), Primitive::boolean(false)}});
    // Members a and c hold the same pointer, b holds none, and e is a plain value that is written
    // inside the class record.
    const ClassToWrite object{"Nido",
                              "Lib",
                              {
                                  {"a", ArrayMember{PrimitiveType::Int32, shared}},
                                  {"b", ArrayMember{PrimitiveType::Int32, nullptr}},
                                  {"c", ArrayMember{PrimitiveType::Int32, shared}},
                                  {"d", ArrayMember{PrimitiveType::Boolean, other}},
                                  {"e", Primitive::of(PrimitiveType::Int16, 0xFFFE)},
                              }};

    Bytes expected;
    expected.header().library(2, "Lib");
    expected.u8(5).i32(1).str("Nido").i32(5).str("a").str("b").str("c").str("d").str("e");
    // First the five member type codes (7 for an array of primitives, 0 for a primitive), then one
    // entry type for each, then library id 2. The null member b still declares its entry type 8,
    // since the type belongs to the member and not to the array.
    expected.raw({7, 7, 7, 7, 0}).raw({8, 8, 8, 1, 7}).i32(2);
    // a and c share id 3; b is null and takes no id, so d gets 4.
    expected.u8(9).i32(3).u8(10).u8(9).i32(3).u8(9).i32(4).raw({0xFE, 0xFF});
    // The root has id 1 and the library id 2, so arrays are numbered from 3. They follow the class
    // record in the order in which they are first referred to, and the shared one appears a single
    // time.
    expected.u8(15).i32(3).i32(2).u8(8).i32(7).i32(-8);
    expected.u8(15).i32(4).i32(2).u8(1).raw({1, 0});
    expected.end();
    const auto written = writeStream(object);
    ASSERT_TRUE(written) << written.error;
    EXPECT_EQ(*written.value, expected.bytes());
}

// Appended rather than `"v" + std::to_string(i)`, on which g++ 12 at -O3 warns falsely (restrict).
std::string memberName(char prefix, std::size_t i) {
    std::string name(1, prefix);
    name += std::to_string(i);
    return name;
}

TEST(NrbfWriter, EveryPrimitiveTypeSurvivesAReadBack) {
    // Mostly edge values, given as raw bits: 0x8000 is the Int16 -32768, 0x80 the SByte -128, and
    // 36000000000 ticks of 100 ns make one hour. Floating-point values are passed through bit_cast
    // so that the exact bits are compared. Decimal alone carries text, with its bits left at 0.
    // The smallest Int32 is written as a subtraction because 2147483648 does not fit in an int
    // before the minus is applied.
    const std::vector<Primitive> values = {
        Primitive::boolean(true),
        Primitive::of(PrimitiveType::Byte, 0xFF),
        Primitive::of(PrimitiveType::Char, 'z'),
        Primitive::of(PrimitiveType::Char, 0xE9),     // two UTF-8 bytes
        Primitive::of(PrimitiveType::Char, 0x20AC),   // three
        Primitive::of(PrimitiveType::Char, 0x1F43E),  // four
        Primitive{PrimitiveType::Decimal, 0, "-12.50"},
        Primitive::of(PrimitiveType::Double, std::bit_cast<std::uint64_t>(-1.5)),
        Primitive::of(PrimitiveType::Int16, 0x8000),
        Primitive::int32(-2147483647 - 1),
        Primitive::of(PrimitiveType::Int64, 0x8000000000000001),
        Primitive::of(PrimitiveType::SByte, 0x80),
        Primitive::of(PrimitiveType::Single, std::bit_cast<std::uint32_t>(3.25f)),
        Primitive::of(PrimitiveType::TimeSpan, 36000000000),
        Primitive::of(PrimitiveType::DateTime, 0x48D8A2B1C3D4E5F6),
        Primitive::of(PrimitiveType::UInt16, 0xFFFF),
        Primitive::of(PrimitiveType::UInt32, 0xFFFFFFFF),
        Primitive::of(PrimitiveType::UInt64, 0xFFFFFFFFFFFFFFFF),
    };
    ClassToWrite object{"Todo", "Lib", {}};
    // Value i gives two members, for example v0 and a0, and the read-back loop rebuilds the same
    // names to find them.
    for (std::size_t i = 0; i < values.size(); ++i) {
        object.members.push_back({memberName('v', i), values[i]});
        // The same value twice as an array, so arrays of every type are read back too.
        auto array =
            std::make_shared<const PrimitiveArray>(PrimitiveArray{values[i].type, {values[i], values[i]}});
        object.members.push_back({memberName('a', i), ArrayMember{values[i].type, array}});
    }

    const auto written = writeStream(object);
    ASSERT_TRUE(written) << written.error;
    const auto read = readStream(*written.value);
    ASSERT_TRUE(read) << read.error;
    // Refers into the document owned by read, which therefore has to stay alive through the loop.
    const ClassObject& root = read.value->root();
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(primitiveTypeName(values[i].type));
        const Value* value = root.member(memberName('v', i));
        ASSERT_NE(value, nullptr);
        // Equality covers the type as well as the content, so a value that came back under another
        // type would be noticed by std::get or by the comparison.
        EXPECT_EQ(std::get<Primitive>(*value), values[i]);
        const auto* array = read.value->resolveAs<PrimitiveArray>(*root.member(memberName('a', i)));
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->entries, (std::vector<Primitive>{values[i], values[i]}));
    }
}

TEST(NrbfWriter, RefusesValuesItCannotStore) {
    const auto int32s = int32Array({1});
    // The limits are hit closely: 1ull << 32 needs 33 bits where an Int32 has 32, and 0xD800 is
    // half of a surrogate pair, which UTF-8 cannot encode alone. An array is checked twice, its
    // type against the member's declaration and its entries against its own type.
    const struct {
        const char* name;
        MemberToWrite member;
        const char* error;
    } cases[] = {
        {"string as a primitive", {"m", Primitive::of(PrimitiveType::String, 0)}, "cannot be stored"},
        {"value wider than its type", {"m", Primitive::of(PrimitiveType::Int32, 1ull << 32)}, "does not fit"},
        {"surrogate char", {"m", Primitive::of(PrimitiveType::Char, 0xD800)}, "not a Unicode scalar"},
        {"array of another type than declared",
         {"m", ArrayMember{PrimitiveType::Int64, int32s}},
         "declared as"},
        {"entry of another type than its array",
         {"m", ArrayMember{PrimitiveType::Int32, std::make_shared<const PrimitiveArray>(PrimitiveArray{
                                                     PrimitiveType::Int32, {Primitive::boolean(true)}})}},
         "an entry of type Boolean in an array of Int32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A single member named m in each object, so the error must name it whichever check
        // refuses the value.
        const auto written = writeStream({"C", "Lib", {c.member}});
        EXPECT_FALSE(written);
        EXPECT_THAT(written.error, HasSubstr("member 'm'"));
        EXPECT_THAT(written.error, HasSubstr(c.error));
    }
}

}  // namespace
}  // namespace zibu::nrbf
