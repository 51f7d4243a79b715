/*
 * Builds and checks the messages of an OpenID Connect sign-in with an authorization code and PKCE,
 * without touching the network or keeping state. parseDiscovery yields the provider metadata,
 * authorizationAddress makes the address for the browser from it, checkAnswer extracts the code
 * that comes back, and parseTokenAnswer and checkIdToken judge the reply to the code's exchange.
 * The caller has to keep the state, nonce and verifier of a request until the answers that depend
 * on them have arrived. Malformed provider data gives false or an empty optional, whereas a
 * failing random generator or hash throws.
 */
#include "platform/services/OpenIdConnect.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace zibu::rt::oidc {

using nlohmann::json;

namespace {

// The index of a character is its 6-bit value, and valorBase64 is the inverse, so the two must
// change together. The last two characters are the URL variant's, which need no percent-encoding.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int valorBase64(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    // Padding with '=' lands here too, so base64urlDecode refuses padded text.
    return -1;
}

bool controlOEspacio(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // count as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

std::string minusculas(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Removes every trailing slash, so issuers that differ only in them compare equal.
std::string sinBarraFinal(std::string_view s) {
    while (!s.empty() && s.back() == '/') s.remove_suffix(1);
    return std::string(s);
}

// A string member, or empty when it is missing; a member of another type is an error.
bool texto(const json& o, const char* clave, std::string& out, std::string& error) {
    auto it = o.find(clave);
    // JSON null counts as missing. In both cases out keeps its value, so callers pass an empty
    // string and test for empty afterwards.
    if (it == o.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string("'") + clave + "' is not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::string base64url(std::string_view bytes) {
    std::string out;
    // The exact length without padding: 1 byte gives 2 characters, 2 give 3 and 3 give 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t acc = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        // Old bits fall off the top of acc harmlessly, since only the lowest "bits" bits are still
        // waiting to be written.
        acc = (acc << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(acc >> bits) & 0x3f];
        }
    }
    // The remaining 2 or 4 bits are padded with zeros on the right. The byte 0x4D first gives
    // 010011, 'T', and its last bits 01 become 010000, 'Q', so the result is "TQ".
    if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 0x3f];
    return out;
}

std::optional<std::string> base64urlDecode(std::string_view text) {
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const int v = valorBase64(c);
        if (v < 0) return std::nullopt;
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        // A character adds 6 bits, so at most one whole byte becomes ready each time. Two
        // characters make 12 bits: one byte goes out and 4 bits stay behind.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xff);
        }
    }
    if (bits >= 6) return std::nullopt;  // a lone trailing character encodes no whole byte
    return out;
}

// The argument counts random bytes, not characters: 32 bytes become a token of 43. A failing
// generator throws, so a predictable token is never returned.
std::string randomToken(std::size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(raw.size())) != 1)
        throw std::runtime_error("the system's random generator failed");
    std::string out = base64url(raw);
    // The raw bytes are equivalent to the token, so this copy is erased before its memory is
    // released.
    wipe(raw);
    return out;
}

// Hashes the verifier's characters as they stand, not the bytes they might decode to, because the
// provider repeats the same calculation on the text it receives. The 32-byte digest becomes 43
// characters.
std::string codeChallengeS256(std::string_view verifier) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(verifier.data(), verifier.size(), digest, &n, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return base64url(std::string_view(reinterpret_cast<const char*>(digest), n));
}

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // Letters, digits and these four marks pass unchanged, and other bytes become % and two
        // hex digits: a space gives %20 and '/' (0x2F) gives %2F. UTF-8 text is encoded byte by
        // byte.
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

std::string encodeFields(const Fields& fields) {
    std::string out;
    for (const auto& [nombre, valor] : fields) {
        // Both name and value are encoded, so a '&' or '=' inside them cannot be mistaken for a
        // separator.
        if (!out.empty()) out += '&';
        out += percentEncode(nombre) + '=' + percentEncode(valor);
    }
    return out;
}

// Splits off only what the address rules need: scheme and host in lower case, and whether the host
// is this machine. "LOCALHOST:8080" as the authority gives the host "localhost"; the port is not
// kept.
std::optional<Address> parseAddress(std::string_view url) {
    if (controlOEspacio(url)) return std::nullopt;
    const auto sep = url.find("://");
    if (sep == std::string_view::npos) return std::nullopt;
    Address a;
    a.scheme = minusculas(url.substr(0, sep));
    if (a.scheme != "http" && a.scheme != "https") return std::nullopt;
    std::string_view resto = url.substr(sep + 3);
    // The authority ends at the first '/', '?' or '#', so an '@' or ':' later in the address plays
    // no part in finding the host.
    std::string_view autoridad = resto.substr(0, resto.find_first_of("/?#"));
    if (autoridad.find('@') != std::string_view::npos) return std::nullopt;  // no user info
    std::string_view host = autoridad;
    // An IPv6 address contains colons itself, so its end is the closing bracket: "[::1]:8080"
    // gives "[::1]". After the bracket only a port may follow.
    if (!host.empty() && host.front() == '[') {
        const auto cierre = host.find(']');
        if (cierre == std::string_view::npos) return std::nullopt;
        const std::string_view tras = host.substr(cierre + 1);
        if (!tras.empty() && tras.front() != ':') return std::nullopt;
        host = host.substr(0, cierre + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return std::nullopt;
    a.host = minusculas(host);
    // Whole names are compared, so a longer host that merely begins with "localhost" is not
    // loopback.
    a.loopback = a.host == "127.0.0.1" || a.host == "localhost" || a.host == "[::1]";
    return a;
}

bool issuerAllowed(std::string_view issuer, std::string& why) {
    const auto a = parseAddress(issuer);
    if (!a) {
        why = "the issuer is not an http(s) address";
        return false;
    }
    if (issuer.find_first_of("?#") != std::string_view::npos) {
        why = "the issuer has a query or a fragment";
        return false;
    }
    if (a->scheme == "http" && !a->loopback) {
        why = "the issuer must use https (http only on 127.0.0.1 or localhost)";
        return false;
    }
    return true;
}

// Plain http needs both a loopback issuer and a loopback endpoint, so a remote provider cannot
// direct the app to an http service on the user's own machine.
bool endpointAllowed(std::string_view url, bool loopbackIssuer) {
    const auto a = parseAddress(url);
    if (!a) return false;
    return a->scheme == "https" || (loopbackIssuer && a->loopback);
}

std::string discoveryAddress(std::string_view issuer) {
    return sinBarraFinal(issuer) + "/.well-known/openid-configuration";
}

std::optional<ProviderMetadata> parseDiscovery(std::string_view body, std::string_view issuer,
                                               std::string& error) {
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so
    // takes the error path below.
    const json doc = json::parse(body, nullptr, false);
    if (!doc.is_object()) {
        error = "the provider's configuration is not a JSON object";
        return std::nullopt;
    }
    ProviderMetadata m;
    // Missing members pass here and stay empty; which of them are required is decided further
    // down.
    if (!texto(doc, "issuer", m.issuer, error) || !texto(doc, "authorization_endpoint", m.authorizationEndpoint, error) ||
        !texto(doc, "token_endpoint", m.tokenEndpoint, error) ||
        !texto(doc, "revocation_endpoint", m.revocationEndpoint, error) ||
        !texto(doc, "userinfo_endpoint", m.userinfoEndpoint, error)) {
        error = "the provider's configuration is malformed: " + error;
        return std::nullopt;
    }
    // A provider must name itself as the app knows it, or its answers could be another's.
    if (m.issuer.empty() || sinBarraFinal(m.issuer) != sinBarraFinal(issuer)) {
        error = "the provider's configuration is for another issuer";
        return std::nullopt;
    }
    const bool loopback = parseAddress(m.issuer).value_or(Address{}).loopback;
    for (const auto* e : {&m.authorizationEndpoint, &m.tokenEndpoint}) {
        if (e->empty()) {
            error = "the provider's configuration lacks its authorization or token endpoint";
            return std::nullopt;
        }
        if (!endpointAllowed(*e, loopback)) {
            error = "the provider's configuration has an endpoint that is not https";
            return std::nullopt;
        }
    }
    for (auto* e : {&m.revocationEndpoint, &m.userinfoEndpoint})
        if (!e->empty() && !endpointAllowed(*e, loopback)) e->clear();  // not used rather than unsafe
    // The list is optional: a provider that does not publish one is accepted, and one whose list
    // lacks S256 is refused, since authorizationAddress uses no other method.
    if (auto it = doc.find("code_challenge_methods_supported"); it != doc.end() && it->is_array()) {
        if (std::find(it->begin(), it->end(), json("S256")) == it->end()) {
            error = "the provider does not support PKCE with S256";
            return std::nullopt;
        }
    }
    // A value that is not a boolean counts as false instead of making get throw.
    if (auto it = doc.find("authorization_response_iss_parameter_supported"); it != doc.end())
        m.issInAnswer = it->is_boolean() && it->get<bool>();
    return m;
}

std::string authorizationAddress(const ProviderMetadata& provider, const AuthorizationRequest& r) {
    // Only the challenge goes into the address. The verifier stays with the app, so someone who
    // sees this address cannot redeem the code with it.
    Fields campos = {{"response_type", "code"},      {"client_id", r.clientId},
                     {"redirect_uri", r.redirectUri}, {"scope", r.scope},
                     {"state", r.state},             {"nonce", r.nonce},
                     {"code_challenge", r.codeChallenge}, {"code_challenge_method", "S256"}};
    // Refresh tokens for an app that is not always open need the user's consent each time.
    if (r.scope.find("offline_access") != std::string::npos) campos.emplace_back("prompt", "consent");
    const std::string& base = provider.authorizationEndpoint;
    // The endpoint may already have a query of its own, which is then continued with '&'.
    return base + (base.find('?') == std::string::npos ? '?' : '&') + encodeFields(campos);
}

// Returns the code only once the state, the issuer and the absence of an error have been checked,
// in that order.
std::optional<std::string> checkAnswer(const AuthorizationAnswer& answer, std::string_view expectedState,
                                       const ProviderMetadata& provider, std::string& error) {
    // The state first: an answer that is not ours says nothing about our request.
    if (answer.state.empty() || answer.state.size() != expectedState.size() ||
        CRYPTO_memcmp(answer.state.data(), expectedState.data(), expectedState.size()) != 0) {
        error = "the answer's state does not match the request";
        return std::nullopt;
    }
    // A provider that promised the iss parameter must send it: when it is absent, answer.iss is
    // empty and fails the comparison.
    if ((answer.hasIss || provider.issInAnswer) && answer.iss != provider.issuer) {
        error = "the answer comes from another issuer";
        return std::nullopt;
    }
    // Comes after the state and issuer checks, so a forged refusal is not reported as the
    // provider's. The code arrived through the browser, hence the filtering before it enters a
    // message.
    if (!answer.error.empty()) {
        error = "the provider refused: " + safeErrorCode(answer.error);
        return std::nullopt;
    }
    if (answer.code.empty()) {
        error = "the answer has no code";
        return std::nullopt;
    }
    return answer.code;
}

std::optional<Tokens> parseTokenAnswer(const HttpResponse& response, std::string& error) {
    // Status 0 means that no HTTP answer came, so the transport's own error is the useful one.
    if (response.status == 0) {
        error = response.error;
        return std::nullopt;
    }
    const json doc = json::parse(response.body, nullptr, false);
    // An error body is there only if the request set bodyOnError. Without it the parse above
    // yields no object, codigo stays empty and the HTTP error is passed on.
    if (!response.ok) {
        std::string codigo;
        if (doc.is_object()) {
            std::string ignorado;
            // The result is ignored on purpose: an "error" member of the wrong type just leaves
            // codigo empty.
            texto(doc, "error", codigo, ignorado);
        }
        error = codigo.empty() ? response.error : "the provider refused: " + safeErrorCode(codigo);
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "the token answer is not a JSON object";
        return std::nullopt;
    }
    Tokens t;
    std::string tipo;
    if (!texto(doc, "access_token", t.accessToken, error) || !texto(doc, "token_type", tipo, error) ||
        !texto(doc, "refresh_token", t.refreshToken, error) || !texto(doc, "id_token", t.idToken, error)) {
        error = "the token answer is malformed: " + error;
        return std::nullopt;
    }
    // The token type is compared without regard to case, so "Bearer" and "bearer" both pass. The
    // refresh and ID tokens may be missing and are then empty.
    if (t.accessToken.empty() || minusculas(tipo) != "bearer") {
        error = "the token answer has no bearer access token";
        return std::nullopt;
    }
    // A negative lifetime becomes 0. If the member is missing or not an integer, expiresIn keeps
    // its default.
    if (auto it = doc.find("expires_in"); it != doc.end() && it->is_number_integer())
        t.expiresIn = std::max<std::int64_t>(0, it->get<std::int64_t>());
    return t;
}

bool checkIdToken(std::string_view idToken, std::string_view issuer, std::string_view clientId,
                  std::string_view nonce, std::chrono::system_clock::time_point now, std::string& error) {
    const auto p1 = idToken.find('.');
    const auto p2 = p1 == std::string_view::npos ? p1 : idToken.find('.', p1 + 1);
    // Exactly two dots are required, which means three parts.
    if (p2 == std::string_view::npos || idToken.find('.', p2 + 1) != std::string_view::npos) {
        error = "the ID token is not a signed JWT";
        return false;
    }
    // The claims are the middle part: in "aa.bb.cc" the dots are at 2 and 5, so 2 characters are
    // taken from index 3. If decoding fails, c is null and is refused as not being an object.
    const auto carga = base64urlDecode(idToken.substr(p1 + 1, p2 - p1 - 1));
    const json c = carga ? json::parse(*carga, nullptr, false) : json();
    if (!c.is_object()) {
        error = "the ID token's claims are not a JSON object";
        return false;
    }
    // contains has to come first, because operator[] on a const object must not be given a missing
    // key. Unlike in parseDiscovery, a trailing slash makes a difference here.
    if (!c.contains("iss") || !c["iss"].is_string() || c["iss"].get<std::string>() != issuer) {
        error = "the ID token is from another issuer";
        return false;
    }
    // The audience may be one string or an array of them; in an array it is enough that this
    // client is among the entries.
    const json& aud = c.contains("aud") ? c["aud"] : json();
    const bool nuestro = (aud.is_string() && aud.get<std::string>() == clientId) ||
                         (aud.is_array() && std::find(aud.begin(), aud.end(), json(clientId)) != aud.end());
    if (!nuestro) {
        error = "the ID token is for another client";
        return false;
    }
    constexpr std::int64_t kHolgura = 300;  // clocks of app and provider may differ a little
    const std::int64_t ahora =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // With exp at 1000 the token still passes at 1300 and is refused from 1301. Reading it as a
    // double also accepts a fractional time.
    if (!c.contains("exp") || !c["exp"].is_number() || c["exp"].get<double>() + kHolgura < static_cast<double>(ahora)) {
        error = "the ID token has expired";
        return false;
    }
    // Ties the token to this sign-in, so one issued for an earlier request is refused even if it
    // has not expired.
    if (!c.contains("nonce") || !c["nonce"].is_string() || c["nonce"].get<std::string>() != nonce) {
        error = "the ID token's nonce does not match the request";
        return false;
    }
    return true;
}

// Makes text from outside fit for a one-line message: only printable ASCII stays, without quotes
// and backslashes, and at most 64 characters. "access", a line break and "denied" come out as
// "accessdenied".
std::string safeErrorCode(std::string_view code) {
    std::string out;
    for (char c : code) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u <= 0x7e && c != '"' && c != '\\') out += c;
        if (out.size() == 64) break;
    }
    return out.empty() ? "(no code)" : out;
}

void wipe(std::string& secret) {
    // OPENSSL_cleanse is used because an ordinary fill of memory that is not read again may be
    // optimised away. It has to run before clear, which sets the size to 0.
    if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

}  // namespace zibu::rt::oidc
