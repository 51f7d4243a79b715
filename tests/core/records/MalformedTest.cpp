/*
 * Damages save files in known places and checks that leerDatosJugador and leerDatosTienda refuse
 * them with an error that names the fault. Most cases begin with a valid player file whose field
 * positions Layout works out, and then cut it, overwrite a few bytes or swap a length prefix.
 * Others build a well-formed stream whose members have the wrong type or are missing. A last test
 * cuts both kinds of file at each possible length.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/records/DatosJugador.hpp"
#include "core/records/DatosTienda.hpp"
#include "tests/core/records/RecordStreams.hpp"

namespace zibu {
namespace {

using fixture::Bytes;
using fixture::ejemploJugador;
using fixture::Field;
using fixture::jugadorFields;
using fixture::jugadorFile;
using ::testing::HasSubstr;
using File = std::vector<std::uint8_t>;

// Selects which of the two readers a case goes through.
enum class Lector { Jugador, Tienda };

// The error of a read that must fail, or a note that it decoded.
std::string errorOf(Lector lector, const File& bytes) {
    // Gives both readers one result type. A read that succeeds returns a text that holds none of
    // the expected errors, so a wrongly accepted file fails its case with a readable message.
    if (lector == Lector::Jugador) {
        const LecturaJugador leido = leerDatosJugador(bytes);
        return leido.datos ? "<decoded>" : leido.error;
    }
    const LecturaTienda leido = leerDatosTienda(bytes);
    return leido.datos ? "<decoded>" : leido.error;
}

DatosTienda ejemploTienda() {
    DatosTienda datos;
    datos.zibuSkins = std::vector<bool>{true, false};
    datos.cantidadAlimentos = std::vector<std::int32_t>{4, 2};
    return datos;
}

// Where things sit in the worked example's file (its library name has a one-byte length prefix).
struct Layout {
    Layout() {
        // The header is 17 bytes; the library record adds its type, a 4-byte id and a one-byte
        // length before the name, 6 in all.
        classStart = 17 + 6 + kLibreriaRegistros.size();
        // Counted back from the end: 1 byte for the message end, then the array record with 10
        // bytes of type, id, length and entry type, and 6 moons of 4 bytes. That puts it 35 bytes
        // before the end.
        arrayStart = file.size() - 1 - (10 + 6 * 4);
        // The member values just before the array: four Int32, a 5-byte reference to the moons,
        // five Int32 and two booleans, 43 bytes in all.
        valuesStart = arrayStart - (4 * 4 + 5 + 5 * 4 + 2);
    }
    // Filled by its initializer before the constructor body runs, which needs its size.
    File file = escribirDatosJugador(ejemploJugador());
    std::size_t classStart, arrayStart, valuesStart;
    // Skips the record type, the id, the name's length byte and the 12 letters of DatosJugador.
    std::size_t memberCountAt() const { return classStart + 1 + 4 + 1 + 12; }
    // Steps back over the 4-byte library id and one type byte for each of the 12 members.
    std::size_t firstPrimitiveTypeAt() const { return valuesStart - 4 - 12; }
    // The four Int32 values before the reference take 16 bytes. The id follows one byte later,
    // after the record type.
    std::size_t lunasReferenceAt() const { return valuesStart + 16; }
};

File patched(File file, std::size_t offset, const std::vector<std::uint8_t>& bytes) {
    // Overwrites in place, so the file keeps its length and the other offsets in Layout stay
    // right. The bytes must fit before the end of the file.
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
    return file;
}

File prefix(const File& file, std::size_t size) {
    return File(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
}

// The library name's one-byte length prefix replaced by `prefix`.
File withLibraryLengthPrefix(File file, std::initializer_list<std::uint8_t> lengthPrefix) {
    // Offset 22 follows the 17-byte header, the record type and the 4-byte id. A longer prefix
    // shifts everything after it, so Layout's offsets do not apply to the result.
    file.erase(file.begin() + 22);
    file.insert(file.begin() + 22, lengthPrefix);
    return file;
}

// The example's members with one of them replaced.
std::vector<Field> jugadorWith(Field replacement) {
    std::vector<Field> fields = jugadorFields();
    for (Field& field : fields) {
        // A name that matches no member would leave the fields as they were, and the file would
        // then decode.
        if (field.name == replacement.name) field = replacement;
    }
    return fields;
}

TEST(RecordReaders, RejectMalformedFilesWithAClearError) {
    const Layout l;
    const std::string at = " at offset ";
    // Stands in the place of the moons array and has the same id 3, so the reference in the class
    // record leads to booleans. The class record on the next line uses id 3 in the same way.
    const auto boolLunas = Bytes().u8(15).i32(3).i32(2).u8(1).raw({1, 0});
    const auto claseComoLunas = Bytes().classRecord(3, "Otra", {});
    std::vector<Field> sinDormir = jugadorFields();
    sinDormir.pop_back();
    Bytes tiendaConSkinsEnteros;
    tiendaConSkinsEnteros.header().library(2, "L").classRecord(
        1, "DatosTienda",
        {
            {"zibuSkins", 7, {8}, Bytes().u8(9).i32(3)},
            {"zibuAccesorio1", 7, {1}, {10}},
            {"zibuAccesorio2", 7, {1}, {10}},
            {"zibuAccesorio3", 7, {1}, {10}},
            {"cantidadAlimentos", 7, {8}, {10}},
        });
    tiendaConSkinsEnteros.u8(15).i32(3).i32(1).u8(8).i32(1).end();

    // Ids and counts are stored low byte first and are small in the example, so changing one byte
    // is enough to make id 3 a 9 or a 1. The cut in the member name leaves 3 of the 6 letters of
    // dormir, and the cut in the moons leaves 19 of 24 bytes. The prefix FF FF FF FF 07 holds four
    // groups of 7 one-bits and 3 more, 31 in all, which is 2147483647.
    const struct {
        const char* name;
        Lector lector;
        File bytes;
        std::string error;
    } cases[] = {
        {"empty file", Lector::Jugador, {}, "empty input"},
        {"truncated in the header", Lector::Jugador, prefix(l.file, 7),
         "truncated input at offset 5: the header id needs 4 bytes but only 2 remain"},
        {"truncated in a member name", Lector::Jugador, prefix(l.file, l.firstPrimitiveTypeAt() - 12 - 3),
         "string length 6" + at + std::to_string(l.firstPrimitiveTypeAt() - 12 - 7) +
             " for the member name runs past the end of the input"},
        {"truncated in the moons", Lector::Jugador, prefix(l.file, l.file.size() - 6),
         "array length 6" + at + std::to_string(l.arrayStart + 5) +
             ": 6 Int32 entries need at least 24 bytes"},
        {"no message end", Lector::Jugador, prefix(l.file, l.file.size() - 1),
         "without a message end record"},
        {"wrong first record type", Lector::Jugador, patched(l.file, 0, {5}),
         "expected a serialization header (record type 0) at offset 0, found record type 5"},
        {"unknown record type", Lector::Jugador, patched(l.file, l.arrayStart, {0x63}),
         "unknown record type 99" + at + std::to_string(l.arrayStart)},
        {"absurd array count", Lector::Jugador, patched(l.file, l.arrayStart + 5, {0xFF, 0xFF, 0xFF, 0x7F}),
         "array length 2147483647" + at + std::to_string(l.arrayStart + 5)},
        {"absurd member count", Lector::Jugador, patched(l.file, l.memberCountAt(), {0xFF, 0xFF, 0xFF, 0x7F}),
         "member count 2147483647" + at + std::to_string(l.memberCountAt()) + " is larger than"},
        {"absurd string length", Lector::Jugador,
         withLibraryLengthPrefix(l.file, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
         "string length 2147483647 at offset 22 for the library name runs past the end"},
        {"string length prefix over 5 bytes", Lector::Jugador,
         withLibraryLengthPrefix(l.file, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
         "bad string length prefix at offset 22"},
        {"bad primitive type code", Lector::Jugador, patched(l.file, l.firstPrimitiveTypeAt(), {4}),
         "invalid primitive type code 4" + at + std::to_string(l.firstPrimitiveTypeAt())},
        {"dangling reference", Lector::Jugador, patched(l.file, l.lunasReferenceAt() + 1, {9}),
         "dangling reference" + at + std::to_string(l.lunasReferenceAt()) + ": no object has id 9"},
        {"duplicate id", Lector::Jugador, patched(l.file, l.arrayStart + 1, {1}),
         "duplicate object id 1" + at + std::to_string(l.arrayStart)},
        {"root that is an array", Lector::Jugador, patched(l.file, 1, {3}),
         "root object id 3 is an array of Int32, not a class object"},
        {"root that is missing", Lector::Jugador, patched(l.file, 1, {77}), "root object id 77"},
        {"another class", Lector::Jugador, escribirDatosTienda(ejemploTienda()),
         "expected class DatosJugador, found DatosTienda"},
        {"Int64 health", Lector::Jugador,
         jugadorFile(jugadorWith({"zibuSalud", 0, {9}, Bytes().i32(1).i32(0)})),
         "member zibuSalud: expected a value of type Int32, found a value of type Int64"},
        {"string health", Lector::Jugador,
         jugadorFile(jugadorWith({"zibuSalud", 1, {}, Bytes().u8(6).i32(8).str("100")})),
         "member zibuSalud: expected a value of type Int32, found a reference to a string"},
        {"boolean moons", Lector::Jugador,
         jugadorFile(jugadorWith({"zibuLunas", 7, {1}, Bytes().u8(9).i32(3)}), boolLunas),
         "member zibuLunas: expected an array of Int32 or null, found a reference to an array of Boolean"},
        {"moons that are a class object", Lector::Jugador, jugadorFile(jugadorFields(), claseComoLunas),
         "member zibuLunas: expected an array of Int32 or null, found a reference to a class object Otra"},
        {"missing member", Lector::Jugador, jugadorFile(sinDormir),
         "missing member dormir in class DatosJugador"},
        {"Int32 skins", Lector::Tienda, tiendaConSkinsEnteros,
         "member zibuSkins: expected an array of Boolean or null, found a reference to an array of Int32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(errorOf(c.lector, c.bytes), HasSubstr(c.error));
    }
}

TEST(RecordReaders, RejectEveryTruncationOfAValidFile) {
    for (const auto& [lector, file] : {std::pair{Lector::Jugador, escribirDatosJugador(ejemploJugador())},
                                       std::pair{Lector::Tienda, escribirDatosTienda(ejemploTienda())}}) {
        // The whole file must decode first; otherwise the failures below could come from something
        // other than the cut.
        ASSERT_EQ(errorOf(lector, file), "<decoded>");
        // Runs from the empty file up to one that lacks only its last byte, the message end. A
        // prefix that decoded would give "<decoded>", which does not contain "offset", and so
        // fail.
        for (std::size_t size = 0; size < file.size(); ++size) {
            SCOPED_TRACE(size);
            EXPECT_THAT(errorOf(lector, prefix(file, size)), HasSubstr("offset"));
        }
    }
}

}  // namespace
}  // namespace zibu
