/*
 * Checks the readers and writers of the two save records against each other and against hand-built
 * streams. The round-trip tests write a value, read it back, then compare both the value and the
 * bytes of a second write. The layout tests start from the fields of the worked example, change
 * how the stream is put together, and expect the same player from the reader. A result without
 * datos is reported through its error text, so datos is asserted before it is dereferenced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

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
using fixture::lunasArray;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(DatosJugadorRoundTrip, ReadsBackWhatItWrites) {
    DatosJugador extremos;
    extremos.zibuSalud = kMin;
    extremos.zibuAlimentacion = kMax;
    extremos.zibuEstamina = -1;
    extremos.zibuDinero = kMax;
    // An empty list is a present value, distinct from an unset one, and the round trip has to keep
    // the two apart.
    extremos.zibuLunas = std::vector<std::int32_t>{};
    extremos.seleccionIdioma = -7;
    extremos.seleccionZibuAccesorio1 = 3;
    extremos.seleccionZibuAccesorio2 = kMin;
    extremos.seleccionZibuAccesorio3 = 65536;
    extremos.zibuAntenas = false;
    extremos.dormir = true;

    DatosJugador muchasLunas = ejemploJugador();
    muchasLunas.zibuLunas->clear();
    // The largest value is 99999 * 7919 - 50000 = 791842081, which fits in an int32, so the
    // product cannot overflow.
    for (std::int32_t i = 0; i < 100000; ++i) muchasLunas.zibuLunas->push_back(i * 7919 - 50000);

    for (const DatosJugador& datos : {DatosJugador{}, ejemploJugador(), extremos, muchasLunas}) {
        const auto bytes = escribirDatosJugador(datos);
        const LecturaJugador leido = leerDatosJugador(bytes);
        ASSERT_TRUE(leido.datos) << leido.error;
        EXPECT_EQ(*leido.datos, datos);
        // Comparing the bytes as well catches a member that is lost on reading but that operator==
        // does not look at.
        EXPECT_EQ(escribirDatosJugador(*leido.datos), bytes);
    }
}

TEST(DatosTiendaRoundTrip, ReadsBackWhatItWrites) {
    DatosTienda vacia;
    vacia.zibuSkins = vacia.zibuAccesorio1 = vacia.zibuAccesorio2 = vacia.zibuAccesorio3 =
        std::vector<bool>{};
    vacia.cantidadAlimentos = std::vector<std::int32_t>{};

    DatosTienda mixta;
    mixta.zibuSkins = std::vector<bool>{true, false, true};
    mixta.zibuAccesorio3 = std::vector<bool>{false};
    mixta.cantidadAlimentos = std::vector<std::int32_t>{kMin, -1, 0, kMax};

    DatosTienda grande;
    grande.zibuAccesorio1 = std::vector<bool>(70000);
    // Sets indices 0, 3, 6 and so on up to 69999, so the last flag is true and a lost tail would
    // show.
    for (std::size_t i = 0; i < grande.zibuAccesorio1->size(); i += 3) (*grande.zibuAccesorio1)[i] = true;
    grande.cantidadAlimentos = std::vector<std::int32_t>(40000, -123456);

    for (const DatosTienda& datos : {DatosTienda{}, vacia, mixta, grande}) {
        const auto bytes = escribirDatosTienda(datos);
        const LecturaTienda leido = leerDatosTienda(bytes);
        ASSERT_TRUE(leido.datos) << leido.error;
        EXPECT_EQ(*leido.datos, datos);
        EXPECT_EQ(escribirDatosTienda(*leido.datos), bytes);
    }
}

// Files other writers (or other builds of the game) may leave that must still load.
TEST(LeerDatosJugador, AcceptsVariationsOfTheLayout) {
    std::vector<Field> desordenados = jugadorFields();
    std::reverse(desordenados.begin(), desordenados.end());
    desordenados.insert(desordenados.begin() + 3, {"zibuApodo", 1, {}, Bytes().u8(6).i32(9).str("Zibu")});
    // Type 9 is a 64-bit integer, so the two halves form one value of eight bytes; skipping fewer
    // would misplace the array record that follows.
    desordenados.push_back({"zibuNivel", 0, {9}, Bytes().i32(-1).i32(-1)});

    // The root (id 2) reuses the names and types of an earlier object of its class (id 1).
    std::vector<Field> senuelo = jugadorFields();
    // Index 4 is zibuLunas and 10 is the null record. With no moons in object 1, a reader that
    // returned it instead of the root would fail the comparison.
    senuelo[4].value = {10};
    Bytes valores;
    for (const Field& field : jugadorFields()) valores.append(field.value);
    Bytes conClaseRepetida;
    conClaseRepetida.header(2).library(2, kLibreriaRegistros).classRecord(1, "DatosJugador", senuelo);
    // Object 2 borrows the layout of object 1. Its record carries no names or types, so the values
    // must follow in the order of senuelo.
    conClaseRepetida.u8(1).i32(2).i32(1).append(valores.bytes()).append(lunasArray().bytes()).end();

    // Library records inside a member value, between arrays, and after the class that uses them.
    std::vector<Field> conLibreria = jugadorFields();
    // The library record stands directly before the reference to array 3; the reader has to take
    // it in and still use the next record as the member's value.
    conLibreria[4].value = Bytes().library(9, "Otra").u8(9).i32(3);
    Bytes despues;
    despues.library(10, "Mas").append(lunasArray().bytes()).library(11, "Fin");
    Bytes libreriaTardia;
    libreriaTardia.header().classRecord(1, "DatosJugador", jugadorFields()).library(2, "Tardia");
    libreriaTardia.append(lunasArray().bytes()).end();

    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"another library name",
         escribirDatosJugador(ejemploJugador(), "Assembly-CSharp, Version=0.0.0.0, Culture=neutral")},
        {"members in another order with unknown extra members", jugadorFile(desordenados)},
        {"class metadata reused by id", conClaseRepetida},
        {"library records in odd places", jugadorFile(conLibreria, despues)},
        {"library defined after its class", libreriaTardia},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LecturaJugador leido = leerDatosJugador(c.bytes);
        ASSERT_TRUE(leido.datos) << leido.error;
        EXPECT_EQ(*leido.datos, ejemploJugador());
    }
}

// Decision: like .NET, any non-zero boolean byte reads as true rather than failing the whole save.
TEST(LeerDatosJugador, ReadsNonZeroBooleanBytesAsTrue) {
    std::vector<Field> fields = jugadorFields();
    // Indices 10 and 11 are zibuAntenas and dormir. The example stores dormir as 0, so a true
    // there can only come from the 0xFF.
    fields[10].value = {0x02};
    fields[11].value = {0xFF};
    const LecturaJugador leido = leerDatosJugador(jugadorFile(fields));
    ASSERT_TRUE(leido.datos) << leido.error;
    EXPECT_TRUE(leido.datos->zibuAntenas);
    EXPECT_TRUE(leido.datos->dormir);
}

}  // namespace
}  // namespace zibu
