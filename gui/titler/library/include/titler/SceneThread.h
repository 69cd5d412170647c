// Writes title changes on a worker thread. The titler queues nothing to it today; it is kept ready
// beside the canvas scene.
#pragma once

#include <titlemodel/Archive.h>

#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

class SceneThread : public QThread {
public:
    SceneThread();
    ~SceneThread() override;

    void addArchive(Archive* archive);

protected:
    void run() override;

private:
    QList<Archive*> mArchives;
    QMutex mMutex;
    QWaitCondition mWake;
    bool mStop = false;
};
