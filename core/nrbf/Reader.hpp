#pragma once

#include <cstdint>
#include <span>

#include "core/nrbf/Document.hpp"
#include "core/nrbf/Result.hpp"

namespace zibu::nrbf {

// Deepest nesting of objects written inside other objects that the reader follows.
inline constexpr int kMaxNestingDepth = 64;

// Decodes a whole stream, from its serialization header to its message end record; bytes after the message
// end are ignored, as .NET ignores them (an old, longer save overwritten in place leaves such a tail).
// The input is untrusted: on anything malformed the result holds an English message with the byte offset.
// Time and memory grow linearly with the input size. Throws nothing but std::bad_alloc.
Result<Document> readStream(std::span<const std::uint8_t> bytes);

}  // namespace zibu::nrbf
