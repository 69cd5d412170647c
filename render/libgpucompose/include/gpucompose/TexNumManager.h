// TexNumManager: buffer numbers of the output framebuffer ring. The render thread takes the buffer to
// render the next frame into (never the newest finished one nor the one the reader took last) and
// publishes it when the frame is finished; readers take the newest finished buffer.
#pragma once

#include <boost/thread/mutex.hpp>

namespace GPURenderer {

class TexNumManager {
public:
    // At least 3 buffers keep the guarantee; the renderer uses 4.
    explicit TexNumManager(int numTex);

    int getNextWrTexNum();
    void setLatestWrTexNum(int num);
    int getNextRdTexNum();

    // Plain accessors, used with the mutex held.
    void setWrTexNum(int num) { mWrTexNum = num; }
    int getWrTexNum() const { return mWrTexNum; }
    void setRdTexNum(int num) { mRdTexNum = num; }
    int getRdTexNum() const { return mRdTexNum; }

private:
    int mNumTex;
    int mWrTexNum = 0;
    int mRdTexNum = 0;
    boost::mutex mTexNumMutex;
};

} // namespace GPURenderer
