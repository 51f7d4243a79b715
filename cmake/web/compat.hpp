#pragma once
// Forced into every file of the web build: what libc++ 13 lacks and the game uses.
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace std {
// Floating-point from_chars through strtod in the C locale (the only locale a wasm build has),
// with from_chars' own rules: no leading space or plus sign, no hexadecimal without being asked.
namespace zibu_compat {
template <class T>
from_chars_result parseFloat(const char* first, const char* last, T& value) {
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
        return {first, errc::invalid_argument};
    const char* digits = *first == '-' ? first + 1 : first;
    if (last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        return {digits + 1, errc()};  // from_chars reads the "0" and stops, as libstdc++ does
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double v = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    if constexpr (sizeof(T) < sizeof(double)) {
        const float f = static_cast<float>(v);
        if ((f == HUGE_VALF || f == -HUGE_VALF) && v == v && v != HUGE_VAL && v != -HUGE_VAL)
            return {stop, errc::result_out_of_range};
        value = f;
    } else {
        value = static_cast<T>(v);
    }
    return {stop, errc()};
}
}  // namespace zibu_compat
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return zibu_compat::parseFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return zibu_compat::parseFloat(first, last, value);
}
}  // namespace std
#endif
