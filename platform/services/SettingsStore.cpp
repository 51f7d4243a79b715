#include "platform/services/SettingsStore.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/services/Files.hpp"
#include "platform/services/Log.hpp"

namespace zibu::rt {

namespace {
constexpr std::size_t kMaxSettingsBytes = 1 << 20;
}

SettingsStore::SettingsStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
    load();
}

void SettingsStore::load() {
    values_.clear();
    dirty_ = false;
    auto read = readFileLimited(file_, kMaxSettingsBytes);
    if (read.missing) return;
    const std::string where = "Ajustes: " + file_.filename().string();
    if (!read.error.empty()) {
        log_.warning(where + " no se pudo leer (" + read.error + "); se usan valores por defecto");
        return;
    }
    auto doc = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log_.warning(where + " no es JSON valido; se usan valores por defecto");
        return;
    }
    // Each entry is {"int": n} / {"float": x} / {"string": s}; anything else is skipped with a line.
    for (auto& [key, entry] : doc.items()) {
        bool ok = false;
        if (entry.is_object() && entry.size() == 1) {
            if (auto it = entry.find("int"); it != entry.end() && it->is_number_integer()) {
                const auto v = it->get<std::int64_t>();
                if (v >= INT32_MIN && v <= INT32_MAX) {
                    values_[key] = static_cast<std::int32_t>(v);
                    ok = true;
                }
            } else if (auto itf = entry.find("float"); itf != entry.end() && itf->is_number()) {
                const auto v = itf->get<double>();
                if (std::isfinite(v)) {
                    values_[key] = static_cast<float>(v);
                    ok = true;
                }
            } else if (auto its = entry.find("string"); its != entry.end() && its->is_string()) {
                values_[key] = its->get<std::string>();
                ok = true;
            }
        }
        if (!ok) log_.warning(where + ": clave '" + key + "' con valor no valido, ignorada");
    }
}

void SettingsStore::flush() {
    if (!dirty_) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, v] : values_) {
        if (auto* i = std::get_if<std::int32_t>(&v))
            doc[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v))
            doc[key] = {{"float", *f}};
        else
            doc[key] = {{"string", std::get<std::string>(v)}};
    }
    if (auto err = writeFileAtomic(file_, doc.dump(2) + "\n")) {
        log_.error("Ajustes: no se pudieron guardar (" + *err + ")");
        return;  // stays dirty: the next flush tries again
    }
    dirty_ = false;
}

std::int32_t SettingsStore::getInt(const std::string& key, std::int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    return def;
}

float SettingsStore::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return def;
}

std::string SettingsStore::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return def;
}

void SettingsStore::setInt(const std::string& key, std::int32_t v) {
    values_[key] = v;
    dirty_ = true;
}

void SettingsStore::setFloat(const std::string& key, float v) {
    if (!std::isfinite(v)) {
        log_.warning("Ajustes: valor no finito para '" + key + "', ignorado");
        return;
    }
    values_[key] = v;
    dirty_ = true;
}

void SettingsStore::setString(const std::string& key, const std::string& v) {
    values_[key] = v;
    dirty_ = true;
}

void SettingsStore::deleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

void SettingsStore::deleteAll() {
    values_.clear();
    dirty_ = true;
}

}  // namespace zibu::rt
