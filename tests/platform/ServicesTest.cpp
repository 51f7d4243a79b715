#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/services/Files.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Random.hpp"
#include "platform/services/SettingsStore.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;

namespace {

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SettingsStoreTest, TypedValuesDefaultsPersistenceAndDeleteAll) {
    test::TempDir dir;
    rt::Log log(false);
    const auto file = dir.path() / "settings.json";
    {
        rt::SettingsStore s(file, log);
        EXPECT_EQ(s.getInt("HighscoreMapa1"), 0);
        EXPECT_FLOAT_EQ(s.getFloat("volumenMusica", 0.5f), 0.5f);
        s.setInt("HighscoreMapa1", 42);
        s.setFloat("volumenMusica", 0.25f);
        s.setString("nombre", "Zibú");
        EXPECT_EQ(s.getFloat("HighscoreMapa1", -1.0f), -1.0f);  // a key of another type reads as missing
        s.flush();
    }
    rt::SettingsStore again(file, log);
    EXPECT_EQ(again.getInt("HighscoreMapa1"), 42);
    EXPECT_FLOAT_EQ(again.getFloat("volumenMusica"), 0.25f);
    EXPECT_EQ(again.getString("nombre"), "Zibú");
    again.deleteAll();
    again.flush();
    EXPECT_FALSE(rt::SettingsStore(file, log).hasKey("HighscoreMapa1"));
}

TEST(SettingsStoreTest, ADamagedFileIsLoggedAndGivesDefaults) {
    test::TempDir dir;
    rt::Log log(false);
    const auto file = dir.path() / "settings.json";
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"{not json", "Ajustes: settings.json no es JSON valido; se usan valores por defecto"},
        {"[1,2]", "Ajustes: settings.json no es JSON valido; se usan valores por defecto"},
        {R"({"a": {"int": 1e40}, "b": {"int": 7}})",
         "Ajustes: settings.json: clave 'a' con valor no valido, ignorada"},
        {R"({"a": 3, "b": {"int": 7}})", "Ajustes: settings.json: clave 'a' con valor no valido, ignorada"},
    };
    for (const auto& c : cases) {
        log.clear();
        ASSERT_FALSE(rt::writeFileAtomic(file, std::string_view(c.text)));
        rt::SettingsStore s(file, log);
        EXPECT_TRUE(log.contains(c.line)) << c.text;
        EXPECT_FALSE(s.hasKey("a")) << c.text;
    }
    rt::SettingsStore s(file, log);
    EXPECT_EQ(s.getInt("b"), 7);  // the good keys of a partly bad file are kept
}

TEST(FilesTest, AtomicWriteReplacesWholeAndAFailedWriteKeepsTheOldFile) {
    test::TempDir dir;
    const auto file = dir.path() / "player.zibu";
    ASSERT_FALSE(rt::writeFileAtomic(file, std::string_view("old")));
    ASSERT_FALSE(rt::writeFileAtomic(file, std::string_view("new contents")));
    EXPECT_EQ(slurp(file), "new contents");
    // A folder that cannot be written: the write fails with a reason, the file stays as it was.
    if (::geteuid() != 0) {
        ::chmod(dir.path().c_str(), 0500);
        auto err = rt::writeFileAtomic(file, std::string_view("lost"));
        ::chmod(dir.path().c_str(), 0700);
        ASSERT_TRUE(err.has_value());
        EXPECT_EQ(slurp(file), "new contents");
    }
    // A target that is a folder cannot be renamed over: same outcome, even as root.
    std::filesystem::create_directory(dir.path() / "blocked");
    std::filesystem::create_directory(dir.path() / "blocked" / "inner");
    EXPECT_TRUE(rt::writeFileAtomic(dir.path() / "blocked", std::string_view("x")).has_value());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "blocked"));
    // No temporaries are left behind.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        entries += e.path().filename().string()[0] == '.';
    EXPECT_EQ(entries, 0);
}

TEST(FilesTest, LimitedReadRejectsMissingAndOversizedFiles) {
    test::TempDir dir;
    EXPECT_TRUE(rt::readFileLimited(dir.path() / "none", 10).missing);
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "big", std::string(11, 'x')));
    auto big = rt::readFileLimited(dir.path() / "big", 10);
    EXPECT_FALSE(big.missing);
    EXPECT_EQ(big.error, "file larger than 10 bytes");
    EXPECT_EQ(rt::readFileLimited(dir.path() / "big", 11).bytes.size(), 11u);
    EXPECT_EQ(rt::readFileLimited(dir.path(), 11).error, "not a regular file");
}

TEST(RandomTest, SeededAndInclusive) {
    rt::Random a(7), b(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 200; ++i) {
        const float x = a.range(0.0f, 1.0f);
        EXPECT_EQ(x, b.range(0.0f, 1.0f));
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, 1.0f);
        const int k = a.rangeInt(0, 2);
        b.rangeInt(0, 2);
        sawMin |= k == 0;
        sawMax |= k == 1;
        EXPECT_LT(k, 2);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(a.rangeInt(5, 5), 5);
    const auto p = a.insideUnitSphere();
    EXPECT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
}

TEST(LogTest, KeepsLinesInOrderUpToItsCap) {
    rt::Log log(false, 3);
    for (const char* l : {"a", "b", "c", "d"}) log.info(l);
    EXPECT_EQ(std::vector<std::string>(log.lines().begin(), log.lines().end()),
              (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(log.dropped(), 1u);
}

}  // namespace
