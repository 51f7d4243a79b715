/*
 * Runs the account service end to end against a real OpenID provider on loopback: initialize, sign
 * in, refresh, sign out, and several ways these can fail. The service posts its completions to a
 * queue that the test thread drains through the fixture's wait helpers, so a completion runs only
 * while a test is pumping. A scripted browser takes the authorization address and carries the
 * answer back, and its two hooks let a test alter either one. Initialization has to succeed before
 * a sign-in, which is otherwise refused with an error.
 */
#include <gtest/gtest.h>

#include <deque>
#include <thread>

#include "platform/services/AccountService.hpp"
#include "tests/auth/NavegadorPrueba.hpp"
#include "tests/auth/ProveedorOidc.hpp"

using namespace zibu;
using rt::AccountResult;

namespace {

// The service against the real provider, with this test's thread as the main thread: completions
// wait in a queue until the test pumps it, as they wait for the engine's next frame in the game.
class AccountServiceTest : public ::testing::Test {
  protected:
    std::unique_ptr<rt::AccountService> hacer(rt::AccountSettings s,
                                              rt::AccountService::OpenBrowser abrir = {}) {
        // An empty `abrir` selects the scripted browser. The functions passed here point into the
        // fixture, so the service has to be destroyed first, as it is when a test keeps it in a
        // local.
        return std::make_unique<rt::AccountService>(
            std::move(s),
            [this](std::function<void()> fn) {
                std::lock_guard lock(m_);
                cola_.push_back(std::move(fn));
            },
            abrir ? std::move(abrir) : navegador.funcion());
    }
    rt::AccountSettings ajustes() const {
        rt::AccountSettings s;
        // The issuer contains the port the provider got at this start, so it is read here. It is
        // empty if the provider did not start, which is why tests check the provider first.
        s.issuer = proveedor.issuer();
        s.clientId = test::ProveedorOidc::kCliente;
        return s;
    }
    void bombear() {
        // The queue is swapped out under the lock and run without it. A completion may then post
        // more work without blocking on `m_`, and that work waits for the next pump instead of
        // growing the deque being walked.
        std::deque<std::function<void()>> listas;
        {
            std::lock_guard lock(m_);
            listas.swap(cola_);
        }
        for (auto& fn : listas) fn();
    }
    // Pumps until `listo` holds (bounded: a hang fails the test instead of stopping it).
    template <class Pred>
    bool hasta(Pred listo) {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!listo()) {
            if (std::chrono::steady_clock::now() > fin) return false;
            bombear();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Runs an operation and pumps until it completes.
    template <class Op>
    AccountResult esperar(Op op) {
        std::optional<AccountResult> r;
        op([&r](const AccountResult& x) { r = x; });
        if (!hasta([&] { return r.has_value(); })) return AccountResult{false, "the test timed out"};
        return *r;
    }
    // A service initialized against the provider.
    std::unique_ptr<rt::AccountService> listo(rt::AccountService::OpenBrowser abrir = {}) {
        auto s = hacer(ajustes(), std::move(abrir));
        const auto r = esperar([&](auto d) { s->initialize(d); });
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which does not
        // compile in a function that returns a service.
        EXPECT_TRUE(r.ok) << r.error;
        return s;
    }
    AccountResult entrar(rt::AccountService& s) {
        return esperar([&](auto d) { s.signIn(d); });
    }
    // The provider's userinfo endpoint's status for an access token: 200 while it is good.
    long userinfo(const std::string& token) {
        CURL* c = curl_easy_init();
        curl_slist* h = curl_slist_append(nullptr, ("Authorization: Bearer " + token).c_str());
        curl_easy_setopt(c, CURLOPT_URL, (proveedor.issuer() + "/me").c_str());
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, h);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char*, size_t a, size_t b, void*) { return a * b; });
        long status = 0;
        if (curl_easy_perform(c) == CURLE_OK) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(h);
        curl_easy_cleanup(c);
        return status;
    }
    static bool puertoAbierto(const std::string& url) {
        CURL* c = curl_easy_init();
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        // Connects and stops there, sending no HTTP request. A refused connection and 500 ms
        // without one both count as closed.
        curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 500L);
        const bool ok = curl_easy_perform(c) == CURLE_OK;
        curl_easy_cleanup(c);
        return ok;
    }

    test::ProveedorOidc proveedor;
    test::NavegadorPrueba navegador;
    std::mutex m_;
    std::deque<std::function<void()>> cola_;
};

TEST_F(AccountServiceTest, AGoodSignInGivesAWorkingTokenAndClosesItsPort) {
    // The macro has to stand in the test body: its skip and its assertion work by returning from
    // the enclosing function.
    ZIBU_PROVEEDOR_LISTO(proveedor);
    std::string abierta;
    auto s = listo([&](const std::string& url, std::string& why) {
        abierta = url;
        return navegador.abrir(url, why);
    });
    std::vector<std::string> orden;
    s->addSignedInListener([&] { orden.push_back("notified"); });
    const auto r = esperar([&](auto d) {
        // `d` is captured by copy because this completion can run from the queue after the outer
        // lambda has returned.
        s->signIn([&orden, d](const AccountResult& x) {
            orden.push_back("done");
            d(x);
        });
    });
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(orden, (std::vector<std::string>{"notified", "done"}));
    EXPECT_TRUE(s->signedIn());
    EXPECT_EQ(userinfo(s->accessToken()), 200);
    // The browser was sent with PKCE S256 and a state of its own, to a loopback address on some port.
    EXPECT_EQ(test::parametro(abierta, "code_challenge_method"), "S256");
    EXPECT_GE(test::parametro(abierta, "state").size(), 16u);
    const std::string vuelta = navegador.ultimaVuelta();
    ASSERT_EQ(vuelta.rfind("http://127.0.0.1:", 0), 0u) << vuelta;
    EXPECT_FALSE(puertoAbierto(vuelta));  // the listener is gone with the answer
}

TEST_F(AccountServiceTest, TamperedRequestsAndForgedAnswersAreRefused) {
    ZIBU_PROVEEDOR_LISTO(proveedor);
    // An empty function leaves that leg of the trip unchanged, so each row alters one thing. The
    // first two rows are refused on the answer itself; the last gets as far as the code exchange,
    // where the provider's `invalid_grant` ends it.
    const struct {
        const char* caso;
        std::function<std::string(const std::string&)> alAbrir, alVolver;
        const char* error;
    } cases[] = {
        {"another state", {}, [](const std::string& u) { return test::conParametro(u, "state", "ajeno"); },
         "state does not match"},
        {"another issuer", {},
         [](const std::string& u) { return test::conParametro(u, "iss", "https%3A%2F%2Fevil.example.com"); },
         "another issuer"},
        // The code is bound to a challenge whose verifier the game does not hold.
        {"another PKCE verifier",
         [](const std::string& u) {
             return test::conParametro(u, "code_challenge", rt::oidc::codeChallengeS256(rt::oidc::randomToken()));
         },
         {}, "invalid_grant"},
    };
    for (const auto& c : cases) {
        // Both hooks are set in each round, so an alteration from the row before cannot carry
        // over; the new service likewise starts signed out.
        navegador.alAbrir = c.alAbrir;
        navegador.alVolver = c.alVolver;
        auto s = listo();
        int avisos = 0;
        s->addSignedInListener([&] { ++avisos; });
        const auto r = entrar(*s);
        EXPECT_FALSE(r.ok) << c.caso;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.caso << ": " << r.error;
        EXPECT_FALSE(s->signedIn()) << c.caso;
        EXPECT_TRUE(s->accessToken().empty()) << c.caso;
        EXPECT_EQ(avisos, 0) << c.caso;
    }
}

TEST_F(AccountServiceTest, ACodeIsGoodForOneExchangeOnly) {
    ZIBU_PROVEEDOR_LISTO(proveedor);
    auto s = listo();
    ASSERT_TRUE(entrar(*s).ok);
    const std::string usado = test::parametro(navegador.ultimaVuelta(), "code");
    // Installed after the first sign-in, which must end with a good code. The second trip keeps
    // its own state and gets only its code replaced, so the refusal comes from the exchange and
    // not from the state check.
    navegador.alVolver = [&](const std::string& u) { return test::conParametro(u, "code", usado); };
    const auto r = entrar(*s);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("invalid_grant"), std::string::npos) << r.error;
}

TEST_F(AccountServiceTest, RefreshGivesNewTokensAndSignOutRevokesThemAtTheProvider) {
    ZIBU_PROVEEDOR_LISTO(proveedor);
    auto s = listo();
    ASSERT_TRUE(entrar(*s).ok);
    const std::string primero = s->accessToken();
    // Twice: the provider turns the refresh token over each time, and the service keeps the new one.
    for (int i = 0; i < 2; ++i) {
        const std::string antes = s->accessToken();
        const auto r = esperar([&](auto d) { s->refresh(d); });
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NE(s->accessToken(), antes);
        EXPECT_EQ(userinfo(s->accessToken()), 200);
    }
    const std::string ultimo = s->accessToken();
    std::optional<AccountResult> revocado;
    // Called without `esperar`, so the next two checks run before the queue is pumped and see what
    // `signOut` did during the call itself.
    s->signOut([&](const AccountResult& r) { revocado = r; });
    EXPECT_FALSE(s->signedIn());  // at once, before the provider hears of it
    EXPECT_TRUE(s->accessToken().empty());
    const auto r = esperar([&](auto d) { s->refresh(d); });
    EXPECT_EQ(r.error, "not signed in");
    ASSERT_TRUE(hasta([&] { return revocado.has_value(); }));
    ASSERT_TRUE(revocado->ok) << revocado->error;
    EXPECT_EQ(userinfo(ultimo), 401);
    EXPECT_EQ(userinfo(primero), 401);
}

TEST_F(AccountServiceTest, AfterSigningOutThePlayerCanSignInAgain) {
    ZIBU_PROVEEDOR_LISTO(proveedor);
    auto s = listo();
    ASSERT_TRUE(entrar(*s).ok);
    const std::string antes = s->accessToken();
    // The revocation is not waited for, so the next sign-in may overlap it. The last check shows
    // that the new token still works.
    s->signOut();
    EXPECT_FALSE(s->signedIn());
    const auto r = entrar(*s);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(s->signedIn());
    EXPECT_NE(s->accessToken(), antes);
    EXPECT_EQ(userinfo(s->accessToken()), 200);
}

TEST_F(AccountServiceTest, AProviderThatIsDownFailsTheCallButNotTheSession) {
    ZIBU_PROVEEDOR_LISTO(proveedor);
    // Plain http is allowed for loopback addresses, so these settings pass the address check and
    // the failure comes from reading the provider at port 1, where nothing is expected to listen.
    auto caido = hacer({.issuer = "http://127.0.0.1:1", .clientId = "zibu-game", .accountPage = ""});
    auto r = esperar([&](auto d) { caido->initialize(d); });
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("could not be read"), std::string::npos) << r.error;
    EXPECT_FALSE(caido->initialized());

    auto s = listo();
    ASSERT_TRUE(entrar(*s).ok);
    // `detener` waits for the process to exit, so its port is closed by the time the refresh is
    // tried.
    proveedor.detener();
    r = esperar([&](auto d) { s->refresh(d); });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(s->signedIn());  // still signed in: the provider may come back
}

TEST_F(AccountServiceTest, WithoutAGoodProviderInitializationFailsAtOnce) {
    // These rows fail on the settings alone, so the test does not ask for a running provider and
    // also runs without node.
    const struct {
        const char* issuer;
        const char* clientId;
        const char* error;
    } cases[] = {
        {"", "", "no account provider is set"},
        {"https://id.example.com", "", "no account provider is set"},
        {"http://id.example.com", "zibu", "must use https"},
        {"mailto:x@example.com", "zibu", "not an http(s) address"},
    };
    for (const auto& c : cases) {
        auto s = hacer({.issuer = c.issuer, .clientId = c.clientId, .accountPage = ""});
        const auto r = esperar([&](auto d) { s->initialize(d); });
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.issuer << ": " << r.error;
        EXPECT_EQ(esperar([&](auto d) { s->signIn(d); }).error, "the account service is not initialized");
    }
}

TEST_F(AccountServiceTest, ASignInTheBrowserNeverFinishesEndsBySignOutOrByTimeOut) {
    ZIBU_PROVEEDOR_LISTO(proveedor);
    std::string abierta;
    auto nunca = [&](const std::string& url, std::string&) {
        abierta = url;
        return true;  // a browser left open on the sign-in page
    };
    for (const bool porTiempo : {false, true}) {
        auto a = ajustes();
        // 60000 ms is longer than the 30 s that `hasta` waits, so in the first round only the
        // sign-out can end the sign-in within the test. In the second round 300 ms runs out soon
        // after the start.
        a.signInTimeout = std::chrono::milliseconds(porTiempo ? 300 : 60000);
        auto s = hacer(a, nunca);
        ASSERT_TRUE(esperar([&](auto d) { s->initialize(d); }).ok);
        std::optional<AccountResult> r;
        s->signIn([&](const AccountResult& x) { r = x; });
        EXPECT_TRUE(s->signInPending());
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (abierta.empty() && std::chrono::steady_clock::now() < fin)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!porTiempo) s->signOut();
        ASSERT_TRUE(hasta([&] { return r.has_value(); }));
        EXPECT_FALSE(r->ok);
        EXPECT_NE(r->error.find(porTiempo ? "did not come back" : "cancelled"), std::string::npos) << r->error;
        EXPECT_FALSE(s->signInPending());
        // The loopback address the browser was given is closed.
        std::string redirect = test::parametro(abierta, "redirect_uri");
        // Undoes the two escapes that matter in this address: `%3A%2F%2F` becomes `://`. Each
        // escape is 3 characters long, and as the replacements hold no `%`, the search comes to an
        // end.
        for (auto [de, a_] : {std::pair{"%3A", ":"}, {"%2F", "/"}})
            for (auto p = redirect.find(de); p != std::string::npos; p = redirect.find(de))
                redirect.replace(p, 3, a_);
        ASSERT_EQ(redirect.rfind("http://127.0.0.1:", 0), 0u) << redirect;
        EXPECT_FALSE(puertoAbierto(redirect));
        abierta.clear();
    }
}

}  // namespace
