#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.hpp"

namespace zibu::rt {

// 16-bit signed stereo samples, left and right interleaved.
struct Pcm {
    static constexpr int kChannels = 2;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return samples.size() / kChannels; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

struct SynthDef {
    int sampleRate = 44100;  // 8000..192000
    float volume = 0.9f;     // full scale of the loudest sounds, in (0, 1]
    // Clips longer than this are made this many seconds at a time (the same samples, less memory
    // while they are made); 0 makes each at once.
    double windowSeconds = 4.0;
};

// Makes every sound of the game from a short recipe, the same samples for the same recipe and length:
//   blip:<hz>           a soft tone             thump:soft, thump:hard  a knock
//   ui:menu, ui:close, ui:tab, ui:item  the interface's controls, one sound per family
//   arpeggio:up         four rising notes       arpeggio:major          a bright chord, rolled
//   rise:<octaves>      a rising "charging" sweep over the clip
//   buzz:low            a gentle "no" buzz      chime:up, chime:down    two bell notes
//   plop                a drop falling in       chirp:<name>            the pet's voice (purr, munch1,
//                                                 munch2, no1..no3, happy, content, sad, sick; other
//                                                 names get a voice of their own)
//   laser:<hz>          a shot diving from that pitch
//   pop:balloon         a balloon popping       pop:burst               a bubble bursting in droplets
//   motor               a motor's humming loop  boost                   a sweep up in a rush of air
//   powerdown           a hum sinking to rest   boom                    a blast with a long rumble
//   fanfare             a bright run to a chord over sparkles (a purchase)
//   tune:home           a cheerful loop of verse, chorus and bridge over bass and drums, the clip's
//                       length, which joins end to start without a seam; tune:juego1 to tune:juego4 are the
//                       minigames' versions of it (the second with twinkling bells over it, the third
//                       with rising bubbles, the fourth with falling radio beeps)
// An unknown recipe makes a soft default blip.
class Synth {
  public:
    explicit Synth(const SynthDef& def = {});  // throws std::invalid_argument on a bad def

    // `seconds` is held in [0.01, 600].
    Pcm make(std::string_view recipe, double seconds) const;
    Pcm make(const AudioClip& clip) const { return make(clip.recipe, clip.seconds); }
    // The frames [from, from + count) of make(recipe, seconds), interleaved, the very same samples
    // (cut short at the clip's end), made without the rest of it.
    std::vector<std::int16_t> makePart(std::string_view recipe, double seconds, std::size_t from,
                                       std::size_t count) const;
    // How many frames make(recipe, seconds) gives.
    std::size_t framesOf(double seconds) const;
    // Whether the recipe is one of the above (else make() gives the default blip).
    static bool knows(std::string_view recipe);
    // Whether the sound is meant to be looped (its end flows into its start): the tunes and the motor.
    static bool loops(std::string_view recipe);

  private:
    SynthDef def_;
};

}  // namespace zibu::rt
