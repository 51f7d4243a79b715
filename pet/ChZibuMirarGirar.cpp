#include "pet/ChZibuMirarGirar.hpp"

namespace zibu {

void ChZibuMirarGirar::start() {
    regresarZibu = false;
    modoFoto = false;
}

}  // namespace zibu
