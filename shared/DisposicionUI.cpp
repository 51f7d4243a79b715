/*
 * Arranges the interface for a wide or a tall window and shrinks labels until their text fits.
 * LienzoAdaptable compares the window's shape each frame and, when it changes, sets the canvas's
 * reference area and walks the tree so that each DisposicionUI copies its matching placement into
 * its RectUI. AjusteTexto measures its label's box in canvas units, then tries font sizes against
 * estimated glyph widths. Both run every frame, so they remember what they last worked from and
 * stop early while it is unchanged.
 */
#include "shared/DisposicionUI.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <glm/common.hpp>
#include <glm/vector_relational.hpp>
#include <vector>

#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/UISystem.hpp"

namespace zibu {

void DisposicionUI::aplicar(bool vertical) {
    if (auto* r = gameObject().getComponent<rt::RectUI>()) (vertical ? alto : ancho).poner(*r);
}

void LienzoAdaptable::colocar(bool forzar) {
    const int w = engine().screenWidth(), h = engine().screenHeight();
    // Without a usable window size nothing is recorded, so the next update tries again.
    if (w <= 0 || h <= 0) return;
    const int vertical = esVertical(w, h) ? 1 : 0;
    // vertical_ starts at -1, which matches neither shape, so the first call with a real size
    // places everything. Later only a change of shape counts: going from 1920x1080 to 1280x720
    // returns here. Objects added under the canvas afterwards need `forzar` to be placed before
    // the window turns.
    if (vertical == vertical_ && !forzar) return;
    vertical_ = vertical;
    if (auto* c = gameObject().getComponent<rt::Canvas>()) {
        const glm::vec2 ref = vertical ? referenciaAlto : referenciaAncho;
        c->referenceWidth = ref.x;
        c->referenceHeight = ref.y;
    }
    // Hidden panels too, so that they open already in place.
    std::function<void(rt::SceneObject&)> recorrer = [&](rt::SceneObject& o) {
        if (auto* d = o.getComponent<DisposicionUI>()) d->aplicar(vertical == 1);
        for (auto& ch : o.children()) recorrer(*ch);
    };
    recorrer(gameObject());
}

namespace {

// Advance of a code point in ems of DejaVu Sans, rounded up by class.
float avance(char32_t c) {
    if (c == U' ') return 0.32f;
    if (c == U'i' || c == U'l' || c == U'j' || c == U'.' || c == U',' || c == U':' || c == U';' ||
        c == U'!' || c == U'\'' || c == U'|' || c == U'\u00ED' || c == U'\u00A1' || c == U'I')
        return 0.34f;
    if (c == U'f' || c == U't' || c == U'r' || c == U'(' || c == U')' || c == U'-') return 0.44f;
    if (c == U'm' || c == U'w' || c == U'M' || c == U'W') return 1.0f;
    if (c >= U'0' && c <= U'9') return 0.64f;
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDD)) return 0.76f;
    return 0.64f;
}

// Turns UTF-8 into code points so that an accented letter counts as one glyph. The bytes C3 AD
// give 3 from the first, then (3 << 6) | 0x2D = 0xED, the í that avance lists as narrow.
std::u32string decodificar(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // A byte that cannot begin a sequence is taken as a single character, so the loop moves on
        // whatever the input.
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut off by the end of the text stops here instead of reading past it.
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

constexpr float kMargen = 1.06f;  // estimates err wide
constexpr float kLinea = 1.17f;   // line height in ems

// Lines the text takes at that size in a box w wide, or 0 when one word alone is wider than the box.
int lineas(const std::u32string& t, float tamano, float w) {
    int n = 1;
    float x = 0.0f;
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i] == U'\n') {
            ++n;
            x = 0.0f;
            ++i;
            continue;
        }
        std::size_t fin = i;
        float palabra = 0.0f;
        while (fin < t.size() && t[fin] != U' ' && t[fin] != U'\n')
            palabra += avance(t[fin++]) * tamano * kMargen;
        if (palabra > w) return 0;
        // The first word of a line takes no space before it, and a run of spaces between words
        // counts as one.
        const float espacio = x > 0.0f ? avance(U' ') * tamano : 0.0f;
        // With w = 100, x = 60, a space of 10 and a word of 40, the sum is 110, so the word opens
        // a new line and x becomes 40.
        if (x + espacio + palabra > w && x > 0.0f) {
            ++n;
            x = palabra;
        } else {
            x += espacio + palabra;
        }
        i = fin;
        while (i < t.size() && t[i] == U' ') ++i;
    }
    return n;
}

}  // namespace

float AjusteTexto::anchoEstimado(std::string_view texto, float tamano) {
    float w = 0.0f;
    for (char32_t c : decodificar(texto)) w += avance(c) * tamano * kMargen;
    return w;
}

// Tries sizes one unit apart, largest first. For h = 100, a text needing two lines at 40 takes 2 *
// 40 * 1.17 = 93.6 and fits; one needing three at 29 takes 101.8 and does not, but at 28 it takes
// 98.3. The minimum is returned untested, so text at that size may still overflow.
float AjusteTexto::tamanoQueCabe(std::string_view texto, float w, float h, float maximo, float minimo) {
    const std::u32string t = decodificar(texto);
    for (float s = maximo; s > minimo; s -= 1.0f) {
        const int n = lineas(t, s, w);
        if (n > 0 && static_cast<float>(n) * s * kLinea <= h) return s;
    }
    return minimo;
}

bool AjusteTexto::medirCaja(glm::vec2& caja) {
    const rt::SceneObject& o = gameObject();
    // The canvas and rectangle pointers are kept only while the scene and its structure version
    // stay the same; after a change they could point to removed objects, so they are looked up
    // again before use.
    if (escena_ != &scene() || versionEstructura_ != scene().structureVersion()) {
        escena_ = &scene();
        versionEstructura_ = scene().structureVersion();
        canvas_ = nullptr;
        rects_.clear();
        for (const rt::SceneObject* p = &o; p && !canvas_; p = p->parent()) {
            if ((canvas_ = p->getComponent<rt::Canvas>())) break;
            if (const auto* r = p->getComponent<rt::RectUI>()) rects_.push_back(r);
        }
        medida_ = false;
    }
    if (!canvas_) return false;
    const glm::ivec2 pantalla{engine().screenWidth(), engine().screenHeight()};
    const float s = canvas_->scaleFor(pantalla.x, pantalla.y);
    if (s <= 0.0f) return false;
    // The rectangle is worked out from the screen, the canvas's scale and these values alone: while
    // none changed, it has not.
    bool igual = medida_ && pantalla == pantallaMedida_ && std::memcmp(&s, &escala_, sizeof s) == 0 &&
                 lugares_.size() == rects_.size();
    for (std::size_t i = 0; igual && i < rects_.size(); ++i) {
        const DisposicionUI::Lugar l = DisposicionUI::Lugar::de(*rects_[i]);
        // Lugar holds nothing but floats, so its bytes can be compared directly. A difference such
        // as 0 against -0 merely causes one more measurement.
        igual = std::memcmp(&l, &lugares_[i], sizeof l) == 0;
    }
    if (!igual) {
        lugares_.clear();
        for (const rt::RectUI* r : rects_) lugares_.push_back(DisposicionUI::Lugar::de(*r));
        escala_ = s;
        pantallaMedida_ = pantalla;
        // Dividing by the canvas's scale turns pixels into canvas units, the units of the font
        // size: 300 pixels at scale 0.5 are 600 units.
        const rt::UIRect r = engine().subsystem<rt::UISystem>().pixelRect(o);
        cajaMedida_ = {r.w / s, r.h / s};
        medida_ = true;
    }
    caja = cajaMedida_;
    return true;
}

void AjusteTexto::ajustar() {
    if (!texto) return;
    // Measuring the box walks the layout: with the same text on the same screen it is done only now
    // and then, for boxes that an animation resizes.
    const glm::ivec2 pantalla{engine().screenWidth(), engine().screenHeight()};
    // The counter goes down only when text and screen are both unchanged. From 30, the next 30
    // calls return here and the one after measures again.
    if (texto->text == ultimo_ && pantalla == pantalla_ && esperar_-- > 0) return;
    pantalla_ = pantalla;
    esperar_ = 30;
    glm::vec2 caja;
    // On failure `ultimo_` keeps its old value, so a new text is tried again at the next call.
    if (!medirCaja(caja)) return;
    // Changes under half a unit are ignored. caja_ is not updated then, so slow growth adds up
    // against the last fitted box until it counts.
    if (texto->text == ultimo_ && glm::all(glm::lessThan(glm::abs(caja - caja_), glm::vec2(0.5f)))) return;
    ultimo_ = texto->text;
    caja_ = caja;
    // The lower limit is capped at maximo: with maximo 20 and minimo 28 the label gets 20, not 28.
    texto->fontSize = tamanoQueCabe(texto->text, caja.x, caja.y, maximo, std::min(minimo, maximo));
}

}  // namespace zibu
