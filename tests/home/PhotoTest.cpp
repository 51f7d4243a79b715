/*
 * Checks saving a picture from photo mode: where the file goes and what the player is told. SetUp
 * points the pictures folder into the test's own directory and opens photo mode; TearDown removes
 * the variable, which would otherwise outlast the test in this process.
 */
#include <cstdlib>
#include <fstream>

#include "home/ControladorModoFoto.hpp"
#include "home/ControladorUIMenuPrincipal.hpp"
#include "platform/runtime/ScreenCapture.hpp"
#include "tests/home/HomeFixture.hpp"

using namespace zibu;

namespace {

class PhotoTest : public test::HomeFixture {
  protected:
    void SetUp() override {
        // Set before the scene loads, so the folder is in place whenever it is read. The call
        // copies the value, so the temporary string may go.
        setenv("XDG_PICTURES_DIR", (dir.path() / "Fotos").c_str(), 1);
        loadHome();
        click("BotonInfo");
        click("BotonModoFoto");
    }
    void TearDown() override { unsetenv("XDG_PICTURES_DIR"); }
};

TEST_F(PhotoTest, SavingAPhotoWritesItUnderThePicturesFolderAndSaysWhere) {
    // Replaces the real capture, and really writes a file because its existence is checked below.
    engine->subsystem<rt::ScreenCapture>().setSceneCapturer([](const std::filesystem::path& p, std::string&) {
        std::ofstream(p) << "png";
        return true;
    });
    zibu().seleccionIdioma = 1;
    ASSERT_TRUE(click("GuardarFoto"));
    ASSERT_TRUE(shown("mensajeFoto"));
    const std::string said = text("mensajeFoto");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    ASSERT_EQ(said.rfind("Photo saved to ", 0), 0u) << said;
    const std::filesystem::path file = said.substr(std::string("Photo saved to ").size());
    EXPECT_EQ(file.parent_path(), dir.path() / "Fotos" / "Zibu");
    EXPECT_TRUE(std::filesystem::exists(file));
    click("GuardarFoto");  // a second one in the same second never replaces the first
    // The empty braces make the end iterator, so the distance is the number of entries in the
    // folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 2);
    seconds(4.5);
    EXPECT_FALSE(shown("mensajeFoto"));
}

// No capturer is set here, so the save fails and the reason reaches both the message and the log.
TEST_F(PhotoTest, WithoutAWindowThePlayerIsToldWhy) {
    zibu().seleccionIdioma = 0;
    ASSERT_TRUE(click("GuardarFoto"));
    EXPECT_EQ(text("mensajeFoto"), "No se pudo guardar la foto: there is no window to take a picture of");
    EXPECT_TRUE(log.contains("No se pudo guardar la foto: there is no window to take a picture of"));
}

}  // namespace
