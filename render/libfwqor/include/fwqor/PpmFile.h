// Raw "P6" PPM texture source: three header lines (magic, "<width> <height>", maximum value), each
// possibly preceded by comment lines starting with "#", then the raster read as 8-bit samples. Width
// and height must be 1 to 16384. A field selector of 0 or 1 takes every second image row.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class Texture;

struct PPMHeader {
    FILE* fp;
    uint32_t width;
    uint32_t height;
    char fmt[256]; // the magic line
    char bit[256]; // the maximum-value line
};

// 0 and the size (bytes per colour 2 when the maximum value is "65535", else 1), or -1.
int getWidthHeightFromPpmFile(std::string fname, uint32_t* width, uint32_t* height, uint32_t* bytePerCol);
// Fills host buffer texBufIndex of tex with the rows the file holds; nothing when the file's width is
// not the texture's. 0 on success (rows may be missing at the end), -1 on failure.
int fillTextureFromPpmFile(std::string filename, Texture* tex, uint32_t texBufIndex, uint32_t fid,
                           uint32_t shift, bool isFp16);

// Header helpers: one line of at most 255 characters without its newline (longer lines are cut), the
// next line that is not a comment, and whether a line is a comment. 0 on success, -1 at the end of
// the file or on a read error.
int getLine(FILE* fp, char* str, const char* descripter);
int getEffectiveLine(FILE* fp, char* str, const char* descripter);
bool detComment(const char* str);
