// The web backend of the font lookup: the page's data holds the DejaVu Sans faces the desktop finds
// through fontconfig; a style the data lacks falls back to the regular face.
#include <filesystem>

#include "platform/render/gl/FontFaces.hpp"

namespace zibu::rt::gl {

std::string systemFontFile(FontStyle style) {
    static const char* const kFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                         "DejaVuSans-BoldOblique.ttf"};
    const std::filesystem::path folder = "/zibu/fonts";
    std::error_code ec;
    const auto file = folder / kFiles[static_cast<int>(style)];
    if (std::filesystem::is_regular_file(file, ec)) return file.string();
    const auto regular = folder / kFiles[0];
    return std::filesystem::is_regular_file(regular, ec) ? regular.string() : std::string();
}

}  // namespace zibu::rt::gl
