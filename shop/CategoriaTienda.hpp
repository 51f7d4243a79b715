#pragma once

namespace zibu {

// The shop's five item categories, in the order every check tests them.
enum class Categoria { Skins, Acc1, Acc2, Acc3, Alimentos, Ninguna };
inline constexpr int kCategorias = 5;

inline bool esAccesorio(Categoria c) {
    return c == Categoria::Acc1 || c == Categoria::Acc2 || c == Categoria::Acc3;
}

}  // namespace zibu
