// PNG texture source (libpng): 8-bit RGB or RGBA, a transparency colour expanded to alpha, RGB given
// alpha 255; 16-bit samples are reduced to their high byte. Sizes from 1 to 16384 pixels either way.
// A field selector of 0 or 1 takes every second image row (fields of an interlaced texture).
#pragma once

#include <cstdint>
#include <string>

class Texture;

// 0 and the size (bytes per colour 1 for 8-bit samples, else 2), or -1 when the file cannot be used.
int getWidthHeightFromPngFile(std::string fname, uint32_t* width, uint32_t* height, uint32_t* bytePerCol);
// Fills host buffer texBufIndex of tex; a file that cannot be read (or breaks off) fills what it has
// decoded and leaves the rest as it was. 0 on success, -1 on failure.
int fillTextureFromPngFile(std::string filename, Texture* tex, uint32_t texBufIndex, uint32_t fid,
                           uint32_t shift, bool isFp16);
