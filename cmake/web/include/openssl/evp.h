/*
 * Computes a SHA-256 digest in one call, holding the running hash in a local array of eight words.
 * EVP_Digest feeds each full 64-byte piece of the input to block, which folds it into those words,
 * then builds the padded tail and writes the words out as bytes. The descriptor from EVP_sha256
 * only has to be non-null: its content is not read, so any other descriptor would still give
 * SHA-256.
 */
#pragma once
// EVP_Digest with SHA-256 for the web build (the sign-in's PKCE challenge); nothing else of EVP.
#include <cstddef>
#include <cstdint>
#include <cstring>

#define EVP_MAX_MD_SIZE 64

struct evp_md_st {
    int sha256;
};
using EVP_MD = evp_md_st;
struct engine_st;
using ENGINE = engine_st;

inline const EVP_MD* EVP_sha256() {
    static const EVP_MD md{1};
    return &md;
}

namespace zibu_web_sha256 {
// n must stay within 1..31: at 0 the left shift would be by 32, which is undefined for a 32-bit
// value.
inline std::uint32_t rotr(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}
inline void block(std::uint32_t h[8], const unsigned char* p) {
    static const std::uint32_t k[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::uint32_t w[64];
    // Bytes are widened to unsigned before shifting, so a high byte of 0x80 or more never reaches
    // a sign bit.
    for (int i = 0; i < 16; ++i)
        w[i] = (std::uint32_t(p[4 * i]) << 24) | (std::uint32_t(p[4 * i + 1]) << 16) |
               (std::uint32_t(p[4 * i + 2]) << 8) | std::uint32_t(p[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t t1 =
            hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
        const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        hh = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Added to the old state, not assigned, so each block's result depends on all blocks before
    // it.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += hh;
}
}  // namespace zibu_web_sha256

inline int EVP_Digest(const void* data, std::size_t n, unsigned char* md, unsigned int* size,
                      const EVP_MD* type, ENGINE*) {
    if (!type || !md) return 0;
    std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) zibu_web_sha256::block(h, p + i);
    unsigned char last[128] = {};
    const std::size_t rest = n - i;
    // Skipped when nothing is left over, so empty input may come with a null data pointer.
    if (rest) std::memcpy(last, p + i, rest);
    last[rest] = 0x80;
    // The tail needs 9 more bytes, the 0x80 mark and the 8-byte bit length: a rest of 55 fills one
    // block exactly, 56 spills into a second.
    const std::size_t blocks = rest + 9 > 64 ? 2 : 1;
    const std::uint64_t bits = static_cast<std::uint64_t>(n) * 8;
    // Lowest byte goes last, so the length ends up big-endian at the very end of the final block.
    for (int b = 0; b < 8; ++b) last[blocks * 64 - 1 - b] = static_cast<unsigned char>(bits >> (8 * b));
    for (std::size_t b = 0; b < blocks; ++b) zibu_web_sha256::block(h, last + 64 * b);
    // md must have room for 32 bytes; nothing here checks it.
    for (int j = 0; j < 8; ++j)
        for (int b = 0; b < 4; ++b) md[4 * j + b] = static_cast<unsigned char>(h[j] >> (24 - 8 * b));
    if (size) *size = 32;
    return 1;
}
