// The fader scale shared by every audio fader of the sub panel: a position 0-255 (the level value
// sent to the back-end) to the dB it stands for. 194 is 0 dB, 255 +10 dB, 0 silence.
#pragma once

#include <QString>

// Rows (position, dB), position i in row i; row 0 holds -1000 for silence.
extern const float FADER_INFOMATION[256][2];

// The value tip of a level fader at a position: "-∞" for silence, otherwise the dB in the shortest
// form of six significant digits, "+" above 0, then "dB". Empty outside 0-255.
QString faderLevelText(int position);
