#pragma once
#include "platform/audio/Audio.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class ParticleEffect;
class SceneObject;
}  // namespace rt

// Scene glue: a purchase is celebrated where the player looks, at the shop's preview: a burst of
// stars and confetti round the shown model and a short fanfare on a channel of its own, so that it
// does not cut the confirmation.
class CelebracionCompra : public rt::ComponentOf<CelebracionCompra> {
  public:
    ZIBU_COMPONENT(CelebracionCompra)

    rt::ParticleEffect* estrellas = nullptr;
    rt::ParticleEffect* confeti = nullptr;
    rt::AudioSource* audio = nullptr;
    rt::ClipRef clip;
    // The previews, the pet's and the food's: the burst goes round the one shown, at its middle.
    struct Lugar {
        const rt::SceneObject* modelo = nullptr;
        float altura = 1.0f;  // of the model's middle, in its own units
    };
    Lugar lugares[2];

    void Celebrar();
    int celebraciones() const { return veces_; }

  private:
    int veces_ = 0;
};

}  // namespace zibu
