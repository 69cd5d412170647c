/*
 * Hands texture indexes between a writer and a reader under one mutex: getNextWrTexNum() only
 * proposes an index, setLatestWrTexNum() publishes it, and getNextRdTexNum() moves the reader to
 * the latest published one.
 */
#include <gpucompose/TexNumManager.h>

#include <j4sys.h>

#include <boost/thread/lock_guard.hpp>

namespace GPURenderer {

TexNumManager::TexNumManager(int numTex) : mNumTex(numTex > 0 ? numTex : 1) {}

int TexNumManager::getNextWrTexNum() {
    boost::lock_guard<boost::mutex> lock(mTexNumMutex);
    int next = (getWrTexNum() + 1) % mNumTex;
    // Steps over the reader's texture; with two textures, write 0 and read 1, this comes back to
    // 0.
    if (next == getRdTexNum())
        next = (next + 1) % mNumTex;
    return next;
}

void TexNumManager::setLatestWrTexNum(int num) {
    boost::lock_guard<boost::mutex> lock(mTexNumMutex);
    setWrTexNum(num);
}

int TexNumManager::getNextRdTexNum() {
    boost::lock_guard<boost::mutex> lock(mTexNumMutex);
    setRdTexNum(getWrTexNum());
    if (getRdTexNum() >= mNumTex)
        j4sys_syslog(4, "GPUR 300: TexNumManager::%s():mRdTexNum=%d\n", "getNextRdTexNum", getRdTexNum());
    return getRdTexNum();
}

} // namespace GPURenderer
