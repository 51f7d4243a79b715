/*
 * Ties a uniquely named folder to an object's lifetime.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

namespace zibu::test {

// A fresh folder per test, removed afterwards.
class TempDir {
  public:
    TempDir() : TempDir(std::filesystem::temp_directory_path()) {}
    explicit TempDir(const std::filesystem::path& under) {
        // mkdtemp replaces the six X in place, so it needs a writable string, and `under` must
        // already exist.
        std::string tmpl = (under / "zibu-test-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Two copies would own, and delete, the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace zibu::test
