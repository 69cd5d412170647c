// Writes title changes on a worker thread. The titler queues nothing to it today; it is kept ready
// beside the canvas scene.
#pragma once

#include <titlemodel/Archive.h>

#include <QList>
#include <QThread>

#include <condition_variable>
#include <mutex>

class SceneThread : public QThread {
public:
    SceneThread();
    ~SceneThread() override;

    void addArchive(Archive* archive);

protected:
    void run() override;

private:
    QList<Archive*> mArchives;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStop = false;
};
