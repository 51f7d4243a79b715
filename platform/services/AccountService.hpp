#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/services/Http.hpp"
#include "platform/services/OpenIdConnect.hpp"

namespace zibu::rt {

// Where the player's account lives: an OpenID Connect provider, by its issuer.
struct AccountSettings {
    std::string issuer;       // empty: no provider, and initialization fails
    std::string clientId;     // the game's registration there: a public client, without a secret
    std::string accountPage;  // the account management page; empty: the issuer's address
    std::string scope = "openid offline_access";
    std::chrono::milliseconds signInTimeout{std::chrono::minutes(5)};  // for the browser to come back
    long connectTimeoutMs = 3000;
    long requestTimeoutMs = 10000;  // each call to the provider, connection included
    std::size_t maxAnswerBytes = 64 * 1024;
};

struct AccountResult {
    bool ok = false;
    std::string error;  // why not; never holds a token or a code
};

// The player's sign-in, as a native app does it (RFC 8252): discovery, then the authorization code
// flow with PKCE (S256) and a checked state in the system browser, which comes back to a loopback
// address; refresh; sign-out that revokes where the provider can and forgets the tokens at once.
//
// Every operation is called on the main thread and returns at once: the calls to the provider and
// the wait for the browser run on threads of the service, and every completion (and the signed-in
// notification) comes back through `toMainThread`, so it runs between frames, never beside them.
// Tokens live only in this object's memory: nothing writes, logs or shows them.
class AccountService {
  public:
    using Done = std::function<void(const AccountResult&)>;
    // Runs a function on the main thread later; callable from any thread.
    using Dispatch = std::function<void(std::function<void()>)>;
    // Shows the address to the player (the system browser); may block the service's thread, never
    // the main one. False, with why, when it could not.
    using OpenBrowser = std::function<bool(const std::string& url, std::string& why)>;

    AccountService(AccountSettings settings, Dispatch toMainThread, OpenBrowser openBrowser);
    // Ends a pending sign-in, waits for the service's threads and drops every pending completion.
    ~AccountService();
    AccountService(const AccountService&) = delete;
    AccountService& operator=(const AccountService&) = delete;

    const AccountSettings& settings() const { return settings_; }

    // Reads the provider's configuration; fails at once without a provider.
    void initialize(Done done);
    bool initialized() const { return provider_.has_value(); }
    // Opens the browser on the provider's sign-in and waits for it to come back (a new sign-in ends
    // a pending one). Success signs in and notifies, then completes.
    void signIn(Done done);
    // Ends a pending sign-in, if any (its completion says it was cancelled); the tokens stay.
    void cancelSignIn();
    // A fresh access token from the refresh token.
    void refresh(Done done);
    // Signed out at once: a pending sign-in ends and the tokens are forgotten. The provider is asked
    // to revoke them afterwards, where it offers revocation; `done` hears how that went.
    void signOut(Done done = {});
    // Opens the account management page in the browser.
    void openAccountPage(Done done = {});
    std::string accountPageUrl() const;

    // The signed-in notification: after every successful sign-in, on the main thread.
    int addSignedInListener(std::function<void()> listener);
    void removeSignedInListener(int id);

    bool signedIn() const { return signedIn_; }
    bool signInPending() const { return flow_ != nullptr; }
    // For calls to the account's own services; a secret: never log or show it.
    const std::string& accessToken() const { return tokens_.accessToken; }

  private:
    struct Flow;
    // Runs `job` on a thread of its own; threads that have ended are collected first.
    void run(std::function<void()> job);
    // From a service thread: `fn` on the main thread, unless the service is gone by then.
    void post(std::function<void()> fn) const;
    void complete(const Done& done, AccountResult result) const;
    void forget();
    // The sign-in itself, on a service thread: the tokens land in `out` when it succeeds.
    AccountResult signInFlow(Flow& flow, const oidc::ProviderMetadata& provider, oidc::Tokens& out) const;
    HttpRequest request(const std::string& url) const;

    const AccountSettings settings_;
    const Dispatch toMainThread_;
    const OpenBrowser openBrowser_;

    // Main-thread state.
    std::optional<oidc::ProviderMetadata> provider_;
    bool initializing_ = false;
    oidc::Tokens tokens_;
    bool signedIn_ = false;
    std::uint64_t session_ = 0;  // changes at every sign-in and sign-out: late answers are dropped
    std::shared_ptr<Flow> flow_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    std::vector<Worker> workers_;
    std::atomic<bool> stopping_{false};
};

}  // namespace zibu::rt
