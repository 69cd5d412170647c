// The card routes its HPS output into the switcher board, where the picture comes back as the board's
// movie picture (the HPS GUI input): what the media player's sinks send is what the switcher shows on
// the media player's source. The emulated programs are separate processes (the player's worker sends,
// the main panel's renderer receives), so the emulation keeps that picture in one file under the run's
// root that both map: "$QV_ROOT/run/avsim/hps_picture", a header and one picture of the movie
// picture's size (960 x 540 UYVY, the size the card resizes its inputs to). The card keeps showing
// the last frame written until the next one (the sinks write a black frame when they stop); before any
// frame of the run it shows black. A sequence word in the header lets a reader see a frame being
// written and try again instead of taking half of one.
#pragma once

#include <cstddef>
#include <string>

namespace avsim {

class EmHpsRoute {
public:
    static constexpr int WIDTH = 960;
    static constexpr int HEIGHT = 540;
    static constexpr std::size_t PICTURE_BYTES = static_cast<std::size_t>(WIDTH) * HEIGHT * 2;

    // "$QV_ROOT/run/avsim/hps_picture"; empty without a run's root (QV_ROOT unset or empty): the
    // emulation runs only in a root of its own, and without one nothing is routed and nothing written
    // (the movie picture then stays black).
    static std::string path();

    // One whole frame of width x height 8-bit UYVY as the HPS output was handed it (width even):
    // scaled to the picture's size by averaging the source pixels each picture pixel covers, then
    // published. false when the file
    // cannot be made (the frame is then only not routed).
    static bool publish(const unsigned char* uyvy, int width, int height);

    // The picture the movie input shows now, 960 x 540 UYVY, into out (PICTURE_BYTES): black when no
    // frame was ever published. false when a frame was being written through every try: out then
    // holds nothing usable and the caller keeps its last picture.
    static bool latest(unsigned char* out);

    // Scales one frame as publish() does (for tests).
    static void scale(const unsigned char* uyvy, int width, int height, unsigned char* out);
};

} // namespace avsim
