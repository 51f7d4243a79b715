#include "platform/services/SettingsText.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace zibu::rt {

namespace {

using nlohmann::json;

std::optional<SettingValue> entryValue(const json& entry) {
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    if (auto it = entry.find("int"); it != entry.end()) {
        if (!it->is_number_integer()) return std::nullopt;
        // Unsigned and signed 64-bit both fit the range check through their own type.
        if (it->is_number_unsigned()) {
            const auto v = it->get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
            return static_cast<std::int32_t>(v);
        }
        const auto v = it->get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    if (auto it = entry.find("float"); it != entry.end()) {
        if (!it->is_number()) return std::nullopt;
        const auto v = it->get<double>();
        // A double beyond float's range would be undefined to convert.
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
            return std::nullopt;
        return static_cast<float>(v);
    }
    if (auto it = entry.find("string"); it != entry.end()) {
        if (!it->is_string()) return std::nullopt;
        return it->get<std::string>();
    }
    return std::nullopt;
}

constexpr std::size_t kMaxEntryBytes = 64 * 1024;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The end of the JSON string that opens at text[at] (one past its closing quote), or npos.
std::size_t stringEnd(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        } else if (text[i] == '\n') {
            return std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

// The end of the object that opens at text[at] (one past its closing brace), or npos. Each step
// spends budget, so that a file of unclosed braces cannot make salvage quadratic.
std::size_t objectEnd(std::string_view text, std::size_t at, std::size_t& budget) {
    int depth = 0;
    const std::size_t end = std::min(text.size(), at + kMaxEntryBytes);
    for (std::size_t i = at; i < end; ++i) {
        if (budget == 0) return std::string_view::npos;
        --budget;
        if (text[i] == '"') {
            const std::size_t e = stringEnd(text, i);
            if (e == std::string_view::npos) return e;
            budget -= std::min(budget, e - i - 1);
            i = e - 1;
        } else if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// Reads, one by one, the pieces that look like `"key": {...}` where a key may stand (after '{' or
// ','), so that damage anywhere costs only the entries it touches.
void salvage(std::string_view text, SettingsText& out) {
    std::size_t budget = 32 * text.size() + 1024;
    std::size_t i = 0;
    while ((i = text.find('"', i)) != std::string_view::npos && budget > 0) {
        const std::size_t at = i++;
        std::size_t before = at;
        while (before > 0 && isSpace(text[before - 1])) --before;
        if (before == 0 || (text[before - 1] != '{' && text[before - 1] != ',')) continue;
        const std::size_t keyEnd = stringEnd(text, at);
        if (keyEnd == std::string_view::npos) continue;
        std::size_t p = keyEnd;
        while (p < text.size() && isSpace(text[p])) ++p;
        if (p >= text.size() || text[p] != ':') continue;
        ++p;
        while (p < text.size() && isSpace(text[p])) ++p;
        if (p >= text.size() || text[p] != '{') continue;
        const std::size_t valueEnd = objectEnd(text, p, budget);
        if (valueEnd == std::string_view::npos) continue;
        const auto key = json::parse(text.begin() + at, text.begin() + keyEnd, nullptr, false);
        const auto entry = json::parse(text.begin() + p, text.begin() + valueEnd, nullptr, false);
        if (key.is_discarded() || !key.is_string() || entry.is_discarded()) continue;
        if (auto v = entryValue(entry)) {
            out.values[key.get<std::string>()] = std::move(*v);
            i = valueEnd;
        }
    }
}

}  // namespace

SettingsText parseSettings(std::string_view text) {
    SettingsText out;
    const auto doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        out.json = false;
        if (!doc.is_discarded()) return out;  // valid JSON of another shape holds no entries
        salvage(text, out);
        return out;
    }
    for (const auto& [key, entry] : doc.items()) {
        if (auto v = entryValue(entry))
            out.values[key] = std::move(*v);
        else
            out.badKeys.push_back(key);
    }
    return out;
}

std::string writeSettings(const std::map<std::string, SettingValue>& values) {
    json doc = json::object();
    for (const auto& [key, v] : values) {
        if (auto* i = std::get_if<std::int32_t>(&v))
            doc[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v))
            doc[key] = {{"float", *f}};
        else
            doc[key] = {{"string", std::get<std::string>(v)}};
    }
    // Replacement characters for invalid UTF-8, so a stored string never makes the write throw.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace zibu::rt
