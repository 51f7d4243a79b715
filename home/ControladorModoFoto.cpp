/*
 * Saves a picture of the scene under a name made from the local time and shows a short message
 * with the result, in the player's language. It also ends photo mode on the pet's turning
 * component. Without a message widget the result goes to the log alone.
 */
#include "home/ControladorModoFoto.hpp"

#include <cstdlib>
#include <ctime>

#include "core/ControladorChZibu.hpp"
#include "home/GiroMascota.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/ScreenCapture.hpp"
#include "platform/services/XdgDirs.hpp"

namespace zibu {

void ControladorModoFoto::start() {
    chZibuMirarGirar = scene().findFirst<GiroMascota>();
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    if (mensajeFoto) mensajeFoto->gameObject().setActive(false);
}

void ControladorModoFoto::ModoFotoBotonCerrar() {
    if (chZibuMirarGirar) chZibuMirarGirar->ModoFoto(false);
}

std::filesystem::path ControladorModoFoto::CarpetaFotos() {
    return rt::picturesFolder() / "Zibu";
}

void ControladorModoFoto::GuardarFoto() {
    const auto carpeta = CarpetaFotos();
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be made is reported like a
    // failed capture.
    std::filesystem::create_directories(carpeta, ec);
    const std::time_t ahora = std::time(nullptr);
    std::tm local{};
    localtime_r(&ahora, &local);
    char sello[32];
    std::strftime(sello, sizeof sello, "zibu-%Y%m%d-%H%M%S", &local);
    // Never over an earlier picture of the same second.
    auto ruta = carpeta / (std::string(sello) + ".png");
    // Counting starts at 2, so the second picture of one second ends in -2 and the third in -3.
    for (int n = 2; std::filesystem::exists(ruta); ++n)
        ruta = carpeta / (std::string(sello) + "-" + std::to_string(n) + ".png");
    std::string error = ec ? ec.message() : std::string();
    // When the folder failed, the capture is not tried and error keeps the folder's message.
    const bool hecho = !ec && engine().subsystem<rt::ScreenCapture>().captureScene(ruta, error);
    if (hecho) engine().log().info("Foto guardada en " + ruta.string());
    else engine().log().warning("No se pudo guardar la foto: " + error);
    if (!mensajeFoto) return;
    // Any language value other than 1, or no pet controller, gives index 0, Spanish.
    const std::size_t idioma = controladorChZibu && controladorChZibu->seleccionIdioma == 1 ? 1 : 0;
    auto texto = [&](const std::vector<std::string>& t) { return idioma < t.size() ? t[idioma] : std::string(); };
    mensajeFoto->text = hecho ? texto(textoGuardada) + ruta.string() : texto(textoFallida) + error;
    mensajeFoto->gameObject().setActive(true);
    // Drops the hiding still pending from an earlier picture, which would otherwise cut this
    // message short.
    cancelInvoke("OcultarMensaje");
    invoke("OcultarMensaje", kDuracionMensaje, [this] { mensajeFoto->gameObject().setActive(false); });
}

}  // namespace zibu
