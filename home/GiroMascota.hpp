#pragma once

namespace zibu {

// What the home menus switch on the pet's look-and-turn component (which lives with the pet's
// behaviour, above this folder): ease back to the rest pose, and photo mode.
class GiroMascota {
  public:
    virtual ~GiroMascota() = default;
    virtual bool RegresarZibu() const = 0;
    virtual void RegresarZibu(bool v) = 0;
    virtual bool ModoFoto() const = 0;
    virtual void ModoFoto(bool v) = 0;
};

}  // namespace zibu
