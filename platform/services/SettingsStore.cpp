/*
 * Keeps settings in a map in memory and mirrors them to one file. The constructor loads the file;
 * setters and deletes change only the map and mark it dirty, and flush() or flushNow() later hand
 * it to write(). The bytes of a damaged file wait in pendingBad_, and write() must get them into
 * the ".bad" file before it may replace the original. A failed write leaves the store dirty and
 * sets the time before which flush() does nothing.
 */
#include "platform/services/SettingsStore.hpp"

#include <chrono>
#include <cmath>

#include "platform/services/Files.hpp"
#include "platform/services/Log.hpp"

namespace zibu::rt {

namespace {
constexpr std::size_t kMaxSettingsBytes = 1 << 20;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, Log& log)
    : file_(std::move(file)), log_(log), now_(steadySeconds) {
    load();
}

// Drops unsaved changes, since the map is rebuilt from the file alone. A missing file leaves an
// empty, clean store without a warning.
void SettingsStore::load() {
    values_.clear();
    dirty_ = false;
    pendingBad_.reset();
    auto read = readFileLimited(file_, kMaxSettingsBytes);
    if (read.missing) return;
    const std::string name = file_.filename().string();
    const std::string where = "Ajustes: " + name;
    const auto bad = std::filesystem::path(file_.string() + ".bad");
    if (!read.error.empty()) {
        // Nothing of it can be read, so it moves aside whole: a rename, never a copy of a huge file.
        std::error_code ec;
        std::filesystem::rename(file_, bad, ec);
        log_.warning(
            where + " no se pudo leer (" + read.error + "); se usan valores por defecto" +
            (ec ? " (no se pudo apartar: " + ec.message() + ")" : " (apartado como " + name + ".bad)"));
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    SettingsText parsed = parseSettings(text);
    values_ = std::move(parsed.values);
    if (!parsed.json) {
        if (values_.empty())
            log_.warning(where + " no es JSON valido; se usan valores por defecto");
        else
            log_.warning(where + " no es JSON valido; se recuperan " + std::to_string(values_.size()) +
                         " claves legibles");
    }
    for (const auto& key : parsed.badKeys)
        log_.warning(where + ": clave '" + key + "' con valor no valido, ignorada");
    if (!parsed.damaged()) return;
    // The damaged file stays in place until its copy is safe; the next write replaces it.
    auto previous = readFileLimited(bad, kMaxSettingsBytes);
    // A damaged file stays in place until some setting changes, so a later start can meet the same
    // bytes again; a matching copy spares writing them twice.
    if (previous.error.empty() && previous.bytes == read.bytes) {
        log_.info(where + " ya estaba apartado como " + name + ".bad");
        return;
    }
    pendingBad_ = std::move(read.bytes);
    if (auto err = setAside())
        log_.error("Ajustes: no se pudo apartar " + name + " como " + name + ".bad (" + *err +
                   "); no se sobrescribe hasta lograrlo");
    else
        log_.warning(where + " apartado como " + name + ".bad");
}

// Returns nothing when no copy is pending or the copy succeeded. On failure pendingBad_ keeps the
// bytes, so the next write() tries again.
std::optional<std::string> SettingsStore::setAside() {
    if (!pendingBad_) return std::nullopt;
    if (auto err = writeFileAtomic(std::filesystem::path(file_.string() + ".bad"), *pendingBad_)) return err;
    pendingBad_.reset();
    return std::nullopt;
}

bool SettingsStore::write() {
    std::optional<std::string> err;
    if (auto e = setAside()) err = "no se pudo apartar la copia danada: " + *e;
    // Skipped when the copy failed, because replacing the file now would destroy the damaged
    // original before its bytes are kept.
    if (!err) err = writeFileAtomic(file_, writeSettings(values_));
    if (err) {
        // One line per streak of failures, with its cause; the retries wait longer and longer.
        if (failures_ == 0)
            log_.error("Ajustes: no se pudieron guardar (" + *err +
                       "); se reintentara con pausas crecientes");
        ++failures_;
        // The waits run 1, 2, 4, 8, 16, 32 and then 60 seconds, as the seventh would be 64.
        // Capping the exponent at 16 keeps the power small however long the streak.
        const double delay =
            std::min(kMaxRetrySeconds, kFirstRetrySeconds * std::pow(2.0, std::min(failures_ - 1, 16)));
        retryAt_ = now_() + delay;
        return false;  // stays dirty: a later flush tries again
    }
    if (failures_ > 0)
        log_.info("Ajustes: guardados de nuevo tras " + std::to_string(failures_) + " intentos fallidos");
    failures_ = 0;
    dirty_ = false;
    return true;
}

void SettingsStore::flush() {
    if (!dirty_) return;
    // Calls return here until the delay has passed, so a failing disk is not tried again every
    // frame.
    if (failures_ > 0 && now_() < retryAt_) return;
    write();
}

void SettingsStore::flushNow() {
    if (dirty_) write();
}

// A key stored under another type also gives def: nothing is converted, so a stored float 3.0 does
// not read as 3.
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
    // JSON has no NaN or infinity, so such a value could not be read back; the old one stays.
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
    // Erasing an absent key changes nothing, so it causes no write.
    if (values_.erase(key)) dirty_ = true;
}

void SettingsStore::deleteAll() {
    values_.clear();
    dirty_ = true;
}

}  // namespace zibu::rt
