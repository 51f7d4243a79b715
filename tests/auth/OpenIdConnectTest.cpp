/*
 * Checks the OpenID Connect helpers on prepared input, with no provider and no network. The tests
 * follow the order of a sign-in: the PKCE values, the issuer's address, the discovery document,
 * the answer the browser brings back, then the tokens. One flag read from discovery matters later,
 * because it decides whether an answer without `iss` is refused. Where a row carries a piece of
 * the expected message, a refusal for the wrong reason fails too.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/services/OpenIdConnect.hpp"

using namespace zibu::rt;
using nlohmann::json;

namespace {

TEST(OpenIdConnectTest, PkceAndBase64urlFollowTheirStandards) {
    // The worked example of RFC 7636, appendix B.
    EXPECT_EQ(oidc::codeChallengeS256("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    // The lengths cover the ways a group of three bytes can end: `f` leaves one byte over, `fo`
    // two, `foo` none. The last value has bytes above 0x7f, which are negative where `char` is
    // signed.
    for (std::string bytes : {"", "f", "fo", "foo", "foob", "\xff\xfe\xfd"})
        EXPECT_EQ(oidc::base64urlDecode(oidc::base64url(bytes)), bytes);
    // The 16 bits fb ff, with two zero bits added, split into 62, 63 and 60, which gives `-`, `_`
    // and `8`. The first two are the characters in which base64url differs from plain base64.
    EXPECT_EQ(oidc::base64url("\xfb\xff"), "-_8");
    EXPECT_FALSE(oidc::base64urlDecode("a+b/"));  // the other alphabet
    EXPECT_FALSE(oidc::base64urlDecode("Zm9v="));  // no padding
    // 32 random bytes make a verifier of 43 characters, as PKCE asks; no two alike.
    const std::string a = oidc::randomToken(32), b = oidc::randomToken(32);
    EXPECT_EQ(a.size(), 43u);
    EXPECT_NE(a, b);
}

TEST(OpenIdConnectTest, OnlyHttpsIssuersOrThisMachinesAreAccepted) {
    // In this table plain http passes for the three loopback hosts, and the host has to match
    // whole: a prefix test would let the look-alike one through.
    const struct {
        const char* issuer;
        bool ok;
    } cases[] = {
        {"https://accounts.example.com", true},
        {"https://example.com/realms/zibu", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost:3000/oidc", true},
        {"http://[::1]:9000", true},
        {"http://example.com", false},             // secrets would travel in clear
        {"http://127.0.0.1.example.com", false},   // looks local, is not
        {"https://example.com?x=1", false},        // an issuer has no query
        {"https://", false},
        {"ftp://example.com", false},
        {"https://exa mple.com", false},
        {"https://user@example.com", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(oidc::issuerAllowed(c.issuer, why), c.ok) << c.issuer;
        EXPECT_EQ(why.empty(), c.ok) << c.issuer;
    }
}

TEST(OpenIdConnectTest, DiscoveryIsCheckedBeforeAnythingIsSentToIt) {
    const json bueno = {{"issuer", "https://id.example.com"},
                        {"authorization_endpoint", "https://id.example.com/auth"},
                        {"token_endpoint", "https://id.example.com/token"},
                        {"revocation_endpoint", "https://id.example.com/revoke"},
                        {"code_challenge_methods_supported", {"plain", "S256"}},
                        {"authorization_response_iss_parameter_supported", true}};
    std::string error;
    // The issuer is given here with a trailing slash and in the document without one; the two
    // still count as the same.
    auto m = oidc::parseDiscovery(bueno.dump(), "https://id.example.com/", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->tokenEndpoint, "https://id.example.com/token");
    EXPECT_EQ(m->revocationEndpoint, "https://id.example.com/revoke");
    EXPECT_TRUE(m->issInAnswer);

    // A null value removes the key, so one helper makes both the wrong documents and the
    // incomplete one.
    auto con = [&](const char* k, json v) {
        json d = bueno;
        if (v.is_null())
            d.erase(k);
        else
            d[k] = v;
        return d.dump();
    };
    const struct {
        std::string body;
        const char* error;
    } malos[] = {
        {"<html>", "not a JSON object"},
        {con("issuer", "https://evil.example.com"), "another issuer"},
        {con("token_endpoint", "http://id.example.com/token"), "not https"},
        {con("token_endpoint", nullptr), "lacks"},
        {con("token_endpoint", 7), "malformed"},
        {con("code_challenge_methods_supported", {"plain"}), "S256"},
    };
    for (const auto& c : malos) {
        // The string is shared by the rows; a message left from the row before could satisfy the
        // search.
        error.clear();
        EXPECT_FALSE(oidc::parseDiscovery(c.body, "https://id.example.com", error)) << c.body;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // An unsafe revocation address is left unused rather than refusing the provider.
    m = oidc::parseDiscovery(con("revocation_endpoint", "http://id.example.com/r"), "https://id.example.com", error);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->revocationEndpoint.empty());
}

TEST(OpenIdConnectTest, AnAnswerMustCarryOurStateAndComeFromOurIssuer) {
    oidc::ProviderMetadata p;
    p.issuer = "https://id.example.com";
    p.issInAnswer = true;
    // The good state is `s1`. The rows with a bad state carry the right issuer, so the state alone
    // can be what refuses them. The last two rows pass both checks and fail on their content.
    const struct {
        oidc::AuthorizationAnswer a;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {{"c0de", "s1", "", "https://id.example.com", true}, nullptr},
        {{"c0de", "s2", "", "https://id.example.com", true}, "state"},
        {{"c0de", "", "", "https://id.example.com", true}, "state"},
        {{"c0de", "s1", "", "", false}, "another issuer"},  // the provider says it always sends iss
        {{"c0de", "s1", "", "https://evil.example.com", true}, "another issuer"},
        {{"", "s1", "access_denied", "https://id.example.com", true}, "refused: access_denied"},
        {{"", "s1", "", "https://id.example.com", true}, "no code"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto code = oidc::checkAnswer(c.a, "s1", p, error);
        EXPECT_EQ(code.has_value(), c.error == nullptr) << c.a.state << " " << c.a.iss;
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(OpenIdConnectTest, TokenAnswersAndIdTokenClaimsAreChecked) {
    HttpResponse r;
    r.status = 400;
    r.body = R"({"error":"invalid_grant","error_description":"grant request is invalid"})";
    std::string error;
    EXPECT_FALSE(oidc::parseTokenAnswer(r, error));
    // Equality, not a search: the message carries the error code and leaves the provider's
    // description out.
    EXPECT_EQ(error, "the provider refused: invalid_grant");
    r = HttpResponse{true, 200, R"({"access_token":"at","token_type":"mac"})", ""};
    EXPECT_FALSE(oidc::parseTokenAnswer(r, error));
    r.body = R"({"access_token":"at","token_type":"Bearer","refresh_token":"rt","expires_in":600})";
    auto t = oidc::parseTokenAnswer(r, error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->refreshToken, "rt");
    EXPECT_EQ(t->expiresIn, 600);

    const auto ahora = std::chrono::system_clock::now();
    const auto segundos = std::chrono::duration_cast<std::chrono::seconds>(ahora.time_since_epoch()).count();
    // A token is three parts joined by dots. The third is a filler word here, so these rows test
    // the shape and the claims and not a signature.
    auto jwt = [](const json& claims) {
        return oidc::base64url(R"({"alg":"RS256"})") + "." + oidc::base64url(claims.dump()) + ".firma";
    };
    // `exp` counts seconds since the epoch. The same `ahora` is passed to the check, so a slow run
    // cannot use up the 60 seconds.
    const json bueno = {{"iss", "https://id.example.com"}, {"aud", "zibu"}, {"exp", segundos + 60}, {"nonce", "n1"}};
    auto con = [&](const char* k, json v) {
        json c = bueno;
        c[k] = v;
        return jwt(c);
    };
    // `aud` may be one string or a list that contains the client. The expired row lies an hour
    // back, so it holds even if a small clock difference is tolerated. `a.%%%.c` has the right
    // number of parts and fails on its middle one.
    const struct {
        std::string token;
        const char* error;
    } cases[] = {
        {jwt(bueno), nullptr},
        {con("aud", {"otro", "zibu"}), nullptr},
        {con("iss", "https://evil.example.com"), "another issuer"},
        {con("aud", "otro"), "another client"},
        {con("exp", segundos - 3600), "expired"},
        {con("nonce", "n2"), "nonce"},
        {"a.b", "not a signed JWT"},
        {"a.b.c.d.e", "not a signed JWT"},
        {"a.%%%.c", "not a JSON object"},
    };
    for (const auto& c : cases) {
        error.clear();
        EXPECT_EQ(oidc::checkIdToken(c.token, "https://id.example.com", "zibu", "n1", ahora, error),
                  c.error == nullptr)
            << c.token;
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

}  // namespace
