// The discovery work on the main thread: ten slots, each with its own discoverer of the player library
// (a worker process each), made at start and kept for the life of the process. The request side
// (the service, on the event receiver's thread) writes a slot's file name and image request; the slots
// of this object read them on the main thread; both go through mLock.
#pragma once

#include "ptc_records_MediaServiceDefine.h"

#include <playcore/LibPlayCore.h>

#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>
#include <mutex>
#include <string>

class MediaDiscovererController : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlots = 10;

    MediaDiscovererController();
    ~MediaDiscovererController() override;

    // Request values, written by the service before it emits the slot's signal.
    void setFileName(int slot, const std::wstring& name);
    std::wstring fileName(int slot) const;

    // Replies, read by the service's return slots on the main thread while the return signal is
    // delivered.
    MediaServiceDefine::_tagMediaMetaInfo metaReply(int slot) const;
    MediaServiceDefine::_tagMediaImageInfo imageReply(int slot) const;
    // The notice path of the image request whose reply imageReply holds.
    std::wstring imageNotice(int slot) const;
    MediaServiceDefine::_tagSupportedExtensions extensionsReply(int slot) const;

    static void serializeVideoMetaInfo(MediaServiceDefine::_tagMediaMetaInfo& reply,
                                       const MediaServiceDefine::_tagVideoMetaInfo& video);
    static void serializeAudioMetaInfo(MediaServiceDefine::_tagMediaMetaInfo& reply,
                                       const MediaServiceDefine::_tagAudioMetaInfo& audio);

public slots:
    int initialize(int slot);
    // The clip's name comes with the call: a later request of the slot may have changed the slot's.
    int open(int slot, const QString& name);
    int close(int slot);
    int getMetadata(int slot);
    // The request comes with the call, so that each request is served with its own paths.
    int getImage(int slot, const MediaServiceDefine::_tagImageParam& request);
    int getSupportedExtensions(int slot);

signals:
    void retOpen_signal(int result, int slot);
    void retMetaData_signal(int slot);
    void retImage_signal(int slot);
    void retSupportedExtensions_signal(int slot);

private:
    struct Slot {
        std::wstring fileName;
        MediaServiceDefine::_tagMediaMetaInfo meta;
        MediaServiceDefine::_tagMediaImageInfo image;
        std::wstring servedNotice;
        MediaServiceDefine::_tagSupportedExtensions extensions;
        std::unique_ptr<LibPlayCore::MediaDiscoverer> discoverer;
    };
    static bool valid(int slot) { return slot >= 0 && slot < kSlots; }
    static void record(const char* what, const std::wstring& name, int result);

    mutable std::mutex mLock;
    Slot mSlots[kSlots];
};

Q_DECLARE_METATYPE(MediaServiceDefine::_tagImageParam)
