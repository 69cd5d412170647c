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
    // The buffer of channel ch that a receive worker fills with a frame's picture, given the frame's
    // own buffer: the core keeps the worker off the buffer it uploads (InputHandOver). Every
    // fillBuffer is followed by one filledBuffer, after the buffer's last write (and unmap).
    virtual int fillBuffer(int /*ch*/, int frameBuffer) { return frameBuffer; }
    // The fill of buffer id of channel ch ended; stored: the buffer holds a whole new picture.
    virtual void filledBuffer(int /*ch*/, int /*id*/, bool /*stored*/) {}
};

} // namespace GPURenderer
