// What the card input needs of the renderer core: the input textures' buffers that the receive
// workers fill, and the GL context those workers make current before they map pixel buffers. The
// renderer core implements it; the card input's tests give their own.
#pragma once

namespace GPURenderer {

class CardBufferServices {
public:
    virtual ~CardBufferServices() = default;

    // Makes the I/O GL context (shared with the render thread's) current on the calling thread.
    virtual void makeIOBoardContextCurrent() = 0;
    // Buffers of a channel's input texture (a power of two).
    virtual int getNumPbo(int ch) = 0;
    // Maps buffer id's pixel buffer of channel ch for writing; null when it could not be mapped.
    virtual unsigned char* mapPbo(int ch, int id) = 0;
    virtual void unmapPbo(int ch, int id) = 0;
    // Host buffer id of channel ch (the upload path without pixel buffers); null when there is none.
    virtual unsigned char* getInBufAddr(int ch, int id) = 0;
};

} // namespace GPURenderer
