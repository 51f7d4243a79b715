/*
 * Plays a generated tune through a stream made of a ready head and windows made on demand, and
 * compares what is read with the same tune made in one go. keepUp() plays the maker and read() the
 * listener, both on the test's own thread, so a test decides exactly when a window exists. Reading
 * without keepUp() first is how a gap is brought about.
 */
#include "platform/audio/TuneStream.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zibu;

namespace {

// A short tune at a low rate, made whole and played from windows of odd sizes read in odd pieces.
class TuneStreamTest : public ::testing::Test {
  protected:
    static rt::SynthDef def() {
        rt::SynthDef d;
        d.sampleRate = 8000;
        d.windowSeconds = 0.0;
        return d;
    }
    // Members are initialised in the order they are declared, so synth and clip must stay above
    // whole, and whole above frames.
    const rt::Synth synth{def()};
    const rt::AudioClip clip{"musica", 3.0, "tune:juego2"};
    const rt::Pcm whole = synth.make(clip);
    const std::size_t frames = whole.frames(), headFrames = 4100, windowFrames = 5003;

    std::unique_ptr<rt::TuneStream> stream(bool loop) {
        auto head = std::make_shared<const std::vector<std::int16_t>>(
            synth.makePart(clip.recipe, clip.seconds, 0, headFrames));
        return std::make_unique<rt::TuneStream>(clip, loop, synth.framesOf(clip.seconds), head, windowFrames,
                                                2);
    }
    static void keepUp(rt::TuneStream& s, const rt::Synth& synth) {
        while (s.wantsWindow()) s.makeNext(synth);
    }
    std::vector<std::int16_t> read(rt::TuneStream& s, std::size_t count) {
        // Two samples a frame. The buffer starts as ones, so silence is seen only if the stream
        // really writes zeros.
        std::vector<std::int16_t> out(count * 2, 1);
        s.read(out.data(), count);
        return out;
    }
    // Whether `got` holds the whole tune's frames from `from` on, looping round.
    ::testing::AssertionResult sameFrom(const std::vector<std::int16_t>& got, std::size_t from) {
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Reading from the last frame, i = 5 is two frames on: (frames - 1 + 2) % frames = 1,
            // so sample 1 * 2 + 1 = 3.
            const std::size_t at = ((from + i / 2) % frames) * 2 + i % 2;
            if (got[i] != whole.samples[at])
                return ::testing::AssertionFailure()
                       << "sample " << i << " (frame " << (from + i / 2) % frames << " of the tune) differs";
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(TuneStreamTest, GivesTheWholeTunesSamplesAcrossItsLoopsEndAndAPause) {
    ASSERT_GT(frames, headFrames + 2 * windowFrames) << "the head, then several windows";
    auto s = stream(true);
    std::size_t heard = 0;
    // The third piece covers frames 1357 to 5452, so one read crosses the end of the head at 4100.
    const std::size_t pieces[] = {1024, 333, 4096, 1};
    for (int i = 0; heard < frames * 2 + 777; ++i) {
        keepUp(*s, synth);
        const std::size_t n = pieces[i % 4];
        ASSERT_TRUE(sameFrom(read(*s, n), heard)) << "after " << heard << " frames";
        heard += n;
        if (i == 7)  // a pause: nothing read for a while, the maker going on
            for (int k = 0; k < 5; ++k) keepUp(*s, synth);
    }
    EXPECT_EQ(s->underruns(), 0u);
    EXPECT_LE(s->windowsWaiting(), 2u) << "never more made ahead than asked";
}

TEST_F(TuneStreamTest, WhatIsNotMadeYetIsSilenceAndTheTuneGoesOnWhereItStopped) {
    auto s = stream(true);
    ASSERT_TRUE(sameFrom(read(*s, headFrames), 0)) << "the head needs no maker";
    const auto gap = read(*s, 500);
    EXPECT_EQ(gap, std::vector<std::int16_t>(1000, 0));
    EXPECT_EQ(s->underruns(), 1u);
    keepUp(*s, synth);
    // The 500 silent frames did not move the tune on: it resumes at headFrames.
    EXPECT_TRUE(sameFrom(read(*s, 3000), headFrames));
}

TEST_F(TuneStreamTest, OnceEndsInSilence) {
    auto s = stream(false);
    std::vector<std::int16_t> all;
    for (std::size_t heard = 0; heard < frames; heard += 2000) {
        keepUp(*s, synth);
        const auto piece = read(*s, 2000);
        all.insert(all.end(), piece.begin(), piece.end());
    }
    keepUp(*s, synth);
    EXPECT_FALSE(s->wantsWindow()) << "nothing to make past the end";
    // The last piece may run past the end, so its tail is cut before comparing.
    all.resize(frames * 2);
    EXPECT_EQ(all, whole.samples);
    EXPECT_EQ(read(*s, 10), std::vector<std::int16_t>(20, 0));
}

}  // namespace
