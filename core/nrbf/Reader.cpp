/*
 * Decodes a .NET binary serialization stream into a Document in one forward pass, then checks its
 * links. Reader::run walks the top-level records and readObject picks the method for each kind;
 * objects nested in members or arrays come back to it through readValueRecord, one level deeper.
 * Objects, class metadata and libraries gather in maps keyed by id, while uses of library and
 * object ids are noted and checked at the end, since the definition may come later. Bad input is
 * thrown as a DecodeError from any level, and readStream turns it into a failed Result.
 */
#include "core/nrbf/Reader.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace zibu::nrbf {
namespace {

// Object and string arrays may hold null runs, a few bytes for many entries. All such arrays of one stream
// together may hold at most this many entries per input byte, so memory stays linear in the input.
constexpr std::uint64_t kEntriesPerInputByte = 8;

// Names quoted in messages are cut short: a hostile name may be megabytes long.
constexpr std::size_t kQuotedNameMax = 60;

// Carries a message up through nested reads. The flag is set once the innermost class has added
// its member name, so the classes around it do not each add theirs.
struct DecodeError {
    std::string message;
    bool hasMemberContext = false;
};

[[noreturn]] void fail(std::string message) {
    throw DecodeError{std::move(message)};
}

std::string at(std::size_t offset) {
    return " at offset " + std::to_string(offset);
}

std::string quoted(std::string_view name) {
    // A name of 60 bytes is quoted whole; one of 61 is cut to its first 60 and gets the dots.
    if (name.size() <= kQuotedNameMax) return "'" + std::string(name) + "'";
    return "'" + std::string(name.substr(0, kQuotedNameMax)) + "...'";
}

std::string codeText(std::uint8_t code) {
    return std::to_string(code) + " (" + std::string(recordTypeName(code)) + ")";
}

// True for codes 0 to 17, 21 and 22. It tells a real record in the wrong place from a number that
// is no record type.
bool isKnownRecordType(std::uint8_t code) {
    return code <= static_cast<std::uint8_t>(RecordType::ArraySingleString) ||
           code == static_cast<std::uint8_t>(RecordType::MethodCall) ||
           code == static_cast<std::uint8_t>(RecordType::MethodReturn);
}

// Records that define an object (and so carry an id).
bool isObjectRecord(std::uint8_t code) {
    switch (static_cast<RecordType>(code)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        // The two class records without member types define objects too, but they are left out
        // here so that they reach failRecord and its message about the missing types.
        default:
            return false;
    }
}

// Picks the most telling message for a record that cannot be used: first the unsupported kinds,
// then codes that are no record type, and last a known record in the wrong place, where `where`
// ends the sentence. Every path throws, so callers need no return after it.
[[noreturn]] void failRecord(std::uint8_t code, std::size_t offset, std::string_view where) {
    switch (static_cast<RecordType>(code)) {
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
            fail("record type " + codeText(code) + at(offset) +
                 " is not supported: members stored without their types cannot be decoded");
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
            fail("record type " + codeText(code) + at(offset) +
                 " is not supported: only object graphs can be decoded");
        default:
            break;
    }
    if (!isKnownRecordType(code)) fail("unknown record type " + std::to_string(code) + at(offset));
    fail("unexpected record type " + codeText(code) + at(offset) + " " + std::string(where));
}

// Reads forward over bytes it does not own, which must outlive it. Each read checks the bytes left
// before it moves pos_, so pos_ stays at or below the size and the subtraction in remaining cannot
// wrap. The `what` argument names the item in error messages.
class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t offset() const noexcept { return pos_; }
    std::size_t remaining() const noexcept { return data_.size() - pos_; }
    bool atEnd() const noexcept { return pos_ == data_.size(); }

    std::uint8_t u8(std::string_view what) {
        need(1, what);
        return data_[pos_++];
    }

    std::uint64_t littleEndian(std::size_t size, std::string_view what) {
        need(size, what);
        std::uint64_t value = 0;
        // Byte i lands at bit 8 * i, so 2C 01 00 00 gives 0x2C + 0x100 = 300. The byte is widened
        // to 64 bits before the shift, which reaches 56 for an 8-byte value; size must not be
        // above 8.
        for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{data_[pos_ + i]} << (8 * i);
        pos_ += size;
        return value;
    }

    std::int32_t i32(std::string_view what) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(littleEndian(4, what)));
    }

    // A byte length in 7-bit groups, low group first, at most 5 bytes, then that many bytes.
    std::string lengthPrefixed(std::string_view what) {
        const std::size_t start = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t byte = u8(what);
            // The fifth group starts at bit 28, so only its low 3 bits fit into 31. A set
            // continuation bit (0x80) is also above 0x07, so this test ends the loop after five
            // bytes at the latest.
            if (i == 4 && byte > 0x07) {
                fail("bad string length prefix" + at(start) + " for the " + std::string(what) +
                     ": it does not fit in 5 bytes and 31 bits");
            }
            // For the bytes AC 02, the first gives 0x2C = 44 and the second 2 << 7 = 256, together
            // a length of 300.
            length |= std::uint32_t{byte & 0x7Fu} << (7 * i);
            if ((byte & 0x80) == 0) break;
        }
        // Checked before the string is built, so a false length cannot ask for a huge allocation
        // or read past the input.
        if (length > remaining()) {
            fail("string length " + std::to_string(length) + at(start) + " for the " + std::string(what) +
                 " runs past the end of the input (" + std::to_string(remaining()) + " bytes left)");
        }
        std::string text(reinterpret_cast<const char*>(data_.data() + pos_), length);
        pos_ += length;
        return text;
    }

  private:
    void need(std::size_t size, std::string_view what) const {
        // Compares with the bytes left rather than adding size to pos_, a sum that could overflow.
        if (remaining() < size) {
            fail("truncated input" + at(pos_) + ": the " + std::string(what) + " needs " +
                 std::to_string(size) + " bytes but only " + std::to_string(remaining()) + " remain");
        }
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// Decides how a value is stored: a Primitive is written as bare bytes of the type given here,
// while the other kinds are written as records of their own.
struct MemberType {
    BinaryType kind = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
};

// What is needed to read one more object of the same class. types runs parallel to
// layout->memberNames, one entry for each name, and both are shared by the objects that reuse the
// class.
struct ClassMeta {
    std::shared_ptr<const ClassLayout> layout;
    std::vector<MemberType> types;
};

// Where a value record is read; decides which records may appear.
enum class Slot { Member, ObjectEntry, StringEntry };

std::string_view slotText(Slot slot) {
    switch (slot) {
        case Slot::Member:
            return "in a member value";
        case Slot::ObjectEntry:
            return "in an object array";
        case Slot::StringEntry:
            return "in a string array";
    }
    return "";
}

struct Entry {
    Value value;
    std::uint64_t nullRun = 0;  // non-zero: this many null entries instead of `value`
    // Where the record began, so that a null run too long for its array can be reported there.
    std::size_t offset = 0;
};

class Reader {
  public:
    // An input of 100 bytes gets a budget of 800 entries for all its object and string arrays
    // together.
    explicit Reader(std::span<const std::uint8_t> bytes)
        : in_(bytes), entryBudget_(kEntriesPerInputByte * bytes.size()) {}

    struct Decoded {
        std::int32_t rootId;
        std::map<std::int32_t, Object> objects;
    };

    // Checks the header, reads records up to the message end and only then verifies the links,
    // when the maps are complete. Bytes after the message end record are not looked at. The
    // objects are moved out at the end, so a Reader serves for a single run.
    Decoded run() {
        if (in_.atEnd()) fail("empty input: expected a serialization header at offset 0");
        const std::uint8_t first = in_.u8("record type");
        if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            fail("expected a serialization header (record type 0) at offset 0, found record type " +
                 std::to_string(first));
        }
        const std::int32_t rootId = in_.i32("root object id");
        // Read only to step over its four bytes; the value is not used.
        in_.i32("header id");
        const std::size_t versionAt = in_.offset();
        const std::int32_t major = in_.i32("major version");
        const std::int32_t minor = in_.i32("minor version");
        if (major != 1 || minor != 0) {
            fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor) +
                 at(versionAt) + " (only 1.0 exists)");
        }

        for (;;) {
            if (in_.atEnd()) fail("input ends" + at(in_.offset()) + " without a message end record");
            const std::size_t start = in_.offset();
            const std::uint8_t code = in_.u8("record type");
            if (code == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            if (code == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                readLibrary(start);
            } else if (isObjectRecord(code)) {
                // Top-level objects start at depth 0. The returned id is not needed here, because
                // the object is already in objects_.
                readObject(code, start, 0);
            } else {
                failRecord(code, start, "between objects");
            }
        }

        resolveLibraries();
        // An object may be referred to before it is defined, so this can be settled only now. It
        // is what lets users of a Document rely on each reference having its object.
        for (const auto& [id, offset] : references_) {
            if (!objects_.contains(id)) {
                fail("dangling reference" + at(offset) + ": no object has id " + std::to_string(id));
            }
        }
        const auto root = objects_.find(rootId);
        if (root == objects_.end()) {
            fail("root object id " + std::to_string(rootId) +
                 " named by the serialization header is missing");
        }
        // Document::root takes the ClassObject with std::get, which would throw for any other
        // kind, so the kind is settled here.
        if (!std::holds_alternative<ClassObject>(root->second)) {
            fail("root object id " + std::to_string(rootId) + " is " + describeObject(root->second) +
                 ", not a class object");
        }
        return {rootId, std::move(objects_)};
    }

  private:
    // A library id met in the stream, held with its offset until every library record has been
    // read.
    struct LibraryUse {
        std::shared_ptr<ClassLayout> layout;  // null when only a member type names the library
        std::int32_t id;
        std::size_t offset;
    };
    struct ReferenceUse {
        std::int32_t id;
        std::size_t offset;
    };

    // Object ids are claimed when read, before the object's contents, so a duplicate fails at its offset.
    Object& claim(std::int32_t id, std::size_t recordStart) {
        // try_emplace leaves an existing object untouched and reports it. The returned reference
        // stays valid while nested objects are added, because std::map does not move its elements;
        // callers rely on this and fill the slot last. Until then it holds an empty ClassObject
        // with a null layout.
        auto [it, inserted] = objects_.try_emplace(id);
        if (!inserted) fail("duplicate object id " + std::to_string(id) + at(recordStart));
        return it->second;
    }

    std::int32_t readObject(std::uint8_t code, std::size_t start, int depth) {
        // Each object written inside another adds one level, and each level is a recursive call,
        // so the limit protects the stack. A depth equal to kMaxNestingDepth is still accepted.
        if (depth > kMaxNestingDepth) {
            fail("objects nested deeper than " + std::to_string(kMaxNestingDepth) + " levels" + at(start));
        }
        switch (static_cast<RecordType>(code)) {
            case RecordType::ClassWithId:
                return readClassWithId(start, depth);
            case RecordType::SystemClassWithMembersAndTypes:
                return readClass(start, depth, true);
            case RecordType::ClassWithMembersAndTypes:
                return readClass(start, depth, false);
            case RecordType::BinaryObjectString:
                return readString(start);
            case RecordType::BinaryArray:
                return readBinaryArray(start, depth);
            case RecordType::ArraySinglePrimitive:
                return readPrimitiveArray(start);
            case RecordType::ArraySingleObject:
                return readValueArray(start, depth, ValueArray::Kind::Object);
            case RecordType::ArraySingleString:
                return readValueArray(start, depth, ValueArray::Kind::String);
            default:
                failRecord(code, start, "where an object was expected");
        }
    }

    void readLibrary(std::size_t start) {
        const std::int32_t id = in_.i32("library id");
        auto name = std::make_shared<const std::string>(in_.lengthPrefixed("library name"));
        // The value is false when the id is already taken; the first name is then kept and
        // decoding fails.
        if (!libraries_.try_emplace(id, std::move(name)).second) {
            fail("duplicate library id " + std::to_string(id) + at(start));
        }
    }

    // Must run after the last record, because a class may name a library that is defined later.
    // Objects hold the same layout as a pointer to const, so the name set here through LibraryUse
    // shows in all objects of the class.
    void resolveLibraries() {
        for (const LibraryUse& use : libraryUses_) {
            const auto it = libraries_.find(use.id);
            if (it == libraries_.end()) {
                fail("library id " + std::to_string(use.id) + " used" + at(use.offset) +
                     " is never defined by a library record");
            }
            if (use.layout) use.layout->library = it->second;
        }
    }

    PrimitiveType readPrimitiveType(std::string_view what) {
        const std::size_t offset = in_.offset();
        const std::uint8_t code = in_.u8(what);
        const auto type = valuePrimitiveType(code);
        if (!type)
            fail("invalid primitive type code " + std::to_string(code) + at(offset) + " (" +
                 std::string(what) + ")");
        return *type;
    }

    // The extra information that follows some member and array entry type codes.
    MemberType readTypeInfo(BinaryType kind) {
        MemberType type{kind};
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                type.primitive = readPrimitiveType("primitive type of a member");
                break;
            case BinaryType::SystemClass:
                in_.lengthPrefixed("system class name of a member");
                break;
            case BinaryType::Class: {
                // The name is read only to move past it. The library id is noted with no layout to
                // fill, so resolveLibraries still demands that it be defined.
                in_.lengthPrefixed("class name of a member");
                const std::size_t offset = in_.offset();
                libraryUses_.push_back({nullptr, in_.i32("library id of a member type"), offset});
                break;
            }
            default:
                break;
        }
        return type;
    }

    BinaryType readBinaryType(std::string_view what) {
        const std::size_t offset = in_.offset();
        const std::uint8_t code = in_.u8(what);
        // Checked before the cast, so the switches on BinaryType meet only named values.
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            fail("invalid " + std::string(what) + " code " + std::to_string(code) + at(offset));
        }
        return static_cast<BinaryType>(code);
    }

    Primitive readPrimitive(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Char:
                return readChar();
            case PrimitiveType::Decimal:
                // The text is kept as it is stored and not parsed; bits stays 0.
                return Primitive{type, 0, in_.lengthPrefixed("decimal value")};
            default:
                // The types left here have a fixed size, for which primitiveMinSize is exact.
                return Primitive::of(type, in_.littleEndian(primitiveMinSize(type), "primitive value"));
        }
    }

    // A char is stored as its UTF-8 bytes.
    Primitive readChar() {
        const std::size_t offset = in_.offset();
        const std::uint8_t lead = in_.u8("char value");
        std::size_t extra = 0;
        std::uint32_t codePoint = 0;
        // The high bits of the lead byte tell how many bytes follow, and its low bits begin the
        // code point. For E2 82 AC the lead gives 2 more bytes and the value 2; the next byte
        // makes it 0x82, and the last 0x20AC.
        if (lead < 0x80) {
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            codePoint = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            codePoint = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            codePoint = lead & 0x07u;
        } else {
            fail("invalid UTF-8 char" + at(offset));
        }
        for (std::size_t i = 0; i < extra; ++i) {
            const std::uint8_t next = in_.u8("char value");
            // Each following byte must have the form 10xxxxxx; its low 6 bits are added to the
            // code point.
            if ((next & 0xC0) != 0x80) fail("invalid UTF-8 char" + at(offset));
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        // Three bytes can spell a surrogate and four bytes a value up to 0x1FFFFF, so both ranges
        // are refused once the code point is complete.
        if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            fail("invalid UTF-8 char" + at(offset));
        }
        return Primitive::of(PrimitiveType::Char, codePoint);
    }

    // Counts are signed in the stream. Refusing negative ones here lets callers convert the result
    // to an unsigned type without it turning into a huge number; 0 is accepted.
    std::int32_t readCount(std::string_view what) {
        const std::size_t offset = in_.offset();
        const std::int32_t count = in_.i32(what);
        if (count < 0) fail("negative " + std::string(what) + " " + std::to_string(count) + at(offset));
        return count;
    }

    // Reads the parts in stream order: id, name, member names, types, the library id unless it is
    // a system class, and last the values. The layout is made before the values because nested
    // records may need it.
    std::int32_t readClass(std::size_t start, int depth, bool system) {
        const std::int32_t id = in_.i32("object id");
        Object& slot = claim(id, start);
        auto layout = std::make_shared<ClassLayout>();
        layout->name = in_.lengthPrefixed("class name");

        const std::size_t countAt = in_.offset();
        const std::int32_t count = readCount("member count");
        // Each member needs at least a one-byte name and a type code.
        if (2 * static_cast<std::uint64_t>(count) > in_.remaining()) {
            fail("member count " + std::to_string(count) + at(countAt) + " is larger than the " +
                 std::to_string(in_.remaining()) + " bytes left can hold");
        }
        const auto size = static_cast<std::size_t>(count);
        layout->memberNames.reserve(size);
        for (std::size_t i = 0; i < size; ++i)
            layout->memberNames.push_back(in_.lengthPrefixed("member name"));

        auto meta = std::make_shared<ClassMeta>();
        meta->types.reserve(size);
        for (std::size_t i = 0; i < size; ++i) meta->types.push_back({readBinaryType("member type")});
        // The stream lists all type codes first and all their extra information after them, hence
        // two passes; the second replaces each entry with its complete form.
        for (MemberType& type : meta->types) type = readTypeInfo(type.kind);
        if (!system) {
            const std::size_t offset = in_.offset();
            libraryUses_.push_back({layout, in_.i32("library id"), offset});
        }
        meta->layout = layout;
        // Registered before the values are read, because a member may hold another object of this
        // same class, as in a linked list, whose record reuses the metadata by this id.
        metadata_.emplace(id, meta);
        slot = ClassObject{layout, readMemberValues(*meta, depth)};
        return id;
    }

    // An object of a class met earlier in the stream, reusing that record's names and types.
    std::int32_t readClassWithId(std::size_t start, int depth) {
        const std::int32_t id = in_.i32("object id");
        Object& slot = claim(id, start);
        const std::size_t metaAt = in_.offset();
        const std::int32_t metaId = in_.i32("metadata id");
        const auto it = metadata_.find(metaId);
        if (it == metadata_.end()) {
            fail("class record" + at(start) + " reuses the metadata of id " + std::to_string(metaId) +
                 at(metaAt) + ", which no earlier class record defines");
        }
        // Holds its own share of the metadata while nested records add to the map.
        const std::shared_ptr<const ClassMeta> meta = it->second;
        // The new object's id is registered too, so a later record may name this object instead of
        // the first one of the class.
        metadata_.emplace(id, meta);
        slot = ClassObject{meta->layout, readMemberValues(*meta, depth)};
        return id;
    }

    std::vector<Value> readMemberValues(const ClassMeta& meta, int depth) {
        const std::size_t count = meta.types.size();
        // Every value takes at least one byte; this bounds what a class reused by id may allocate.
        if (count > in_.remaining()) {
            fail("class " + quoted(meta.layout->name) + at(in_.offset()) + " needs at least " +
                 std::to_string(count) + " bytes for its member values, " + std::to_string(in_.remaining()) +
                 " left");
        }
        std::vector<Value> values;
        values.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            try {
                if (meta.types[i].kind == BinaryType::Primitive) {
                    values.emplace_back(readPrimitive(meta.types[i].primitive));
                } else {
                    // Slot::Member lets no null run through, so the Entry stands for exactly one
                    // value and its value is all that is needed.
                    values.push_back(readValueRecord(Slot::Member, depth).value);
                }
            } catch (DecodeError& error) {
                if (!error.hasMemberContext) {
                    error.message += " (member " + quoted(meta.layout->memberNames[i]) + " of class " +
                                     quoted(meta.layout->name) + ")";
                    error.hasMemberContext = true;
                }
                // Rethrows the same error object, including the text added through the non-const
                // reference.
                throw;
            }
        }
        return values;
    }

    // A value written as a record of its own: a member of non-primitive type, or an array entry.
    Entry readValueRecord(Slot slot, int depth) {
        // Only a library record goes round again. The other cases either return a value or break
        // out of the switch and reach failRecord.
        for (;;) {
            const std::size_t start = in_.offset();
            const std::uint8_t code = in_.u8("record type");
            switch (static_cast<RecordType>(code)) {
                case RecordType::BinaryLibrary:
                    readLibrary(start);  // libraries may precede any record
                    continue;
                case RecordType::ObjectNull:
                    return {Null{}, 0, start};
                case RecordType::MemberReference: {
                    const std::int32_t id = in_.i32("reference id");
                    // Noted with its offset, since the object may not have been read yet; run
                    // checks the id at the end.
                    references_.push_back({id, start});
                    return {Reference{id}, 0, start};
                }
                case RecordType::MemberPrimitiveTyped:
                    // A string array takes no boxed primitive; the break leads to the failure
                    // below the switch.
                    if (slot == Slot::StringEntry) break;
                    return {readPrimitive(readPrimitiveType("primitive type")), 0, start};
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    // A run stands for several entries, which makes sense only inside an array.
                    if (slot == Slot::Member) break;
                    const bool isShort = code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256);
                    // The short form has a one-byte count, up to 255, and the long form a signed
                    // four-byte one; int64 holds both for the same test.
                    const std::int64_t run = isShort ? in_.u8("null count") : in_.i32("null count");
                    // A run of 0 must not be returned, because a nullRun of 0 tells the caller to
                    // take `value` as a single entry.
                    if (run < 1) fail("null run of " + std::to_string(run) + " entries" + at(start));
                    return {Null{}, static_cast<std::uint64_t>(run), start};
                }
                case RecordType::BinaryObjectString:
                    // The string goes into objects_ under its own id and only a Reference stays in
                    // its place, so other values can share it.
                    return {Reference{readObject(code, start, depth + 1)}, 0, start};
                default:
                    // Members and object arrays may hold any supported object written in place;
                    // for a string array only the string record above counts.
                    if (slot != Slot::StringEntry && isObjectRecord(code)) {
                        return {Reference{readObject(code, start, depth + 1)}, 0, start};
                    }
                    break;
            }
            failRecord(code, start, slotText(slot));
        }
    }

    std::int32_t readString(std::size_t start) {
        const std::int32_t id = in_.i32("object id");
        Object& slot = claim(id, start);
        slot = StringObject{in_.lengthPrefixed("string value")};
        return id;
    }

    std::int32_t readPrimitiveArray(std::size_t start) {
        const std::int32_t id = in_.i32("object id");
        Object& slot = claim(id, start);
        const std::size_t countAt = in_.offset();
        const std::int32_t count = readCount("array length");
        const PrimitiveType type = readPrimitiveType("array entry type");
        slot = readPrimitiveEntries(type, count, countAt);
        return id;
    }

    PrimitiveArray readPrimitiveEntries(PrimitiveType type, std::int32_t count, std::size_t countAt) {
        // The product is taken in 64 bits, where a count below 2^31 times at most 8 cannot
        // overflow. An array of 1000 Int32 needs 4000 bytes, and fewer left is an error before
        // anything is reserved.
        const std::uint64_t needed = static_cast<std::uint64_t>(count) * primitiveMinSize(type);
        if (needed > in_.remaining()) {
            fail("array length " + std::to_string(count) + at(countAt) + ": " + std::to_string(count) + " " +
                 std::string(primitiveTypeName(type)) + " entries need at least " + std::to_string(needed) +
                 " bytes, " + std::to_string(in_.remaining()) + " left");
        }
        PrimitiveArray array{type, {}};
        array.entries.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) array.entries.push_back(readPrimitive(type));
        return array;
    }

    std::int32_t readValueArray(std::size_t start, int depth, ValueArray::Kind kind) {
        const std::int32_t id = in_.i32("object id");
        Object& slot = claim(id, start);
        const std::size_t countAt = in_.offset();
        const std::int32_t count = readCount("array length");
        slot = readValueEntries(kind, count, countAt, depth);
        return id;
    }

    ValueArray readValueEntries(ValueArray::Kind kind, std::int32_t count, std::size_t countAt, int depth) {
        const auto size = static_cast<std::uint64_t>(count);
        // The budget is shared by all such arrays. With 800 entries allowed, an array of 500
        // leaves 300, and a second one of 400 is refused.
        if (size > entryBudget_) {
            fail("array length " + std::to_string(count) + at(countAt) +
                 " is larger than this input can hold");
        }
        entryBudget_ -= size;
        const Slot slot = kind == ValueArray::Kind::String ? Slot::StringEntry : Slot::ObjectEntry;
        ValueArray array{kind, {}};
        // Each record takes at least one byte, so more entries than bytes left can come only from
        // null runs. Reserving no more than that keeps an unproved length from allocating its full
        // size at once.
        array.entries.reserve(std::min<std::size_t>(size, in_.remaining()));
        while (array.entries.size() < size) {
            Entry entry = readValueRecord(slot, depth);
            // Zero marks an ordinary entry, which may itself be a single null.
            if (entry.nullRun == 0) {
                array.entries.push_back(std::move(entry.value));
                continue;
            }
            const std::uint64_t left = size - array.entries.size();
            // Tested before the resize, so the array ends at exactly its declared length and the
            // loop stops there.
            if (entry.nullRun > left) {
                fail("null run of " + std::to_string(entry.nullRun) + " entries" + at(entry.offset) +
                     " overruns its array, which has " + std::to_string(left) + " entries left");
            }
            // The added entries are value-initialised, which for Value means Null, its first
            // alternative.
            array.entries.resize(array.entries.size() + entry.nullRun);
        }
        return array;
    }

    // Handles the general array record, which spells out shape, rank, length and entry type. Once
    // everything but a single dimension of rank 1 is refused, the entries are read by the same
    // methods as those of the specific array records.
    std::int32_t readBinaryArray(std::size_t start, int depth) {
        const std::int32_t id = in_.i32("object id");
        Object& slot = claim(id, start);
        const std::size_t shapeAt = in_.offset();
        const std::uint8_t shape = in_.u8("array shape");
        static constexpr std::string_view kShapes[] = {
            "single", "jagged", "rectangular", "offset single", "offset jagged", "offset rectangular"};
        if (shape >= std::size(kShapes)) {
            fail("invalid array shape code " + std::to_string(shape) + at(shapeAt));
        }
        if (shape != 0) {
            fail("binary array" + at(start) + " is " + std::string(kShapes[shape]) +
                 "; only single-dimension arrays are supported");
        }
        const std::size_t rankAt = in_.offset();
        const std::int32_t rank = in_.i32("array rank");
        if (rank != 1) {
            fail("binary array" + at(start) + " has rank " + std::to_string(rank) + at(rankAt) +
                 "; only rank 1 is supported");
        }
        const std::size_t countAt = in_.offset();
        const std::int32_t count = readCount("array length");
        const MemberType entryType = readTypeInfo(readBinaryType("array entry type"));
        switch (entryType.kind) {
            case BinaryType::Primitive:
                slot = readPrimitiveEntries(entryType.primitive, count, countAt);
                break;
            case BinaryType::String:
                slot = readValueEntries(ValueArray::Kind::String, count, countAt, depth);
                break;
            default:
                // Entries of the other types, such as classes or nested arrays, are written as
                // records that carry their own type, so the declared entry type is not kept.
                slot = readValueEntries(ValueArray::Kind::Object, count, countAt, depth);
                break;
        }
        return id;
    }

    Cursor in_;
    // Entries that object and string arrays may still take from here on.
    std::uint64_t entryBudget_;
    std::map<std::int32_t, Object> objects_;
    // Keyed by object id, including the ids of objects that reused an earlier class.
    std::map<std::int32_t, std::shared_ptr<const ClassMeta>> metadata_;
    std::map<std::int32_t, std::shared_ptr<const std::string>> libraries_;
    std::vector<LibraryUse> libraryUses_;
    std::vector<ReferenceUse> references_;
};

}  // namespace

// Only a DecodeError becomes a failure; other exceptions, such as std::bad_alloc, pass through to
// the caller. The decoded objects own their data, so the Document does not depend on `bytes`
// afterwards.
Result<Document> readStream(std::span<const std::uint8_t> bytes) {
    try {
        Reader::Decoded decoded = Reader(bytes).run();
        return Result<Document>::success(Document(decoded.rootId, std::move(decoded.objects)));
    } catch (const DecodeError& error) {
        return Result<Document>::failure(error.message);
    }
}

}  // namespace zibu::nrbf
