#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Miniaturas.hpp"

namespace zibu::test {

// A picture painter passed through to a real one, counting the pictures it draws.
struct PintorContado : rt::PintorMiniaturas {
    std::shared_ptr<rt::PintorMiniaturas> real;
    int pintadas = 0;
    std::optional<rt::Picture> pintar(const rt::Scene& estudio, const rt::PedidoMiniatura& pedido) override {
        ++pintadas;
        return real->pintar(estudio, pedido);
    }
    void mostrar(const std::string& nombre, const rt::Picture& picture) override {
        real->mostrar(nombre, picture);
    }
    void terminar() override { real->terminar(); }
    void acabar() override { real->acabar(); }
};

// Programs that end badly in place of the game's own helper, each with how its end is told: one
// that exits with 1, and one (written into `folder`) that is killed by signal 9.
inline std::vector<std::pair<std::filesystem::path, std::string>> failingHelpers(
    const std::filesystem::path& folder) {
    const auto dies = folder / "muere.sh";
    std::ofstream(dies) << "#!/bin/sh\nkill -9 $$\n";
    std::filesystem::permissions(dies, std::filesystem::perms::owner_all);
    return {{"/bin/false", "exit code 1"}, {dies, "killed by signal 9"}};
}

}  // namespace zibu::test
