/*
 * Installs the built game into a temporary prefix and checks what a user would get: that it runs
 * from any folder, brings its desktop files, writes a useful log and explains failed starts. The
 * install runs once before the first test and its folder is removed after the last, while each
 * test has a fresh folder that serves as working directory, home and data directory. Commands go
 * through a shell helper that returns exit code and output together, so a failed check can print
 * what the command said.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

struct Salida {
    // Stays -1 when the command could not be started or did not exit normally.
    int codigo = -1;
    std::string texto;  // stdout and stderr
};

// Runs a shell command to its end. The appended redirect belongs to the last command of the line,
// which in "cd ... && env ..." is the game.
Salida correr(const std::string& orden) {
    Salida s;
    FILE* p = popen((orden + " 2>&1").c_str(), "r");
    if (!p) return s;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) s.texto += buf.data();
    // Waits for the command and gives its status, so it comes after the output has been read to
    // the end.
    const int st = pclose(p);
    s.codigo = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return s;
}

// Quotes a path for the shell, so that spaces and dollar signs in it are taken literally.
std::string citado(const fs::path& p) {
    return "'" + p.string() + "'";
}

// One install for the whole suite, into a prefix of its own; the build tree is never used after it.
class InstallTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Owned by the suite and shared by its tests; a static pointer lets the folder be deleted
        // in TearDownTestSuite().
        prefijo_ = new zibu::test::TempDir();
        const Salida s =
            correr("cmake --install " + citado(ZIBU_BUILD_DIR) + " --prefix " + citado(prefijo_->path()));
        ASSERT_EQ(s.codigo, 0) << s.texto;
    }
    static void TearDownTestSuite() {
        delete prefijo_;
        prefijo_ = nullptr;
    }
    static fs::path prefijo() { return prefijo_->path(); }
    static fs::path binario() { return prefijo() / "bin" / "zibu"; }
    // The installed game, run from an unrelated folder with a clean environment.
    Salida zibu(const std::string& args,
                const std::string& entorno = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy") {
        // Dropping ZIBU_CONTENT_DIR makes the game find its installed content by itself. A
        // caller's entorno replaces the default one entirely, so a test that still wants the
        // offscreen drivers has to repeat them.
        return correr("cd " + citado(lejos.path()) +
                      " && env -u ZIBU_CONTENT_DIR HOME=" + citado(lejos.path()) + " " + entorno + " " +
                      citado(binario()) + " --data-dir " + citado(lejos.path() / "datos") + " " + args);
    }
    zibu::test::TempDir lejos;
    static inline zibu::test::TempDir* prefijo_ = nullptr;
};

TEST_F(InstallTest, TheInstalledGameRunsFromAnywhereHeadlessAndOffscreen) {
    Salida s = zibu("--headless --scene Principal --seconds 5 --dump " + citado(lejos.path() / "d.json"));
    ASSERT_EQ(s.codigo, 0) << s.texto;
    std::ifstream dump(lejos.path() / "d.json");
    std::string todo((std::istreambuf_iterator<char>(dump)), {});
    // A plain text search, so it relies on the dump putting one space after the colon.
    EXPECT_NE(todo.find("\"scene\": \"Principal\""), std::string::npos);

    const fs::path png = lejos.path() / "foto.png";
    s = zibu("--scene Principal --frames 20 --size 320x240 --screenshot " + citado(png));
    ASSERT_EQ(s.codigo, 0) << s.texto;
    // Rules out an empty or stub image; a missing file makes file_size() throw, which also fails
    // the test.
    EXPECT_GT(fs::file_size(png), 1000u);
}

TEST_F(InstallTest, InstallsTheDesktopEntryIconsAndMetadataAndNoBuildPath) {
    const fs::path share = prefijo() / "share";
    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"})
        EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor" / size / "apps" / ZIBU_APP_ID ".png"))
            << size;
    EXPECT_TRUE(fs::is_regular_file(share / "zibu/content/catalogo.json"));

    const Salida entrada =
        correr("desktop-file-validate " + citado(share / "applications" / ZIBU_APP_ID ".desktop"));
    EXPECT_EQ(entrada.codigo, 0) << entrada.texto;
    // The validator may print a warning and still exit with 0, so silence is required as well.
    EXPECT_EQ(entrada.texto, "");
    const Salida meta =
        correr("appstreamcli validate --no-net " + citado(share / "metainfo" / ZIBU_APP_ID ".metainfo.xml"));
    EXPECT_EQ(meta.codigo, 0) << meta.texto;

    for (const char* arbol : {ZIBU_BUILD_DIR, ZIBU_SOURCE_DIR}) {
        // With -F the path is matched literally, dots included. grep exits with 1 when it counts
        // no matches, so the printed count is compared and not the exit code.
        const Salida s = correr("strings " + citado(binario()) + " | grep -F -c " + citado(arbol));
        EXPECT_EQ(s.texto, "0\n") << arbol;
    }
}

TEST_F(InstallTest, TheLogFileStartsWithWhatABugReportNeedsAndEchoesWhenAsked) {
    const fs::path estado = lejos.path() / "estado";
    const Salida s = zibu(
        "--frames 3 --size 320x240",
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ZIBU_LOG_ECHO=1 XDG_STATE_HOME=" + citado(estado));
    ASSERT_EQ(s.codigo, 0) << s.texto;
    std::ifstream in(estado / "zibu/zibu.log");
    std::vector<std::string> lineas;
    for (std::string l; std::getline(in, l);) lineas.push_back(l);
    // In the order the log must have them: pattern i is matched against line i.
    const char* primeras[] = {
        R"(Zibu \d+\.\d+\.\d+)",
        R"(SDL 2\.\d+\.\d+, SDL_mixer 2\.\d+\.\d+)",
        R"(Window: 320x240, .* on .*)",
        R"(Locale: .+)",
        R"(Folders: data .*/datos, content .*/share/zibu/content, log .*/estado/zibu/zibu\.log, pictures .+)",
    };
    // Stops here if the log is too short, since the loop below indexes lineas by pattern.
    ASSERT_GE(lineas.size(), std::size(primeras));
    // Time in UTC with milliseconds, then the level. It is put in front of each pattern because
    // regex_match() has to cover the whole line.
    const std::string sello = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[info\] )";
    for (std::size_t i = 0; i < std::size(primeras); ++i)
        EXPECT_TRUE(std::regex_match(lineas[i], std::regex(sello + primeras[i]))) << lineas[i];
    // The same lines on stderr.
    for (const auto& l : lineas) EXPECT_NE(s.texto.find(l), std::string::npos) << l;
}

TEST_F(InstallTest, StartFailuresSayWhyAndExitWithOne) {
    // The text in dice is only the fixed part of the message, looked for anywhere in the output.
    // The window case leaves out --headless, so that a window is really asked for and the unknown
    // driver makes it fail.
    struct Caso {
        const char* que;
        std::string args, entorno, dice;
    } casos[] = {
        {"no content", "--headless --content-dir " + citado(lejos.path() / "nada"), "",
         "zibu: cannot start without the game's content: the content folder"},
        {"no window", "--frames 5", "SDL_VIDEODRIVER=nonexistent", "zibu: cannot open the game's window: "},
    };
    for (const auto& c : casos) {
        const Salida s = zibu(c.args, c.entorno);
        EXPECT_EQ(s.codigo, 1) << c.que << "\n" << s.texto;
        EXPECT_NE(s.texto.find(c.dice), std::string::npos) << c.que << "\n" << s.texto;
    }
}

}  // namespace
