/*
 * Checks where the pictures, state and data folders are looked up from the XDG variables, the
 * user-dirs file and the home folder. The parser is tested on plain text with a table of cases,
 * the folder functions on the real process environment. That environment is shared by the whole
 * test program, so the fixture points HOME at a temporary folder and each change goes through its
 * set method, which lets TearDown undo it.
 */
#include "platform/services/XdgDirs.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/services/Files.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;
namespace fs = std::filesystem;

namespace {

// Sets the variables for one test and puts back what was there.
class XdgTest : public ::testing::Test {
  protected:
    void set(const char* name, const std::string& value) {
        // Only the first change to a name is saved: a test that sets XDG_CONFIG_HOME again must
        // not replace the value from before SetUp.
        if (!saved_.count(name)) {
            const char* was = std::getenv(name);
            // Copied into a string because setenv below may invalidate the pointer. nullopt marks
            // a variable that did not exist, which TearDown removes instead of setting.
            saved_[name] = was ? std::optional<std::string>(was) : std::nullopt;
        }
        setenv(name, value.c_str(), 1);
    }
    void TearDown() override {
        for (auto& [name, was] : saved_)
            if (was)
                setenv(name.c_str(), was->c_str(), 1);
            else
                unsetenv(name.c_str());
    }
    void SetUp() override {
        set("HOME", home.path().string());
        for (const char* v : {"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
            set(v, "");
    }
    test::TempDir home;
    std::map<std::string, std::optional<std::string>> saved_;
};

// Covers $HOME at the start of a value, blanks around the line, a backslash before a space and a
// CRLF ending. Values that are relative or unquoted give nothing, as do commented lines.
TEST(UserDirs, TheFileIsReadAsXdgUserDirReadsIt) {
    const fs::path home = "/home/ana";
    struct Case {
        const char* text;
        std::optional<fs::path> pictures;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Imágenes\"\n", fs::path("/home/ana/Imágenes")},
        {"# a comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/srv/fotos\"  \n",
         fs::path("/srv/fotos")},
        {"XDG_PICTURES_DIR=\"$HOME/My\\ Pics\"\r\n", fs::path("/home/ana/My Pics")},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n",
         fs::path("/home/ana/b")},                                // the last wins
        {"XDG_PICTURES_DIR=\"$HOME\"\n", fs::path("/home/ana")},  // the home folder itself
        {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},        // relative: not usable
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},      // unquoted
        {"#XDG_PICTURES_DIR=\"$HOME/x\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::userDirFromText(c.text, "PICTURES", home), c.pictures) << c.text;
}

TEST_F(XdgTest, PicturesComeFromTheVariableThenUserDirsThenPictures) {
    EXPECT_EQ(rt::picturesFolder(), home.path() / "Pictures");
    fs::create_directories(home.path() / ".config");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next lookup.
    std::ofstream(home.path() / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(rt::picturesFolder(), home.path() / "Fotos");
    // XDG_CONFIG_HOME moves the file; a relative one is ignored.
    set("XDG_CONFIG_HOME", "config");
    EXPECT_EQ(rt::picturesFolder(), home.path() / "Fotos");
    set("XDG_CONFIG_HOME", (home.path() / "otra").string());
    // The folder "otra" holds no user-dirs file, and the one in .config is no longer read, so the
    // answer falls back to Pictures.
    EXPECT_EQ(rt::picturesFolder(), home.path() / "Pictures");
    set("XDG_PICTURES_DIR", "relativa");
    EXPECT_EQ(rt::picturesFolder(), home.path() / "Pictures");
    set("XDG_PICTURES_DIR", "/tmp/fotos-zibu");
    EXPECT_EQ(rt::picturesFolder(), fs::path("/tmp/fotos-zibu"));
}

TEST_F(XdgTest, RelativeBaseFoldersAreIgnored) {
    set("XDG_STATE_HOME", "estado");
    set("XDG_DATA_HOME", "datos");
    EXPECT_EQ(rt::stateFolder(), home.path() / ".local/state/zibu");
    EXPECT_EQ(rt::resolveDataFolder(std::nullopt), home.path() / ".local/share/zibu");
    // Resolving must not have created the relative folder in the working directory either.
    EXPECT_FALSE(fs::exists("datos"));
    set("XDG_STATE_HOME", (home.path() / "s").string());
    set("XDG_DATA_HOME", (home.path() / "d").string());
    EXPECT_EQ(rt::stateFolder(), home.path() / "s/zibu");
    EXPECT_EQ(rt::resolveDataFolder(std::nullopt), home.path() / "d/zibu");
}

}  // namespace
