#include <titler/ArchiveInitThread.h>

#include <QMutexLocker>

ArchiveInitThread::ArchiveInitThread(QString path) : mPath(std::move(path)) {
    qRegisterMetaType<QList<Archive*>>("QList<Archive*>");
}

ArchiveInitThread::~ArchiveInitThread() {
    {
        QMutexLocker lock(&mMutex);
        mArchives.clear();
    }
    wait();
}

void ArchiveInitThread::run() {
    QMutexLocker lock(&mMutex);
    mArchives = mArchiveController.getArchiveList(mPath);
    // Queued without blocking: the GUI thread may be waiting for this thread to end (a newer load
    // replacing this one), so the list is handed over and the thread ends at once.
    emit threadGetArchiveListFinished(mArchives);
    mArchives.clear();
}
