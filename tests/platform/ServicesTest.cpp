/*
 * Tests the services below the game on real files in temporary folders: the settings store and its
 * text format, atomic writes and limited reads, the random generator and the log. The settings
 * tests write through one store and read back through a new one, so that values must have passed
 * through the file. Failures are provoked by putting folders where files should go, which works
 * under any user, and time is supplied by the test instead of waited for. The recovery steps share
 * files between blocks, so their order matters.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>

#include "platform/runtime/Engine.hpp"

#include "platform/services/Files.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Random.hpp"
#include "platform/services/SettingsStore.hpp"
#include "platform/services/SettingsText.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;

namespace {

// Reads in binary mode so that damaged contents can be compared byte for byte.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SettingsStoreTest, TypedValuesDefaultsPersistenceAndDeleteAll) {
    test::TempDir dir;
    rt::Log log(false);
    const auto file = dir.path() / "settings.json";
    {
        // The inner scope ends this store before the file is opened again.
        rt::SettingsStore s(file, log);
        EXPECT_EQ(s.getInt("HighscoreMapa1"), 0);
        EXPECT_FLOAT_EQ(s.getFloat("volumenMusica", 0.5f), 0.5f);
        s.setInt("HighscoreMapa1", 42);
        s.setFloat("volumenMusica", 0.25f);
        s.setString("nombre", "Zibú");
        // The key exists as an int; asking for a float gives the passed default instead of
        // converting 42.
        EXPECT_EQ(s.getFloat("HighscoreMapa1", -1.0f), -1.0f);  // a key of another type reads as missing
        s.flush();
    }
    rt::SettingsStore again(file, log);
    EXPECT_EQ(again.getInt("HighscoreMapa1"), 42);
    EXPECT_FLOAT_EQ(again.getFloat("volumenMusica"), 0.25f);
    EXPECT_EQ(again.getString("nombre"), "Zibú");
    again.deleteAll();
    again.flush();
    // A store opened anew shows that the deletion reached the file and not just the memory.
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
        // The write returns an error only on failure, so false here means that it worked.
        ASSERT_FALSE(rt::writeFileAtomic(file, std::string_view(c.text)));
        rt::SettingsStore s(file, log);
        EXPECT_TRUE(log.contains(c.line)) << c.text;
        EXPECT_FALSE(s.hasKey("a")) << c.text;
    }
    // Reads the file left by the last case, where only 'a' is bad.
    rt::SettingsStore s(file, log);
    EXPECT_EQ(s.getInt("b"), 7);  // the good keys of a partly bad file are kept
}

std::size_t linesStarting(const rt::Log& log, std::string_view prefix) {
    std::size_t n = 0;
    // rfind from position 0 can only match at the start of the line; the comparison adds 1 or 0.
    for (const auto& l : log.lines()) n += l.rfind(prefix, 0) == 0;
    return n;
}

TEST(SettingsStoreTest, AFailingWriteIsRetriedWithGrowingPausesAndLoggedOncePerStreak) {
    test::TempDir dir;
    rt::Log log(false);
    const auto file = dir.path() / "settings.json";
    rt::SettingsStore s(file, log);
    double now = 0.0;
    // The store reads its time from this variable, so the pauses pass without any real waiting.
    s.setClock([&] { return now; });
    // A folder in the file's place: every write fails, even as root.
    std::filesystem::create_directories(file / "in-the-way");
    s.setInt("HighscoreMapa1", 5);
    // Tries fall at about 0, 1, 3, 7, 15, 31 and 63 s, then each minute from 123 to 543 s: 7 + 8 =
    // 15. The next would come at 603 s, after the loop ends at 600.
    for (int frame = 0; frame < 10 * 60 * 60; ++frame) {  // ten minutes at 60 frames a second
        now = frame / 60.0;
        s.flush();
    }
    EXPECT_EQ(linesStarting(log, "Ajustes: no se pudieron guardar (rename failed: "), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
    // Pauses of 1, 2, 4 ... 32 s, then one a minute: 15 tries in ten minutes instead of 36,000.
    EXPECT_EQ(s.failedWrites(), 15);
    EXPECT_TRUE(s.dirty());

    std::filesystem::remove_all(file);
    s.flush();  // still inside the pause
    EXPECT_TRUE(s.dirty());
    // Adding the longest pause passes the next retry time wherever the loop stopped.
    now += rt::SettingsStore::kMaxRetrySeconds;
    s.flush();
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(log.contains("Ajustes: guardados de nuevo tras 15 intentos fallidos"));
    EXPECT_EQ(rt::SettingsStore(file, log).getInt("HighscoreMapa1"), 5);

    // A new streak gets its own line; the last chance at shutdown ignores the pause.
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "in-the-way");
    s.setInt("HighscoreMapa1", 6);
    s.flush();
    s.flushNow();
    // The count began again after the successful write: one failure from flush and one from
    // flushNow, which came at the same time and so inside the pause.
    EXPECT_EQ(s.failedWrites(), 2);
    // One line for each of the two streaks; the log was not cleared in between.
    EXPECT_EQ(linesStarting(log, "Ajustes: no se pudieron guardar ("), 2u);
}

TEST(SettingsStoreTest, OneBadByteKeepsEveryReadableKeyAndTheFileIsKeptAside) {
    test::TempDir dir;
    rt::Log log(false);
    const auto file = dir.path() / "settings.json";
    const auto bad = dir.path() / "settings.json.bad";
    {
        rt::SettingsStore s(file, log);
        s.setFloat("volumenMusica", 0.25f);
        s.setFloat("volumenSFX", 0.5f);
        s.setInt("HighscoreMapa1", 42);
        s.setInt("HighscoreMapa2", 7);
        s.setString("nombre", "Zibu");
        s.flush();
    }
    // The intact text is the base for each kind of damage, so each case differs from it in one
    // place.
    const std::string good = slurp(file);
    struct Case {
        std::string damaged;
        const char* lost;  // the one key the damage reaches
        std::size_t kept;
    } cases[] = {
        {[&] {
             auto t = good;
             // The value of the first highscore becomes "x2", which is no number; the four entries
             // around it can still be read.
             t[t.find("42")] = 'x';
             return t;
         }(),
         "HighscoreMapa1", 4},
        {[&] {
             auto t = good;
             // Overwrites the opening quote of the key with a control byte, so the name itself is
             // no longer readable.
             t[t.find("volumenSFX") - 1] = '\x01';
             return t;
         }(),
         "volumenSFX", 4},
        {[&] {
             auto t = good;
             // Adds a second closing quote to the first key in the file. Reading has to find its
             // way back by the next entry, or the other keys would be lost too.
             t.insert(t.find(": {"), "\"");
             return t;
         }(),
         "HighscoreMapa1", 4},
        {good.substr(0, good.find("\"volumenSFX\"") - 2), "volumenSFX", 4},  // cut short
    };
    for (const auto& c : cases) {
        log.clear();
        // Without this a copy from the case before could pass for the new one.
        std::filesystem::remove(bad);
        ASSERT_FALSE(rt::writeFileAtomic(file, c.damaged));
        rt::SettingsStore s(file, log);
        EXPECT_TRUE(log.contains("Ajustes: settings.json no es JSON valido; se recuperan " +
                                 std::to_string(c.kept) + " claves legibles"))
            << c.damaged;
        EXPECT_TRUE(log.contains("Ajustes: settings.json apartado como settings.json.bad"));
        EXPECT_EQ(s.values().size(), c.kept) << c.damaged;
        EXPECT_FALSE(s.hasKey(c.lost)) << c.damaged;
        EXPECT_EQ(slurp(bad), c.damaged);
        EXPECT_EQ(slurp(file), c.damaged);  // in place until the next write replaces it
        s.setFloat("volumenUI", 0.5f);
        s.flush();
        // The recovered keys and the new one are written together: 4 + 1 = 5.
        EXPECT_EQ(rt::SettingsStore(file, log).values().size(), c.kept + 1);
    }
    EXPECT_EQ(rt::SettingsStore(file, log).getString("nombre"), "Zibu");

    // No copy aside, no overwrite: the damaged file stays as it is while the copy cannot be made.
    const std::string damaged = "{\"a\": {\"int\": 1}, \"b\": {\"int\": 2}, \x02";
    ASSERT_FALSE(rt::writeFileAtomic(file, damaged));
    std::filesystem::remove(bad);
    // A folder with contents under the copy's name keeps the copy from being made.
    std::filesystem::create_directories(bad / "in-the-way");
    {
        rt::SettingsStore s(file, log);
        EXPECT_EQ(s.getInt("b"), 2);
        s.setInt("c", 3);
        s.flushNow();
        // The value stays pending in memory, so the same store can save it once the way is clear.
        EXPECT_TRUE(s.dirty());
        EXPECT_EQ(slurp(file), damaged);
        std::filesystem::remove_all(bad);
        s.flushNow();
        EXPECT_FALSE(s.dirty());
    }
    EXPECT_EQ(slurp(bad), damaged);
    EXPECT_EQ(rt::SettingsStore(file, log).getInt("c"), 3);
}

TEST(SettingsStoreTest, AnOversizedFileIsMovedAsideNotCopied) {
    test::TempDir dir;
    rt::Log log(false);
    const auto file = dir.path() / "settings.json";
    { std::ofstream(file) << "{"; }
    // Stretches the one-byte file to 104,857,600 bytes without writing them out.
    std::filesystem::resize_file(file, 100u << 20);
    rt::SettingsStore s(file, log);
    EXPECT_TRUE(s.values().empty());
    // Gone from its place as soon as the store is built, whereas a damaged file of normal size
    // stays there until the next write.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "settings.json.bad"), 100u << 20);
}

TEST(SettingsTextTest, WhatIsWrittenReadsBackAndOddValuesAreRefused) {
    // The smallest int and a text with a quote and a backslash are the values most easily spoilt
    // by number conversion or escaping.
    const std::map<std::string, rt::SettingValue> values{
        {"f", 3.0f}, {"i", INT32_MIN}, {"s", std::string("a\"b\\")}, {"", 1}};
    const auto back = rt::parseSettings(rt::writeSettings(values));
    EXPECT_FALSE(back.damaged());
    EXPECT_EQ(back.values, values);
    // Invalid UTF-8 in a stored string must not make the write throw.
    EXPECT_NO_THROW(rt::writeSettings({{"s", std::string("\xff")}}));
    // The first number is too large for a float, the second is beyond a 32-bit int, and the third
    // entry names two types, so none has one clear value. Each is reported by key.
    const auto odd = rt::parseSettings(
        R"({"big": {"float": 1e300}, "u": {"int": 18446744073709551615}, "two": {"int": 1, "float": 2}})");
    EXPECT_TRUE(odd.values.empty());
    EXPECT_EQ(odd.badKeys.size(), 3u);
}

TEST(FilesTest, LeftoverTemporariesAreRemovedAtStartButNotLiveOnesOrOtherFiles) {
    test::TempDir dir;
    const auto in = [&](const char* n) { return dir.path() / n; };
    // Only a leading dot, a name, ".tmp" and a suffix together mark a leftover. ".player.zibu.tmp"
    // lacks the suffix, ".tmp5" the name and "notes.tmp1" the dot, so all three stay.
    for (const char* n : {".player.zibu.tmp123", ".settings.json.tmp9", ".tienda.zibu.tmp000001",
                          "player.zibu", ".player.zibu.tmp", "notes.tmp1", ".tmp5", ".live.tmp7"})
        ASSERT_FALSE(rt::writeFileAtomic(in(n), std::string_view("x")));
    const int live = ::open(in(".live.tmp7").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    // A flock lock belongs to the opened descriptor, so the engine's own attempt on the file is
    // refused even though it runs in the same process.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);  // as a write in progress holds it
    rt::Log log(false);
    rt::EngineConfig cfg;
    cfg.dataFolder = dir.path();
    { rt::Engine engine(cfg, log); }
    ::close(live);
    EXPECT_TRUE(log.contains("Archivos: 3 temporales de guardados interrumpidos borrados"));
    std::vector<std::string> left;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        left.push_back(e.path().filename().string());
    // A folder is listed in no fixed order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".live.tmp7", ".player.zibu.tmp", ".tmp5", "notes.tmp1",
                                              "player.zibu"}));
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
        // Root ignores the permission bits, hence the check around this part. The rights are
        // restored before the assertion, which may leave the test early, so that the folder can
        // still be cleaned up.
        auto err = rt::writeFileAtomic(file, std::string_view("lost"));
        ::chmod(dir.path().c_str(), 0700);
        ASSERT_TRUE(err.has_value());
        EXPECT_EQ(slurp(file), "new contents");
    }
    // A target that is a folder cannot be renamed over: same outcome, even as root.
    std::filesystem::create_directory(dir.path() / "blocked");
    // The inner folder makes the target non-empty, so it cannot be replaced as an empty one might
    // be.
    std::filesystem::create_directory(dir.path() / "blocked" / "inner");
    EXPECT_TRUE(rt::writeFileAtomic(dir.path() / "blocked", std::string_view("x")).has_value());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "blocked"));
    // No temporaries are left behind.
    int entries = 0;
    // Temporaries carry a leading dot, and nothing else in this folder does.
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
    // The limit itself is allowed: 11 bytes fail against 10 and pass against 11.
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
        // The second generator must make the same draws to stay in step; without this call the
        // floats would differ from the next round on.
        b.rangeInt(0, 2);
        sawMin |= k == 0;
        sawMax |= k == 1;
        // The upper bound of rangeInt is left out: (0, 2) gives 0 or 1.
        EXPECT_LT(k, 2);
    }
    EXPECT_TRUE(sawMin && sawMax);
    // An empty range gives its lower bound back.
    EXPECT_EQ(a.rangeInt(5, 5), 5);
    const auto p = a.insideUnitSphere();
    EXPECT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
}

// A seed is the same game on every build, whatever its standard library (the web build's is not the
// desktop's): these are the draws of seed 7.
TEST(RandomTest, SeedSevenDrawsTheSameEverywhere) {
    rt::Random r(7);
    EXPECT_EQ(r.range(-2.0f, 5.0f), 3.28069711f);
    EXPECT_EQ(r.range(-2.0f, 5.0f), 4.6451087f);
    EXPECT_EQ(r.range(-2.0f, 5.0f), -1.17810035f);
    // All draws here come from one sequence, so adding, removing or reordering a call changes
    // every value after it.
    for (int k : {262, -1, -31, 241}) EXPECT_EQ(r.rangeInt(-50, 300), k);
    const glm::vec3 p = r.insideUnitSphere();
    EXPECT_EQ(p, glm::vec3(0.511490107f, 0.192377567f, -0.205109119f));
    // The span of this range is 4294967295, more than a 32-bit int holds, so a signed subtraction
    // would overflow.
    EXPECT_EQ(r.rangeInt(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()),
              -822362901);
}

TEST(LogTest, KeepsLinesInOrderUpToItsCap) {
    rt::Log log(false, 3);
    for (const char* l : {"a", "b", "c", "d"}) log.info(l);
    // With a cap of 3 the fourth line pushes out the oldest, "a", which is then counted as
    // dropped.
    EXPECT_EQ(std::vector<std::string>(log.lines().begin(), log.lines().end()),
              (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(log.dropped(), 1u);
}

}  // namespace
