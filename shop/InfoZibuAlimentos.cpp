#include "shop/InfoZibuAlimentos.hpp"
