// The import work on the main thread: one importer of the player library (a worker process) and one
// probe discoverer that reads the source's main video and audio properties before each import. The
// request side (the service, on the event receiver's thread) writes the paths; the importer's
// notifications arrive on the library's receiving thread; both go through mLock.
#pragma once

#include "ptc_records_MediaServiceDefine.h"

#include <playcore/LibPlayCore.h>

#include <QMetaType>
#include <QObject>

#include <memory>
#include <mutex>
#include <string>

class MediaImporterController : public QObject {
    Q_OBJECT
public:
    MediaImporterController();
    ~MediaImporterController() override;

    void setPaths(const std::wstring& source, const std::wstring& destination);
    MediaServiceDefine::_tagMediaImporterStatus status() const;
    void setStatusRequester(int clientID);
    int statusRequester() const;

    // The importer's handler; also called for a source that could not be probed.
    void importNotify(LibPlayCore::MediaImporterNotify& notify);

public slots:
    int initialize();
    int import();
    int cancel();
    int getStatus();

signals:
    // Each notification travels by value: several may arrive before the main thread sends the first.
    void importNotify_signal(const MediaServiceDefine::_tagMediaImporterNotify& notice);
    void retImporterStatus_signal();

private:
    mutable std::mutex mLock;
    std::wstring mSource;
    std::wstring mDestination;
    MediaServiceDefine::_tagMediaImporterNotify mLastNotify;
    int mStatusRequester = 0;
    MediaServiceDefine::_tagMediaImporterStatus mStatus;
    std::unique_ptr<LibPlayCore::MediaImporter> mImporter;
    std::unique_ptr<LibPlayCore::MediaDiscoverer> mProbe;
};

Q_DECLARE_METATYPE(MediaServiceDefine::_tagMediaImporterNotify)
