#pragma once
// RAND_bytes for the web build: the browser's (or node's) cryptographic generator, through getentropy.
#include <unistd.h>

#include <cstddef>

inline int RAND_bytes(unsigned char* out, int n) {
    for (int done = 0; done < n;) {
        const int chunk = n - done > 256 ? 256 : n - done;  // getentropy's limit
        if (getentropy(out + done, static_cast<std::size_t>(chunk)) != 0) return 0;
        done += chunk;
    }
    return 1;
}
