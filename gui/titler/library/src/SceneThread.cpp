#include <titler/SceneThread.h>

#include <titlemodel/ArchiveManager.h>

#include <QDebug>

SceneThread::SceneThread() {
    start(QThread::InheritPriority);
}

SceneThread::~SceneThread() {
    {
        std::unique_lock<std::mutex> lock(mMutex);
        qDeleteAll(mArchives);
        mArchives.clear();
        mStop = true;
        mWake.notify_all();
    }
    wait();
}

void SceneThread::addArchive(Archive* archive) {
    std::unique_lock<std::mutex> lock(mMutex);
    if (!archive)
        return;
    mArchives.append(new Archive(*archive));
    mWake.notify_all();
}

void SceneThread::run() {
    for (;;) {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mStop)
            return;
        while (mArchives.isEmpty()) {
            if (mStop)
                return;
            mWake.wait(lock);
        }
        if (mStop)
            return;
        Archive* title = mArchives.takeFirst();
        // What the canvas controller's save does: the title through the archive manager, to its path.
        const std::string path = title->getPath();
        if (path.empty())
            qDebug() << "Path is invalid !";
        else if (!ArchiveManager::getInstance()->saveArchive(path, title))
            qDebug() << "Save Archive failed !";
        delete title;
    }
}
