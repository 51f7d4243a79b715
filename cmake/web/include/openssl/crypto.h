#pragma once
// The few OpenSSL calls the sign-in uses, for the web build (a browser has no OpenSSL).
#include <cstddef>

inline int CRYPTO_memcmp(const void* a, const void* b, std::size_t n) {
    // Constant time: every byte is looked at whatever the first difference.
    const volatile unsigned char* x = static_cast<const volatile unsigned char*>(a);
    const volatile unsigned char* y = static_cast<const volatile unsigned char*>(b);
    unsigned char d = 0;
    for (std::size_t i = 0; i < n; ++i) d = static_cast<unsigned char>(d | (x[i] ^ y[i]));
    return d;
}

inline void OPENSSL_cleanse(void* p, std::size_t n) {
    volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) b[i] = 0;
}
