/*
 * Writes through the log class into temporary folders and reads the results back from disk,
 * covering the line format and appending, rotation by size, and a folder that cannot be made.
 */
#include "app/ArchivoLog.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "tests/support/TempDir.hpp"

using namespace zibu;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty list, so the size check fails instead of the read.
std::vector<std::string> lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(LogFile, LinesAreAppendedWithTimeAndLevel) {
    test::TempDir dir;
    {
        // The inner scope destroys this log first, so the next one opens a file that already has a
        // line and must add to it.
        app::ArchivoLog log(dir.path() / "zibu", false);
        ASSERT_TRUE(log.abierto()) << log.error();
        log.escribir(rt::LogLevel::Info, "uno");
    }
    app::ArchivoLog again(dir.path() / "zibu", false);
    again.escribir(rt::LogLevel::Warning, "dos");
    again.escribir(rt::LogLevel::Error, "tres");
    const auto l = lines(dir.path() / "zibu/zibu.log");
    // Fatal, because l[1] is read below.
    ASSERT_EQ(l.size(), 3u);
    const std::regex form(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[(info|warn|error)\] (uno|dos|tres))");
    for (const auto& x : l) EXPECT_TRUE(std::regex_match(x, form)) << x;
    EXPECT_NE(l[1].find("[warn] dos"), std::string::npos);
}

TEST(LogFile, IsRotatedPastItsSizeKeepingOneOldFile) {
    test::TempDir dir;
    const std::string line(1000, 'x');
    app::ArchivoLog log(dir.path(), false);
    // With a limit of 1,000,000 this would be 3000 lines. Each also carries a time and level, so
    // the total passes three limits and forces more than one rotation.
    const auto n = app::ArchivoLog::kTamanoMaximo / 1000 * 3;  // three files' worth
    for (std::uintmax_t i = 0; i < n; ++i) log.escribir(rt::LogLevel::Info, line);
    EXPECT_LE(fs::file_size(dir.path() / "zibu.log"), app::ArchivoLog::kTamanoMaximo);
    EXPECT_LE(fs::file_size(dir.path() / "zibu.log.1"), app::ArchivoLog::kTamanoMaximo);
    // More than half full shows that rotation waits for the limit.
    EXPECT_GT(fs::file_size(dir.path() / "zibu.log.1"), app::ArchivoLog::kTamanoMaximo / 2);
    EXPECT_FALSE(fs::exists(dir.path() / "zibu.log.2"));
}

TEST(LogFile, AFolderThatCannotBeMadeIsReportedNotFatal) {
    test::TempDir dir;
    // A plain file where a parent folder is needed makes creating the folder fail.
    std::ofstream(dir.path() / "fichero") << "x";
    app::ArchivoLog log(dir.path() / "fichero" / "zibu", false);
    EXPECT_FALSE(log.abierto());
    EXPECT_NE(log.error().find("cannot make"), std::string::npos);
    log.escribir(rt::LogLevel::Info, "nothing breaks");
}

}  // namespace
