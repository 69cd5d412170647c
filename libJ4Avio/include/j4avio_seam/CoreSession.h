// The card library's core as a program that links the library's static core drives it once a driver
// double is behind the driver port: the node opened again (the library opened the system's one when it
// was loaded) and closed at the end, the format code the boards were last set to, and the board's row
// of a format code. The library's own classes stay behind this face.
#pragma once

namespace j4avio {

// Opens the driver node through the installed port and enumerates the boards.
void openCore();
// Closes the node and forgets the boards.
void closeCore();
// The format code of the last format set on the card.
int coreFormat();
// The board's row of a format code, or -1 when the code is not a format.
int formatRowOfCode(int code);

} // namespace j4avio
