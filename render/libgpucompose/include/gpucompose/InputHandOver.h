// The hand-over of one card input's ring buffers between the receive worker that fills them and the
// render thread that uploads them. The card's frame counter proposes the buffer of each frame, but the
// renderer keeps its own pace: a pass that uploads late would read the buffer the worker is filling
// with the next frame (a torn picture), or one it filled after a newer frame (a step back). Here the
// render thread holds one buffer, which no worker writes, and takes the newest whole picture in its
// place only when the worker has finished it; a worker writes any other buffer (with two buffers, the
// one the renderer does not hold, even when it still holds a finished picture not yet taken: that
// picture is left out, a newer one comes). A renderer that is late repeats or leaves out pictures;
// every picture it uploads is whole, and none is older than the one before. Until a worker first fills
// one, the renderer takes the frame's own buffer, as the ring's frame ids select it (a channel no card
// fills keeps its pictures in every buffer).
//
// One worker fills a channel; the render thread takes. Both sides are lock-free (one word, exchanged):
// the worker's end and the renderer's take order the buffer's contents between the two threads.
#pragma once

#include <atomic>
#include <cstdint>

namespace GPURenderer {

class InputHandOver {
public:
    static constexpr int NONE = 0xFF;

    // A ring of numBuffers (2 to 255) buffers that no worker has filled yet; the renderer holds buffer 0
    // (the picture filled at the start), nothing finished waits.
    explicit InputHandOver(int numBuffers = 2) : mNum(numBuffers) {}
    InputHandOver(const InputHandOver& other) : mNum(other.mNum), mState(other.mState.load()) {}

    // The worker: the buffer to fill with the next picture: proposed (the frame's own buffer) or the
    // next after it that the renderer neither holds nor may take (with two buffers, the one it does
    // not hold). The renderer does not take it until end.
    int begin(int proposed) {
        uint32_t s = mState.load(std::memory_order_acquire);
        for (;;) {
            const int first = ((proposed % mNum) + mNum) % mNum;
            int target = NONE;
            for (int k = 0; k < mNum && target == NONE; ++k) {
                const int t = (first + k) % mNum;
                if (t != held(s) && t != ready(s))
                    target = t;
            }
            for (int k = 0; k < mNum && target == NONE; ++k) {
                const int t = (first + k) % mNum;
                if (t != held(s))
                    target = t;
            }
            const uint32_t next = pack(held(s), ready(s), target, false);
            if (mState.compare_exchange_weak(s, next, std::memory_order_acq_rel, std::memory_order_acquire))
                return target;
        }
    }

    // The worker: the fill of buffer id (from begin) ended; stored: it holds a whole new picture, which
    // the renderer takes next. Without one it is not offered (it may hold an older picture).
    void end(int id, bool stored) {
        uint32_t s = mState.load(std::memory_order_acquire);
        for (;;) {
            const uint32_t next = pack(held(s), stored ? id : ready(s), NONE, false);
            if (mState.compare_exchange_weak(s, next, std::memory_order_acq_rel, std::memory_order_acquire))
                return;
        }
    }

    // The render thread, with the pass's frame id: the buffer to upload, the newest finished picture
    // when one waits that no worker is filling again, else the one held already (a repeat); before any
    // fill the frame's own buffer. Held until the next take.
    int take(int frameId) {
        uint32_t s = mState.load(std::memory_order_acquire);
        for (;;) {
            int r = ready(s);
            if (unfilled(s))
                r = ((frameId % mNum) + mNum) % mNum;
            else if (r == NONE || r == writing(s))
                return held(s);
            if (mState.compare_exchange_weak(s, pack(r, NONE, writing(s), unfilled(s)), std::memory_order_acq_rel,
                                             std::memory_order_acquire))
                return r;
        }
    }

    // The buffer the renderer holds (the render thread's view).
    int held() const { return held(mState.load(std::memory_order_acquire)); }
    // The finished picture waiting for the renderer, or NONE.
    int waiting() const { return ready(mState.load(std::memory_order_acquire)); }

private:
    static uint32_t pack(int held, int ready, int writing, bool unfilled) {
        return static_cast<uint32_t>(held) | static_cast<uint32_t>(ready) << 8 |
               static_cast<uint32_t>(writing) << 16 | (unfilled ? 1u << 24 : 0u);
    }
    static int held(uint32_t s) { return static_cast<int>(s & 0xFF); }
    static int ready(uint32_t s) { return static_cast<int>((s >> 8) & 0xFF); }
    static int writing(uint32_t s) { return static_cast<int>((s >> 16) & 0xFF); }
    static bool unfilled(uint32_t s) { return (s >> 24) & 1; }

    int mNum;
    std::atomic<uint32_t> mState{pack(0, NONE, NONE, true)};
};

} // namespace GPURenderer
