/*
 * Turns the command line into an Opciones, or into one message that says what is wrong with it.
 * leerOpciones walks the arguments once from left to right; options with a value fetch it through
 * valor, and most numbers go through numero. It stops at the first mistake, so opciones may be
 * half filled and error has to be looked at first. Whether a named scene exists or a script can be
 * read is not settled here but when the game starts.
 */
#include "app/Opciones.hpp"

#include <charconv>
#include <cmath>

#include "platform/services/OpenIdConnect.hpp"
#include "shop/AjustesCalendario.hpp"

namespace zibu::app {

namespace {

// The whole string has to be the number: "12abc" leaves p short of the end, and an empty string, a
// leading space or a plus sign does not parse at all. A value too big for T fails through ec, so a
// size of 99999999999 is refused and not wrapped around.
template <class T>
bool numero(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

// Written by hand, apart from the parser: a new option, another default in Opciones or another
// exit code in ejecutar has to be changed here too.
const char* textoAyuda() {
    return "usage: zibu [options]\n"
           "  --data-dir DIR      where player.zibu, tienda.zibu and settings.json live\n"
           "                      (default $XDG_DATA_HOME/zibu, else ~/.local/share/zibu)\n"
           "  --content-dir DIR   the game's content files (default $ZIBU_CONTENT_DIR, else the\n"
           "                      installed share/zibu/content next to the binary)\n"
           "  --scene NAME        start in this scene instead of the intro: Intro, Principal (home),\n"
           "                      EscenaTransicion, Juego_1 (the star), Juego_2 (the space shooter),\n"
           "                      Juego_3 (the bubble and balloons), Juego_4 (the rover on a planet)\n"
           "  --seed N            seed of the random generator\n"
           "  --size WxH          screen size in pixels (default 1280x720)\n"
           "  --fullscreen, --windowed  start in full screen or in a window (default: as last time)\n"
           "  --headless          no window, no sound; fixed 1/60 s frames, as fast as possible\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds (simulated when headless)\n"
           "  --dump FILE         at exit, write the game state as JSON\n"
           "  --script FILE       run the JSON script of input steps\n"
           "  --screenshot FILE   at exit, write a PNG of the last frame\n"
           "  --touch-emulation on|off  the mouse held and moved acts as a finger (default on)\n"
           "  --time-service URL  the calendar's time service, http:// or https:// (default\n"
           "                      $ZIBU_TIME_SERVICE, else a public one; none when headless)\n"
           "  --account-issuer URL     the OpenID provider for the optional sign-in, https:// (default\n"
           "                      $ZIBU_ACCOUNT_ISSUER; none: sign-in is off)\n"
           "  --account-client-id ID   the game's client id there (default $ZIBU_ACCOUNT_CLIENT_ID)\n"
           "  --make-previews DIR --preview N:KEY...  make minigame N's preview picture (cache key\n"
           "                      KEY, hex) into DIR and stop, in an offscreen GL context: the game's\n"
           "                      own helper process\n"
           "  --make-pictures DIR --pictures-key KEY  make the shop's item pictures (cache key KEY,\n"
           "                      hex) into DIR and stop, the same way\n"
           "  --help, --version\n"
           "\n"
           "keys (and game controller):\n"
           "  Tab, Shift+Tab, arrows (cross, stick)  move the focus ring over the menus\n"
           "  Enter, Space (A)    press the focused control; hold it to hold the control (hold to buy)\n"
           "  Escape (B)          close the open panel, or go back one step\n"
           "  F11, Alt+Enter      full screen on or off      M  sound off or on\n"
           "  in the minigames: 1 Space/Up/Enter (A) jump; 2 arrows slide, Space (A) fire;\n"
           "  3 Space (A) launch, arrows slide; 4 Left/Right steer\n"
           "\n"
           "environment:\n"
           "  XDG_DATA_HOME       the data folder's parent (absolute paths only)\n"
           "  XDG_STATE_HOME      the log's parent: $XDG_STATE_HOME/zibu/zibu.log (else ~/.local/state)\n"
           "  XDG_CONFIG_HOME     where user-dirs.dirs names the pictures folder (else ~/.config)\n"
           "  XDG_PICTURES_DIR    photo mode's folder (else user-dirs.dirs, else ~/Pictures), + /Zibu\n"
           "  HOME                the base of the defaults above\n"
           "  ZIBU_CONTENT_DIR    the content folder, as --content-dir\n"
           "  ZIBU_TIME_SERVICE   the time service, as --time-service\n"
           "  ZIBU_ACCOUNT_ISSUER, ZIBU_ACCOUNT_CLIENT_ID  the sign-in's provider and client id\n"
           "  ZIBU_LOG_ECHO       1: the log also on stderr (headless runs too); 0: never\n"
           "  SDL_VIDEODRIVER     offscreen: draw without a display; SDL_AUDIODRIVER: the sound driver\n"
           "\n"
           "exit codes: 0 done, 1 no window, no content, or the first scene or dump failed,\n"
           "2 a bad command line or script\n";
}

// When an option is given twice the later value wins, except for --preview, which adds to a list.
// An empty argument list is good and leaves the defaults.
LecturaOpciones leerOpciones(const std::vector<std::string>& args) {
    LecturaOpciones r;
    Opciones& o = r.opciones;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. The reference a was bound before that and still names the option in later
        // messages.
        auto valor = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Reading goes on after --help and --version, so a mistake further along is still
            // reported.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen" || a == "--windowed") {
            // With neither option given the field stays unset, which is different from false: the
            // saved setting then decides.
            o.fullscreen = a == "--fullscreen";
        } else if (a == "--data-dir" || a == "--content-dir") {
            if (!valor(v)) return r;
            // An empty folder would quietly mean the default one: the player's real saves.
            if (v.empty()) {
                r.error = a + " needs a folder, got an empty one";
                return r;
            }
            (a == "--data-dir" ? o.dataDir : o.contentDir) = v;
        } else if (a == "--scene") {
            if (!valor(v)) return r;
            // Any text passes here; ejecutar asks the engine whether it has such a scene.
            o.scene = v;
        } else if (a == "--seed") {
            if (!valor(v)) return r;
            // The seed is unsigned, and from_chars takes no minus sign for an unsigned type, so
            // "-1" is refused and does not become a huge seed.
            if (!numero(v, o.seed)) {
                r.error = "--seed needs a non-negative integer, got '" + v + "'";
                return r;
            }
            // Tells a seed that was asked for from the default one, even when both have the same
            // value.
            o.seedGiven = true;
        } else if (a == "--frames") {
            if (!valor(v)) return r;
            std::int64_t n = 0;
            // Read as a signed number, so "-5" parses and needs the test against zero. Zero itself
            // is good.
            if (!numero(v, n) || n < 0) {
                r.error = "--frames needs a non-negative integer, got '" + v + "'";
                return r;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            if (!valor(v)) return r;
            double s = 0;
            // from_chars also reads "inf" and "nan" as doubles. Neither would work as a time
            // limit: infinity is never reached, and a comparison with nan is always false.
            if (!numero(v, s) || !std::isfinite(s) || s < 0) {
                r.error = "--seconds needs a non-negative number, got '" + v + "'";
                return r;
            }
            o.seconds = s;
        } else if (a == "--size") {
            if (!valor(v)) return r;
            const auto x = v.find('x');
            int w = 0, h = 0;
            // The test for npos has to come first, as the substr calls rely on a real position.
            // For "1280x720" x is 4, which gives 1280 and 720; "1280x720x2" fails because "720x2"
            // is not wholly a number.
            if (x == std::string::npos || !numero(v.substr(0, x), w) || !numero(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 16384 || h > 16384) {
                r.error = "--size needs WxH in pixels (64..16384), got '" + v + "'";
                return r;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--touch-emulation") {
            if (!valor(v)) return r;
            // Just these two words count; "On", "1" or "true" are errors, so a slip is not
            // silently taken as off.
            if (v != "on" && v != "off") {
                r.error = "--touch-emulation needs on or off, got '" + v + "'";
                return r;
            }
            o.touchEmulation = v == "on";
        } else if (a == "--time-service") {
            if (!valor(v)) return r;
            if (!AjustesCalendario::direccionValida(v)) {
                r.error = "--time-service needs an http:// or https:// address, got '" + v + "'";
                return r;
            }
            o.timeService = v;
        } else if (a == "--account-issuer") {
            if (!valor(v)) return r;
            std::string why;
            // issuerAllowed fills why with its reason, which goes into the message as it is.
            if (!rt::oidc::issuerAllowed(v, why)) {
                r.error = "--account-issuer: " + why + ", got '" + v + "'";
                return r;
            }
            o.accountIssuer = v;
        } else if (a == "--account-client-id") {
            if (!valor(v)) return r;
            if (v.empty()) {
                r.error = "--account-client-id needs a value";
                return r;
            }
            o.accountClientId = v;
        } else if (a == "--make-previews") {
            if (!valor(v)) return r;
            if (v.empty()) {
                r.error = "--make-previews needs a folder, got an empty one";
                return r;
            }
            o.hacerVistas = v;
        } else if (a == "--make-pictures") {
            if (!valor(v)) return r;
            if (v.empty()) {
                r.error = "--make-pictures needs a folder, got an empty one";
                return r;
            }
            o.hacerMiniaturas = v;
        } else if (a == "--pictures-key") {
            if (!valor(v)) return r;
            std::uint64_t clave = 0;
            // An empty value needs its own test: nothing is read, so the end pointer would match
            // and the key would pass as 0. The digits come without a prefix: "ff" is 255, while
            // "0x1f" stops at the x and is refused.
            if (v.empty() ||
                std::from_chars(v.data(), v.data() + v.size(), clave, 16).ptr != v.data() + v.size()) {
                r.error = "--pictures-key needs a cache key in hex, got '" + v + "'";
                return r;
            }
            o.claveMiniaturas = clave;
        } else if (a == "--preview") {
            if (!valor(v)) return r;
            const auto dp = v.find(':');
            int n = 0;
            std::uint64_t clave = 0;
            // For "2:1f" dp is 1, the minigame is 2 and the key is 31. The last test catches "2:",
            // where no digits follow and the end pointer matches all the same. The range 1 to 99
            // only bounds the number; it does not say that such a minigame exists.
            if (dp == std::string::npos || !numero(v.substr(0, dp), n) || n < 1 || n > 99 ||
                std::from_chars(v.data() + dp + 1, v.data() + v.size(), clave, 16).ptr !=
                    v.data() + v.size() ||
                dp + 1 == v.size()) {
                r.error = "--preview needs N:KEY (a minigame and its cache key in hex), got '" + v + "'";
                return r;
            }
            // Added to the list, so one helper run can make several pictures, in the order given.
            o.vistas.emplace_back(n, clave);
        } else if (a == "--dump") {
            if (!valor(v)) return r;
            o.dump = v;
        } else if (a == "--script") {
            if (!valor(v)) return r;
            o.script = v;
        } else if (a == "--screenshot") {
            if (!valor(v)) return r;
            o.screenshot = v;
        } else {
            // Options are matched by their full text, so "--seed=5" and stray words end up here
            // too.
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    return r;
}

}  // namespace zibu::app
