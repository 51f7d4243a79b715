#pragma once

#include <string_view>

namespace zibu {

// Library name written into both save files. Readers accept any library name.
inline constexpr std::string_view kLibreriaRegistros =
    "Zibu.Core, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

}  // namespace zibu
