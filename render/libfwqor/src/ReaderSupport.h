// Shared by the image readers.
#pragma once

#include <cstdint>

class Texture;

// Whether host buffer texBufIndex holds four components of 1 or 2 bytes for every row of the texture.
bool textureTakesFileRows(const Texture* tex, uint32_t texBufIndex);
