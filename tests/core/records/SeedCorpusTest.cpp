#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/records/DatosJugador.hpp"
#include "core/records/DatosTienda.hpp"

namespace zibu {
namespace {

// The fuzz seeds live in tests/fuzz/corpus; this folder's data dir is tests/core/records/data.
std::filesystem::path corpusFolder() {
    return std::filesystem::path(ZIBU_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "fuzz" /
           "corpus";
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Seeds named valid-* must decode with one of the readers; near-* ones must fail with a message.
TEST(SeedCorpus, EverySeedReadsCleanly) {
    ASSERT_TRUE(std::filesystem::is_directory(corpusFolder())) << corpusFolder();
    bool sawValid = false;
    for (const auto& entry : std::filesystem::directory_iterator(corpusFolder())) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const auto bytes = readFile(entry.path());
        const LecturaJugador jugador = leerDatosJugador(bytes);
        const LecturaTienda tienda = leerDatosTienda(bytes);
        if (name.starts_with("valid-")) {
            sawValid = true;
            EXPECT_TRUE(jugador.datos || tienda.datos) << jugador.error << " / " << tienda.error;
        } else {
            EXPECT_FALSE(jugador.datos || tienda.datos);
            EXPECT_FALSE(jugador.error.empty() || tienda.error.empty());
        }
    }
    EXPECT_TRUE(sawValid);
}

}  // namespace
}  // namespace zibu
