/*
 * Feeds hand-built byte streams to readStream and checks the decoded object graph or the error
 * text. One rich stream covers the record kinds that are accepted, and a table of small broken
 * streams covers those that are refused. Objects are kept by id and members hold a Reference to
 * them, so the checks go from the root through resolveAs to reach strings, arrays and nested
 * classes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/nrbf/Reader.hpp"
#include "tests/core/nrbf/StreamBytes.hpp"

namespace zibu::nrbf {
namespace {

using fixture::Bytes;
using fixture::Field;
using fixture::le32;
using ::testing::HasSubstr;

// Records the game's own files never hold but other writers do: strings shared by reference, objects
// written later than their references, a second library, classes repeated by id, system classes, boxed
// primitives, object and string arrays with null runs, and a binary array.
std::vector<std::uint8_t> richStream() {
    // The members of the system class below. It is passed library id -1, which makes classRecord
    // write record type 4 and leave the library id out.
    const std::vector<Field> version = {{"_Major", 0, {8}, le32(1)}, {"_Minor", 0, {8}, le32(2)}};
    Bytes b;
    b.header().library(2, "Lib");
    // Member values are written in place, so most members here hold only a reference (9 and an id)
    // to a record that comes later. "nombre" writes string 3 itself and "alias" points back to it.
    // "caja" is a boxed Int64 whose low half is -5 and high half -1, which together make -5 in 64
    // bits. The type info of "hijo" already names library 8, which is defined only after this
    // record.
    b.classRecord(1, "Nido",
                  {
                      {"nombre", 1, {}, Bytes().u8(6).i32(3).str("Zibu")},
                      {"alias", 1, {}, Bytes().u8(9).i32(3)},
                      {"hijo", 4, Bytes().str("Hijo").i32(8), Bytes().u8(9).i32(4)},
                      {"caja", 2, {}, Bytes().u8(8).u8(9).i32(-5).i32(-1)},
                      {"objetos", 5, {}, Bytes().u8(9).i32(5)},
                      {"textos", 6, {}, Bytes().u8(9).i32(6)},
                      {"cortos", 7, {7}, Bytes().u8(9).i32(7)},
                      {"version", 3, Bytes().str("System.Version"),
                       Bytes().classRecord(13, "System.Version", version, -1)},
                      {"vacio", 2, {}, {10}},
                  });
    // Must come before class record 4, which belongs to this library.
    b.library(8, "Otra");
    b.classRecord(4, "Hijo", {{"edad", 0, {8}, le32(3)}}, 8);
    // After the record type come the new object's id 9, the id 4 whose class layout is reused, and
    // the value 4 for "edad"; no names or types are repeated.
    b.u8(1).i32(9).i32(4).i32(4);  // another Hijo through the metadata of id 4
    // Object array of 6: a reference, a run of 2 nulls, a boxed boolean, a Hijo written inline, 1 null.
    b.u8(16).i32(5).i32(6);
    // The entries add up to the declared length: 1 + 2 + 1 + 1 + 1 = 6. The inline Hijo has id 11,
    // takes its layout from id 4 and has an "edad" of 5.
    b.u8(9).i32(9).u8(13).u8(2).u8(8).u8(1).u8(1).u8(1).i32(11).i32(4).i32(5).u8(14).i32(1);
    // String array of 3: a new string, a null, the first string again.
    b.u8(17).i32(6).i32(3).u8(6).i32(12).str("uno").u8(10).u8(9).i32(3);
    // Single-dimension binary array of 2 Int16.
    b.u8(7).i32(7).u8(0).i32(1).i32(2).u8(0).u8(7).raw({0xFE, 0xFF, 0x05, 0x00});
    return b.end();
}

TEST(NrbfReader, DecodesObjectGraphsAsDotNetWritesThem) {
    const auto read = readStream(richStream());
    ASSERT_TRUE(read) << read.error;
    const Document& doc = *read.value;
    const ClassObject& root = doc.root();
    EXPECT_EQ(root.className(), "Nido");
    EXPECT_EQ(root.libraryName(), "Lib");

    ASSERT_NE(doc.resolveAs<StringObject>(*root.member("nombre")), nullptr);
    EXPECT_EQ(doc.resolveAs<StringObject>(*root.member("nombre"))->value, "Zibu");
    // A string written in place is stored under its id like any other object, so both members hold
    // Reference{3} and compare equal without being resolved.
    EXPECT_EQ(*root.member("alias"), *root.member("nombre"));

    const auto* hijo = doc.resolveAs<ClassObject>(*root.member("hijo"));
    ASSERT_NE(hijo, nullptr);
    EXPECT_EQ(hijo->className(), "Hijo");
    EXPECT_EQ(hijo->libraryName(), "Otra");
    EXPECT_EQ(*hijo->member("edad"), Value{Primitive::int32(3)});

    // Primitives keep their raw bits: -5 as an Int64 is 0xFFFFFFFFFFFFFFFB.
    EXPECT_EQ(*root.member("caja"), Value{Primitive::of(PrimitiveType::Int64, 0xFFFFFFFFFFFFFFFB)});
    EXPECT_EQ(*root.member("vacio"), Value{Null{}});

    const auto* objetos = doc.resolveAs<ValueArray>(*root.member("objetos"));
    ASSERT_NE(objetos, nullptr);
    EXPECT_EQ(objetos->kind, ValueArray::Kind::Object);
    // Null runs are expanded, so positions match the declared length: the run of 2 fills entries 1
    // and 2, and the inline Hijo lands at entry 4 as a reference to id 11.
    EXPECT_EQ(objetos->entries, (std::vector<Value>{Reference{9}, Null{}, Null{}, Primitive::boolean(true),
                                                    Reference{11}, Null{}}));
    const auto* repetido = doc.resolveAs<ClassObject>(objetos->entries[4]);
    ASSERT_NE(repetido, nullptr);
    EXPECT_EQ(repetido->className(), "Hijo");
    EXPECT_EQ(*repetido->member("edad"), Value{Primitive::int32(5)});

    const auto* textos = doc.resolveAs<ValueArray>(*root.member("textos"));
    ASSERT_NE(textos, nullptr);
    EXPECT_EQ(textos->kind, ValueArray::Kind::String);
    EXPECT_EQ(textos->entries, (std::vector<Value>{Reference{12}, Null{}, Reference{3}}));

    const auto* cortos = doc.resolveAs<PrimitiveArray>(*root.member("cortos"));
    ASSERT_NE(cortos, nullptr);
    // The bytes FE FF, low byte first, give 0xFFFE, which is -2; the bits stay 16 wide and are not
    // sign-extended.
    EXPECT_EQ(cortos->entries, (std::vector<Primitive>{Primitive::of(PrimitiveType::Int16, 0xFFFE),
                                                       Primitive::of(PrimitiveType::Int16, 5)}));

    const auto* version = doc.resolveAs<ClassObject>(*root.member("version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->className(), "System.Version");
    // System classes carry no library id, so the name is empty.
    EXPECT_EQ(version->libraryName(), "");
    EXPECT_EQ(*version->member("_Minor"), Value{Primitive::int32(2)});
}

// An old, longer save overwritten in place without truncation leaves a tail after the message end.
TEST(NrbfReader, IgnoresBytesAfterTheMessageEnd) {
    auto bytes = richStream();
    bytes.insert(bytes.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    EXPECT_TRUE(readStream(bytes));
}

// A stream of header, library 2 and the given records, then the message end.
std::vector<std::uint8_t> stream(const Bytes& records) {
    // The header takes 17 bytes and the library record 1 + 4 + 1 + 3 = 9, so the first given
    // record starts at offset 26, the number that several errors below quote.
    return Bytes().header().library(2, "Lib").append(records.bytes()).end();
}

// A stream whose root class has one member of the given type and value bytes.
std::vector<std::uint8_t> oneMember(std::uint8_t kind, std::vector<std::uint8_t> info,
                                    std::vector<std::uint8_t> value) {
    // The value bytes sit inside root record 1, so a fault in them is met while the root is still
    // being read.
    return stream(Bytes().classRecord(1, "C", {{"m", kind, std::move(info), std::move(value)}}));
}

TEST(NrbfReader, RejectsMalformedOrUnsupportedStreams) {
    Bytes nested{};
    nested.u8(10);
    // Built from the inside out: it starts from a null and wraps it 99 times, with ids 100 down to
    // 2. Each layer is an object that reuses the layout of class 1, whose single member "m" holds
    // the next layer, so the depth goes well past the limit of 64.
    for (std::int32_t id = 100; id > 1; --id) nested = Bytes().u8(1).i32(id).i32(1).append(nested.bytes());

    // Each stream breaks one rule. A null run stands for several entries, so it has no place as a
    // single member's value, and a run of 3 does not fit in an array of 2. Version 2.0 and the
    // undefined library need their own header calls, since stream() always writes version 1.0 and
    // library 2. The last case puts its length prefix at 17 + 1 + 4 = 22, and all five bytes say
    // that another follows.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"class members without types", stream(Bytes().u8(3).i32(1).str("C").i32(0).i32(2)),
         "record type 3 (class with members) at offset 26 is not supported"},
        {"system class members without types", stream(Bytes().u8(2).i32(1).str("C").i32(0)), "not supported"},
        {"method call", stream(Bytes().u8(21)), "record type 21 (method call) at offset 26 is not supported"},
        {"unknown record type", stream(Bytes().u8(99)), "unknown record type 99 at offset 26"},
        {"format version 2.0", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end(),
         "unsupported format version 2.0"},
        {"jagged binary array", oneMember(2, {}, Bytes().u8(7).i32(3).u8(1).i32(1).i32(0).u8(0).u8(8)),
         "is jagged"},
        {"binary array of rank 2",
         oneMember(2, {}, Bytes().u8(7).i32(3).u8(0).i32(2).i32(1).i32(1).u8(0).u8(8)), "has rank 2"},
        {"negative array length", oneMember(2, {}, Bytes().u8(15).i32(3).i32(-1).u8(8)),
         "negative array length -1"},
        {"object array longer than the input", oneMember(2, {}, Bytes().u8(16).i32(3).i32(0x7FFFFFFF)),
         "larger than this input can hold"},
        {"null run past the array end", oneMember(2, {}, Bytes().u8(16).i32(3).i32(2).u8(13).u8(3)),
         "overruns"},
        {"null run as a member value", oneMember(2, {}, {13, 2}), "unexpected record type 13"},
        {"typed primitive in a string array",
         oneMember(6, {}, Bytes().u8(17).i32(3).i32(1).u8(8).u8(8).i32(1)),
         "unexpected record type 8 (typed primitive)"},
        {"invalid member type code", oneMember(9, {}, {}), "invalid member type code 9"},
        {"invalid UTF-8 char", oneMember(0, {3}, {0xFF}), "invalid UTF-8 char"},
        {"class reusing unknown metadata", stream(Bytes().u8(1).i32(1).i32(40)), "no earlier class record"},
        {"library never defined", Bytes().header().classRecord(1, "C", {}, 9).end(),
         "library id 9 used at offset"},
        {"duplicate library id", stream(Bytes().library(2, "Otra")), "duplicate library id 2"},
        {"objects nested too deep", oneMember(2, {}, nested), "nested deeper than 64 levels"},
        {"length prefix longer than 5 bytes",
         Bytes().header().u8(12).i32(2).raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         "bad string length prefix at offset 22"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readStream(c.bytes);
        EXPECT_FALSE(read);
        EXPECT_THAT(read.error, HasSubstr(c.error));
        // Whatever the fault, the message must also say where in the input it was found.
        EXPECT_THAT(read.error, HasSubstr("offset"));
    }
}

}  // namespace
}  // namespace zibu::nrbf
