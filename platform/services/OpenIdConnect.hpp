#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/Http.hpp"

// The pieces of an OpenID Connect client for a native app (RFC 8252): addresses, PKCE, the
// provider's metadata and the answers of its token endpoint. Pure functions, so the account service
// and its tests share them; nothing here logs, and no error text ever holds a token or a code.
namespace zibu::rt::oidc {

// Base64url without padding (RFC 4648 section 5), and back; nullopt for a character outside it.
std::string base64url(std::string_view bytes);
std::optional<std::string> base64urlDecode(std::string_view text);
// `bytes` bytes from the system's secure generator, base64url: verifiers, states and nonces.
// Throws std::runtime_error if the generator fails (nothing may go on with a guessable value).
std::string randomToken(std::size_t bytes = 32);
// The S256 code challenge of a PKCE verifier: base64url(SHA-256(verifier)).
std::string codeChallengeS256(std::string_view verifier);

// Percent-encoding of everything but RFC 3986's unreserved characters.
std::string percentEncode(std::string_view text);
using Fields = std::vector<std::pair<std::string, std::string>>;
// name=value&... for a query or an application/x-www-form-urlencoded body.
std::string encodeFields(const Fields& fields);

// The parts of an http(s) address that the checks below need.
struct Address {
    std::string scheme;  // "http" or "https"
    std::string host;    // lower case; an IPv6 literal keeps its brackets
    bool loopback = false;
};
std::optional<Address> parseAddress(std::string_view url);
// An issuer the app may talk to: https, or http on this machine (127.0.0.1, localhost, [::1]), with
// no query, fragment or control characters. `why` says what is wrong.
bool issuerAllowed(std::string_view issuer, std::string& why);
// An endpoint the app may send secrets to: https, or http on this machine when the issuer is there too.
bool endpointAllowed(std::string_view url, bool loopbackIssuer);
// issuer + "/.well-known/openid-configuration" (one slash between them).
std::string discoveryAddress(std::string_view issuer);

// What discovery says about the provider.
struct ProviderMetadata {
    std::string issuer;
    std::string authorizationEndpoint;
    std::string tokenEndpoint;
    std::string revocationEndpoint;  // empty: the provider offers no revocation
    std::string userinfoEndpoint;    // empty: none
    bool issInAnswer = false;        // the authorization answer carries `iss` (RFC 9207)
};
// Reads a discovery document for `issuer`: its issuer must be the same, its endpoints allowed, and
// S256 among its PKCE methods when it lists them.
std::optional<ProviderMetadata> parseDiscovery(std::string_view body, std::string_view issuer,
                                               std::string& error);

struct AuthorizationRequest {
    std::string clientId, redirectUri, scope, state, nonce, codeChallenge;
};
std::string authorizationAddress(const ProviderMetadata& provider, const AuthorizationRequest& request);

// What the browser brought back to the loopback address.
struct AuthorizationAnswer {
    std::string code, state, error, iss;
    bool hasIss = false;
};
// Checks an answer against the request it belongs to; the code when it is good.
std::optional<std::string> checkAnswer(const AuthorizationAnswer& answer, std::string_view expectedState,
                                       const ProviderMetadata& provider, std::string& error);

// The tokens of a good token-endpoint answer. Secrets: kept in memory, never logged or shown.
struct Tokens {
    std::string accessToken, refreshToken, idToken;
    std::int64_t expiresIn = 0;  // seconds; 0 when the provider does not say
};
// Reads a token endpoint's answer: an OAuth error is reported by its code ("invalid_grant").
std::optional<Tokens> parseTokenAnswer(const HttpResponse& response, std::string& error);
// Checks the claims of an ID token that came straight from the token endpoint: issuer, audience,
// expiry and nonce. Its signature is not checked: the app got it itself over the connection it
// verified (OpenID Connect Core 3.1.3.7), and uses no claim beyond these.
bool checkIdToken(std::string_view idToken, std::string_view issuer, std::string_view clientId,
                  std::string_view nonce, std::chrono::system_clock::time_point now, std::string& error);

// An OAuth error code from a provider, safe to log: its own character set, at most 64 characters.
std::string safeErrorCode(std::string_view code);
// Overwrites a secret before its memory goes back.
void wipe(std::string& secret);

}  // namespace zibu::rt::oidc
