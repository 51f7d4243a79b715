// Writes the seed corpus of fuzz_nrbf into the folder given as argument. Files named valid-* decode with
// one of the two readers; near-* files are almost valid and must fail.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/records/DatosJugador.hpp"
#include "core/records/DatosTienda.hpp"
#include "tests/core/records/RecordStreams.hpp"

namespace {

using zibu::fixture::Bytes;
using zibu::fixture::Field;
using zibu::fixture::jugadorFields;
using zibu::fixture::jugadorFile;
using zibu::fixture::le32;
using zibu::fixture::lunasArray;

// If the file cannot be opened the stream is already in a failed state, the write does nothing,
// and the final conversion gives false, so one check covers both steps.
bool save(const std::filesystem::path& folder, const std::string& name,
          const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// zibuAccesorio1 and zibuAccesorio3 are not set, so the seed mixes lists that have a value with
// lists left at their default.
zibu::DatosTienda smallShop() {
    zibu::DatosTienda datos;
    datos.zibuSkins = std::vector<bool>{true, false, true};
    datos.zibuAccesorio2 = std::vector<bool>{false};
    datos.cantidadAlimentos = std::vector<std::int32_t>{3, -1, 0};
    return datos;
}

// Reordered members, unknown extras, a second library, and the root repeating an earlier class.
std::vector<std::uint8_t> variedPlayer() {
    std::vector<Field> decoy = jugadorFields();
    // Has to come before the reverse, while index 4 is still zibuLunas; afterwards it would be
    // seleccionZibuAccesorio1.
    decoy[4].value = {10};
    std::reverse(decoy.begin(), decoy.end());
    decoy.push_back({"zibuApodo", 1, {}, Bytes().u8(6).i32(9).str("Zibu")});
    decoy.push_back({"zibuNivel", 0, {9}, Bytes().i32(7).i32(0)});
    // The root reuses the decoy's member order: reversed, then the two extras.
    const std::vector<Field> fields = jugadorFields();
    Bytes b;
    b.header(2).library(2, "Assembly-CSharp").classRecord(1, "DatosJugador", decoy);
    // Object 2, the root named in the header, takes its layout from object 1 and repeats no member
    // names, so its values must follow in the decoy's order.
    b.u8(1).i32(2).i32(1);
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) b.append(it->value);
    // zibuApodo refers back to string 9, which the decoy defined; zibuNivel is the 64-bit value 7,
    // low half first.
    b.u8(9).i32(9).i32(7).i32(0);
    b.library(12, "Otra").append(lunasArray().bytes());
    return b.end();
}

// A graph of the kinds of records other writers use; decodes, but holds no save record.
std::vector<std::uint8_t> graph() {
    Bytes b;
    b.header().library(2, "Lib");
    // Objects 4, 5 and 6 are referenced before they are defined. caja is a boxed double whose
    // halves 0 and 0x3FF00000 make 1.0.
    b.classRecord(1, "Nido",
                  {
                      {"nombre", 1, {}, Bytes().u8(6).i32(3).str("Zibu")},
                      {"hijo", 4, Bytes().str("Hijo").i32(2), Bytes().u8(9).i32(4)},
                      {"caja", 2, {}, Bytes().u8(8).u8(6).i32(0).i32(0x3FF00000)},
                      {"objetos", 5, {}, Bytes().u8(9).i32(5)},
                      {"textos", 6, {}, Bytes().u8(9).i32(6)},
                      {"version", 3, Bytes().str("System.Version"),
                       Bytes().classRecord(8, "System.Version", {{"_Major", 0, {8}, le32(1)}}, -1)},
                  });
    b.classRecord(4, "Hijo", {{"letra", 0, {3}, {0xC3, 0xA9}}, {"precio", 0, {5}, Bytes().str("1.5")}});
    // Array 5 announces four elements: a reference to object 4, one record standing for two nulls,
    // and a new object 9 with the layout of object 4, so 1 + 2 + 1 = 4.
    b.u8(16).i32(5).i32(4).u8(9).i32(4).u8(13).u8(2).u8(1).i32(9).i32(4).u8(0x41).str("2");
    b.u8(17).i32(6).i32(2).u8(6).i32(10).str("uno").u8(14).i32(1);
    b.u8(7).i32(11).u8(0).i32(1).i32(2).u8(0).u8(7).raw({1, 0, 2, 0});
    return b.end();
}

// Builds from the inside out: a null goes into object 12, that into 11, and so on to object 2,
// which becomes the member of object 1. The result is twelve objects deep, and its class is
// neither of the save records.
std::vector<std::uint8_t> nested() {
    Bytes inner;
    inner.u8(10);
    for (std::int32_t id = 12; id > 1; --id) inner = Bytes().u8(1).i32(id).i32(1).append(inner.bytes());
    return Bytes().header().library(2, "Lib").classRecord(1, "Nodo", {{"n", 2, {}, inner}}).end();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    const auto jugador = zibu::escribirDatosJugador(zibu::fixture::ejemploJugador());
    // Drops the one-byte message end and the eight bytes before it.
    std::vector<std::uint8_t> truncated(jugador.begin(), jugador.end() - 9);
    // The empty Bytes replaces the default moons array, so zibuLunas still refers to object 3 but
    // nothing defines it.
    std::vector<std::uint8_t> dangling = jugadorFile(jugadorFields(), Bytes());
    zibu::DatosTienda empty;
    empty.zibuSkins = empty.zibuAccesorio1 = empty.zibuAccesorio2 = empty.zibuAccesorio3 =
        std::vector<bool>{};
    empty.cantidadAlimentos = std::vector<std::int32_t>{};
    // The declared member type and array 3 agree on 32-bit integers, so the stream itself is
    // consistent; it must fail because zibuSkins is a list of booleans.
    Bytes intSkins;
    intSkins.header().library(2, "L").classRecord(1, "DatosTienda",
                                                  {
                                                      {"zibuSkins", 7, {8}, Bytes().u8(9).i32(3)},
                                                      {"zibuAccesorio1", 7, {1}, {10}},
                                                      {"zibuAccesorio2", 7, {1}, {10}},
                                                      {"zibuAccesorio3", 7, {1}, {10}},
                                                      {"cantidadAlimentos", 7, {8}, {10}},
                                                  });
    intSkins.u8(15).i32(3).i32(1).u8(8).i32(1).end();

    // The prefix of each name is a contract with the corpus test, which expects a valid-* file to
    // decode with a reader and any other file to fail with both.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } seeds[] = {
        {"valid-jugador.zibu", jugador},
        {"valid-jugador-sin-lunas.zibu", zibu::escribirDatosJugador({})},
        {"valid-jugador-variado.zibu", variedPlayer()},
        {"valid-tienda.zibu", zibu::escribirDatosTienda(smallShop())},
        {"valid-tienda-vacia.zibu", zibu::escribirDatosTienda(empty)},
        {"valid-tienda-nula.zibu", zibu::escribirDatosTienda({})},
        {"near-grafo.bin", graph()},
        {"near-anidado.bin", nested()},
        {"near-truncado.zibu", truncated},
        {"near-referencia-colgante.zibu", dangling},
        {"near-sin-tipos.bin",
         Bytes().header().library(2, "Lib").u8(3).i32(1).str("DatosJugador").i32(0).i32(2).end()},
        {"near-tienda-enteros.zibu", intSkins},
    };
    for (const auto& seed : seeds) {
        if (!save(folder, seed.name, seed.bytes)) {
            std::fprintf(stderr, "cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
