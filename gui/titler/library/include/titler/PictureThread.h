// Writes a saved title's four picture files on a worker thread so that the GUI thread never waits
// for the encoding: the 960 x 540 and 1920 x 1080 renders, then the two 240 x 135 reductions of the
// middle file; a title is written outside the lock, so queuing the next one never waits either. The
// four go in under temporary names, each written whole and synced, and are renamed in only when all
// four are written, the folder synced after; then the title is reported as saved (change type 1). A
// failure leaves the old files and reports nothing.
#pragma once

#include <titlemodel/Archive.h>

#include <QImage>
#include <QList>
#include <QSize>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

class PictureThread : public QThread {
public:
    static const QSize THUMBNAIL_SMALL_SIZE;

    PictureThread();
    ~PictureThread() override;

    // Queues a copy of the title with images[0] (big) and images[1] (middle); nothing for a null
    // title or fewer than two images.
    void addArchive(Archive* archive, QList<QImage> images);
    bool isThreadWaiting() const { return mIdle.load(); }

    // Test seam: asked before each write with the file's final name; true fails that write.
    using FaultHook = std::function<bool(const std::string& name)>;
    void setFaultHook(FaultHook hook);
    // Whether the destructor has asked the thread to end (for hooks that wait for it).
    bool stopRequested();

    // What a cut left between a title's pictures being written and renamed in: the temporary twins
    // (".~<name>") in folder and below it, removed at the titler's start. The number removed.
    static int removeTemporaries(const std::string& folder);

protected:
    void run() override;

private:
    bool writePictures(const Archive& title, const QImage& big, const QImage& middle, const FaultHook& hook);

    QList<QImage> mBigImages;
    QList<QImage> mMiddleImages;
    QList<Archive*> mArchives;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStop = false;
    std::atomic<bool> mIdle{true};
    FaultHook mFaultHook;
};
