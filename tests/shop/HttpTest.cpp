/*
 * Runs rt::httpGet against servers on this machine and checks which endings count as success. To
 * be ok, a request needs a good status, a body within the cap and an end in time; a failure
 * carries its reason in error. The status is kept when an answer arrived, even an unwelcome one,
 * and is 0 when none did. The HTTPS test makes its own certificate at run time.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <chrono>

#include "platform/services/Http.hpp"
#include "tests/shop/ServidorLocal.hpp"

using namespace zibu;

namespace {

rt::HttpResponse pedir(const std::string& url, std::size_t maxBytes = 64 * 1024, long totalMs = 3000) {
    rt::HttpRequest p;
    p.url = url;
    p.maxBytes = maxBytes;
    p.totalTimeoutMs = totalMs;
    return rt::httpGet(p);
}

TEST(HttpTest, AGoodAnswerIsReadWholeAndEveryOtherEndIsAFailure) {
    test::ServidorLocal srv([](httplib::Server& s) {
        s.Get("/ok", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("datetime: x\n", "text/plain");
        });
        s.Get("/falta", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
        s.Get("/error", [](const httplib::Request&, httplib::Response& r) {
            r.status = 503;
            r.set_content("busy", "text/plain");
        });
        s.Get("/grande", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(5000, 'a'), "text/plain");
        });
        // A chain of redirects: /r/N sends to /r/N-1, and /r/0 answers.
        s.Get(R"(/r/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
            // The number in the path: /r/3 goes on to /r/2, /r/1 and /r/0, which is three
            // redirects, while /r/4 needs four.
            const int n = std::stoi(q.matches[1]);
            if (n == 0)
                r.set_content("fin", "text/plain");
            else
                r.set_redirect("/r/" + std::to_string(n - 1));
        });
    });
    struct Case {
        const char* ruta;
        std::size_t maxBytes;
        // Apart from the status: the answer one byte over the cap has status 200 and still is not
        // ok.
        bool ok;
        // 0 means the status is not compared, just as a null body means the body is not. The chain
        // stopped at the redirect limit uses it.
        long status;
        const char* body;
    } cases[] = {
        {"/ok", 1024, true, 200, "datetime: x\n"},
        {"/falta", 1024, false, 404, ""},
        {"/error", 1024, false, 503, ""},       // an error status is a failure even with a body
        {"/grande", 5000, true, 200, nullptr},  // exactly at the cap
        {"/grande", 4999, false, 200, ""},      // one byte over
        {"/r/3", 1024, true, 200, "fin"},       // three redirects are followed
        {"/r/4", 1024, false, 0, ""},           // a fourth is not
    };
    for (const auto& c : cases) {
        const auto r = pedir(srv.url(c.ruta), c.maxBytes);
        EXPECT_EQ(r.ok, c.ok) << c.ruta << " " << c.maxBytes << ": " << r.error;
        if (c.status) {
            EXPECT_EQ(r.status, c.status) << c.ruta;
        }
        if (c.body) {
            EXPECT_EQ(r.body, c.body) << c.ruta;
        }
        if (!c.ok) {
            EXPECT_FALSE(r.error.empty()) << c.ruta;
        }
    }
}

TEST(HttpTest, NoServerNoAddressAndOtherSchemesFailWithAReason) {
    for (const char* url : {test::kPuertoCerrado, "", "file:///etc/hostname", "ftp://127.0.0.1:1/x"}) {
        const auto r = pedir(url);
        EXPECT_FALSE(r.ok) << url;
        // No HTTP answer arrived, so there is no status to report.
        EXPECT_EQ(r.status, 0) << url;
        EXPECT_FALSE(r.error.empty()) << url;
        EXPECT_TRUE(r.body.empty()) << url;
    }
}

TEST(HttpTest, ASlowServerIsGivenUpAtTheTotalTimeOut) {
    test::ServidorLocal srv([](httplib::Server& s) {
        s.Get("/lento", [](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            r.set_content("tarde", "text/plain");
        });
    });
    // The limit of 100 ms is well under the server's 600 ms, while connecting on the same machine
    // is quick, so it is the wait for the answer that runs out.
    const auto r = pedir(srv.url("/lento"), 1024, 100);
    EXPECT_FALSE(r.ok);
    // Matches both Timed out and timed out.
    EXPECT_NE(r.error.find("imed out"), std::string::npos) << r.error;
}

// A certificate that no authority signed, for a server the client must refuse.
struct Autofirmado {
    // Both are owned here and freed in the destructor, so the struct is not to be copied.
    EVP_PKEY* clave = nullptr;
    X509* cert = nullptr;
    Autofirmado() {
        clave = EVP_RSA_gen(2048);
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from now for an hour, so the dates give no ground for refusal and the missing
        // authority is what counts.
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, clave);
        X509_NAME* nombre = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(nombre, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, as a self-signed certificate needs.
        X509_set_issuer_name(cert, nombre);
        // Signed last, because the signature covers the fields set above.
        X509_sign(cert, clave, EVP_sha256());
    }
    ~Autofirmado() {
        X509_free(cert);
        EVP_PKEY_free(clave);
    }
};

TEST(HttpTest, AnHttpsServerWithAnUntrustedCertificateIsRefused) {
    // Declared before the server so that it is destroyed after it.
    Autofirmado a;
    test::ServidorLocal srv(
        [](httplib::Server& s) {
            s.Get("/ok", [](const httplib::Request&, httplib::Response& r) {
                r.set_content("secreto", "text/plain");
            });
        },
        std::make_unique<httplib::SSLServer>(a.cert, a.clave));
    const auto r = pedir(srv.url("/ok", "https"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
}

}  // namespace
