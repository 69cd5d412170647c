// Reads a title folder's titles off the GUI thread with a controller of its own and hands them over
// once; the receiver owns them from then on.
#pragma once

#include <titler/ArchiveController.h>

#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

class ArchiveInitThread : public QThread {
    Q_OBJECT
public:
    explicit ArchiveInitThread(QString path);
    ~ArchiveInitThread() override;

signals:
    void threadGetArchiveListFinished(QList<Archive*> titles);

protected:
    void run() override;

private:
    QList<Archive*> mArchives;
    ArchiveController mArchiveController;
    QString mPath;
    QMutex mMutex;
};
