/*
 * Signs a player in against an OpenID Connect provider with the authorization code flow, then
 * renews and revokes the tokens it got. Blocking work goes to jobs started by run(); each posts
 * its outcome to the main thread, where provider_, tokens_, flow_ and session_ are changed, so
 * these need no lock. Jobs therefore work on copies of that state taken when they are launched.
 * initialize() has to succeed before signIn(), and signIn() before refresh().
 */
#include "platform/services/AccountService.hpp"

#include <condition_variable>
#include <mutex>

#include "platform/services/Http.hpp"
#include "platform/services/LoopbackListener.hpp"

namespace zibu::rt {

// One sign-in waiting for the browser: the listener's thread delivers the answer, the main thread
// may cancel it, the flow's own thread waits for either.
struct AccountService::Flow {
    // Guards cancelled and answer, which are written by other threads than the one that waits for
    // them.
    std::mutex mutex;
    std::condition_variable cv;
    bool cancelled = false;
    std::optional<oidc::AuthorizationAnswer> answer;

    // The flag is set under the mutex so that the waiter in signInFlow() cannot test its
    // condition, miss the change and then sleep through the wake-up.
    void cancel() {
        {
            std::lock_guard lock(mutex);
            cancelled = true;
        }
        cv.notify_all();
    }
    bool isCancelled() {
        std::lock_guard lock(mutex);
        return cancelled;
    }
};

namespace {

AccountResult fallo(std::string why) {
    return AccountResult{false, std::move(why)};
}

}  // namespace

AccountService::AccountService(AccountSettings settings, Dispatch toMainThread, OpenBrowser openBrowser)
    : settings_(std::move(settings)), toMainThread_(std::move(toMainThread)), openBrowser_(std::move(openBrowser)) {}

// The order matters: stopping_ and the cancelled flow tell the jobs to give up, the joins wait
// until none of them uses this object any more, and only then are the tokens wiped.
AccountService::~AccountService() {
    stopping_ = true;
    if (flow_) flow_->cancel();
    for (auto& w : workers_) w.thread.join();
    forget();
}

// Call it on the main thread only, as workers_ has no lock. An ended thread stays in the list
// until the next job starts or the service is destroyed.
void AccountService::run(std::function<void()> job) {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->ended->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    // Shared by the thread and its Worker entry, so the flag stays where it is while the vector
    // moves its entries.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread t([job = std::move(job), ended] {
        try {
            job();
        } catch (...) {
            // Each job reports its own failures; this only keeps a surprise from ending the game.
        }
        ended->store(true);
    });
    workers_.push_back(Worker{std::move(t), std::move(ended)});
}

// The queued function holds a weak pointer to alive_, which dies with the service, so one that
// runs later is dropped before it touches a dead `this`. Without a dispatcher nothing runs,
// completions included.
void AccountService::post(std::function<void()> fn) const {
    if (!toMainThread_) return;
    toMainThread_([alive = std::weak_ptr<const bool>(alive_), fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

// Failures known at once take this way too, so callers get their answer through the dispatcher in
// either case.
void AccountService::complete(const Done& done, AccountResult result) const {
    if (done) post([done, result = std::move(result)] { done(result); });
}

HttpRequest AccountService::request(const std::string& url) const {
    HttpRequest r;
    r.url = url;
    r.connectTimeoutMs = settings_.connectTimeoutMs;
    r.totalTimeoutMs = settings_.requestTimeoutMs;
    r.maxRedirects = 0;  // the provider's endpoints are where it says they are
    r.maxBytes = settings_.maxAnswerBytes;
    // Failed answers are handed to parseTokenAnswer() too, which fills in the reason.
    r.bodyOnError = true;
    // A pointer to the member itself: a request must end before the service does, which the joins
    // in the destructor see to.
    r.abort = &stopping_;
    return r;
}

// Leaves session_ alone; a caller that starts or ends a session has to change it as well.
void AccountService::forget() {
    oidc::wipe(tokens_.accessToken);
    oidc::wipe(tokens_.refreshToken);
    oidc::wipe(tokens_.idToken);
    tokens_.expiresIn = 0;
    signedIn_ = false;
}

// Once provider_ is set, further calls succeed without a request. A call made while another is
// running fails instead of waiting for it; a failed read clears initializing_, so it can be tried
// again.
void AccountService::initialize(Done done) {
    if (provider_) return complete(done, AccountResult{true, {}});
    if (settings_.issuer.empty() || settings_.clientId.empty())
        return complete(done, fallo("no account provider is set (issuer and client id)"));
    std::string why;
    if (!oidc::issuerAllowed(settings_.issuer, why)) return complete(done, fallo(why));
    if (initializing_) return complete(done, fallo("the account service is already being initialized"));
    initializing_ = true;
    run([this, done = std::move(done)] {
        const HttpResponse r = httpGet(request(oidc::discoveryAddress(settings_.issuer)));
        std::string error;
        std::optional<oidc::ProviderMetadata> m;
        if (!r.ok)
            error = "the provider's configuration could not be read: " + r.error;
        else
            m = oidc::parseDiscovery(r.body, settings_.issuer, error);
        post([this, m = std::move(m), error = std::move(error), done] {
            initializing_ = false;
            // Set before done runs, so that done may call signIn() straight away.
            if (m) provider_ = m;
            if (done) done(m ? AccountResult{true, {}} : fallo(error));
        });
    });
}

void AccountService::signIn(Done done) {
    if (!provider_) return complete(done, fallo("the account service is not initialized"));
    if (flow_) flow_->cancel();  // the browser's tab of the old one leads nowhere now
    // Owned jointly by flow_, the job and the posted function, so a flow that has been replaced
    // stays valid until its own thread has finished with it.
    auto flow = std::make_shared<Flow>();
    flow_ = flow;
    run([this, flow, provider = *provider_, done = std::move(done)] {
        // Behind a shared pointer, so that copies of the posted function share one set of tokens
        // instead of duplicating the secrets.
        auto tokens = std::make_shared<oidc::Tokens>();
        AccountResult r;
        try {
            r = signInFlow(*flow, provider, *tokens);
        } catch (const std::exception& e) {
            r = fallo(e.what());
        }
        post([this, flow, tokens, r = std::move(r), done] {
            // Only the current flow clears flow_. If A is pending and a second sign-in stores B,
            // the completion of A finds B here and leaves it pending.
            if (flow_ == flow) flow_.reset();
            // Asked again here because a cancel can arrive after signInFlow() has succeeded but
            // before this function runs; its tokens are then not adopted.
            if (flow->isCancelled()) {
                oidc::wipe(tokens->accessToken);
                oidc::wipe(tokens->refreshToken);
                if (done) done(fallo("the sign-in was cancelled"));
                return;
            }
            if (r.ok) {
                // A repeated sign-in replaces the earlier session: its tokens are wiped first, and
                // the new session_ number makes a refresh still running from it come too late.
                forget();
                tokens_ = std::move(*tokens);
                signedIn_ = true;
                ++session_;
                // A listener may remove itself while it hears the news.
                const auto oyentes = listeners_;
                for (const auto& [id, fn] : oyentes) fn();
            }
            if (done) done(r);
        });
    });
}

// Blocks its thread from the first step to the last. `out` is written only at the very end, so a
// failure at any step leaves it untouched.
AccountResult AccountService::signInFlow(Flow& flow, const oidc::ProviderMetadata& provider,
                                         oidc::Tokens& out) const {
    // The verifier stays here until the exchange and the browser carries only its hash, so the
    // code alone is not enough to get tokens. The state ties the browser's answer to this flow,
    // the nonce the ID token.
    const std::string verifier = oidc::randomToken(32);
    const std::string state = oidc::randomToken(16);
    const std::string nonce = oidc::randomToken(16);
    std::string why;

    // Started before the browser is opened, because the redirect address sent to the provider is
    // read from it.
    LoopbackListener listener;
    const bool escuchando = listener.start(
        [&flow](const oidc::AuthorizationAnswer& a) {
            {
                std::lock_guard lock(flow.mutex);
                flow.answer = a;
            }
            flow.cv.notify_all();
        },
        why);
    if (!escuchando) return fallo(why);
    const std::string redirect = listener.redirectUri();
    const oidc::AuthorizationRequest pedido{settings_.clientId, redirect, settings_.scope, state, nonce,
                                            oidc::codeChallengeS256(verifier)};
    if (!openBrowser_) return fallo("there is no browser to sign in with");
    if (!openBrowser_(oidc::authorizationAddress(provider, pedido), why))
        return fallo("the browser could not be opened: " + why);

    oidc::AuthorizationAnswer respuesta;
    {
        std::unique_lock lock(flow.mutex);
        // The result is that of the condition, so false means that time ran out with nothing to
        // show. An answer that came before the wait began is seen at once, and a cancel wins over
        // an answer when both are there.
        const bool llego = flow.cv.wait_for(lock, settings_.signInTimeout,
                                            [&] { return flow.answer || flow.cancelled || stopping_; });
        if (flow.cancelled || stopping_) return fallo("the sign-in was cancelled");
        if (!llego) {
            // Whole seconds: the default of five minutes reads as 300 s, and 1500 ms would read as
            // 1 s.
            const auto s = std::chrono::duration_cast<std::chrono::seconds>(settings_.signInTimeout).count();
            return fallo("the browser did not come back within " + std::to_string(s) + " s");
        }
        // Copied under the lock, since the listener runs until stop() below.
        respuesta = *flow.answer;
    }
    listener.stop();

    const auto code = oidc::checkAnswer(respuesta, state, provider, why);
    if (!code) return fallo(why);
    HttpRequest canje = request(provider.tokenEndpoint);
    // The protocol wants the same redirect address here as in the authorization request, hence the
    // one string for both.
    canje.formBody = oidc::encodeFields({{"grant_type", "authorization_code"},
                                         {"code", *code},
                                         {"redirect_uri", redirect},
                                         {"client_id", settings_.clientId},
                                         {"code_verifier", verifier}});
    const HttpResponse r = httpRequest(canje);
    oidc::wipe(canje.formBody);
    auto tokens = oidc::parseTokenAnswer(r, why);
    if (!tokens) return fallo("the code was not exchanged: " + why);
    // The default scope asks for openid, so an ID token is then required and checked against this
    // flow's nonce.
    if (settings_.scope.find("openid") != std::string::npos) {
        if (tokens->idToken.empty()) return fallo("the provider gave no ID token");
        if (!oidc::checkIdToken(tokens->idToken, provider.issuer, settings_.clientId, nonce,
                                std::chrono::system_clock::now(), why))
            return fallo(why);
    }
    out = std::move(*tokens);
    return AccountResult{true, {}};
}

void AccountService::refresh(Done done) {
    if (!signedIn_ || !provider_) return complete(done, fallo("not signed in"));
    if (tokens_.refreshToken.empty()) return complete(done, fallo("the provider gave no refresh token"));
    // The job carries the session_ it started in. Signing in makes it 1 and signing out 2, so a
    // refresh started in 1 reports a failure and its tokens are not stored.
    run([this, endpoint = provider_->tokenEndpoint, refreshToken = tokens_.refreshToken, session = session_,
         done = std::move(done)]() mutable {
        HttpRequest p = request(endpoint);
        p.formBody = oidc::encodeFields(
            {{"grant_type", "refresh_token"}, {"refresh_token", refreshToken}, {"client_id", settings_.clientId}});
        oidc::wipe(refreshToken);
        const HttpResponse r = httpRequest(p);
        oidc::wipe(p.formBody);
        std::string why;
        auto tokens = std::make_shared<std::optional<oidc::Tokens>>(oidc::parseTokenAnswer(r, why));
        post([this, tokens, why = std::move(why), session, done] {
            AccountResult out{true, {}};
            if (session != session_) {
                out = fallo("signed out before the refresh ended");
            } else if (!*tokens) {
                out = fallo("the token was not refreshed: " + why);
            } else {
                oidc::Tokens& t = **tokens;
                oidc::wipe(tokens_.accessToken);
                tokens_.accessToken = std::move(t.accessToken);
                tokens_.expiresIn = t.expiresIn;
                // Providers that rotate refresh tokens send a new one; the old one is spent.
                if (!t.refreshToken.empty()) {
                    oidc::wipe(tokens_.refreshToken);
                    tokens_.refreshToken = std::move(t.refreshToken);
                }
            }
            // Accepted values have been moved out by now; this is for the tokens of an answer that
            // came too late.
            if (*tokens) {
                oidc::wipe((*tokens)->accessToken);
                oidc::wipe((*tokens)->refreshToken);
            }
            if (done) done(out);
        });
    });
}

// Resetting flow_ ends signInPending() at once, while the job keeps its own reference and reports
// the cancellation later.
void AccountService::cancelSignIn() {
    if (flow_) {
        flow_->cancel();
        flow_.reset();
    }
}

// The local part is finished before any request is made, so the player is signed out even if the
// revocation fails.
void AccountService::signOut(Done done) {
    cancelSignIn();
    oidc::Tokens viejos = std::move(tokens_);
    // A moved-from string may hold anything, so the tokens are put back to a known empty state.
    tokens_ = {};
    forget();
    ++session_;
    const std::string endpoint = provider_ ? provider_->revocationEndpoint : std::string();
    // With no revocation address or no token to revoke, the sign-out counts as a success.
    if (endpoint.empty() || (viejos.accessToken.empty() && viejos.refreshToken.empty())) {
        oidc::wipe(viejos.accessToken);
        oidc::wipe(viejos.refreshToken);
        oidc::wipe(viejos.idToken);
        return complete(done, AccountResult{true, {}});
    }
    oidc::wipe(viejos.idToken);
    // The refresh token first: with it goes the grant, and with the grant every token it gave.
    run([this, endpoint, viejos = std::move(viejos), done = std::move(done)]() mutable {
        std::string errores;
        const std::pair<std::string*, const char*> porRevocar[] = {{&viejos.refreshToken, "refresh_token"},
                                                                   {&viejos.accessToken, "access_token"}};
        // A failure with the first token does not skip the second; the reasons are joined, as in
        // "refresh_token: x; access_token: y".
        for (const auto& [token, tipo] : porRevocar) {
            if (token->empty()) continue;
            HttpRequest p = request(endpoint);
            p.formBody = oidc::encodeFields(
                {{"token", *token}, {"token_type_hint", tipo}, {"client_id", settings_.clientId}});
            oidc::wipe(*token);
            const HttpResponse r = httpRequest(p);
            oidc::wipe(p.formBody);
            if (!r.ok) {
                std::string why;
                oidc::parseTokenAnswer(r, why);
                errores += std::string(errores.empty() ? "" : "; ") + tipo + ": " + why;
            }
        }
        complete(done, errores.empty() ? AccountResult{true, {}} : fallo("not revoked: " + errores));
    });
}

// Needs neither initialize() nor a sign-in. It runs as a job because opening the browser may
// block.
void AccountService::openAccountPage(Done done) {
    run([this, url = accountPageUrl(), done = std::move(done)] {
        std::string why;
        // Stays as the reason when openBrowser_ is empty, because the call that could replace it
        // is then skipped.
        why = "there is no browser";
        const bool ok = openBrowser_ && openBrowser_(url, why);
        complete(done, ok ? AccountResult{true, {}} : fallo("the browser could not be opened: " + why));
    });
}

std::string AccountService::accountPageUrl() const {
    return settings_.accountPage.empty() ? settings_.issuer : settings_.accountPage;
}

int AccountService::addSignedInListener(std::function<void()> listener) {
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

// An unknown id is ignored. signIn() notifies from a copy of the list, so a listener removed
// during a round may still be called in it.
void AccountService::removeSignedInListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace zibu::rt
