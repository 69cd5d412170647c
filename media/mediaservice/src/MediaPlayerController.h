// The playback work on the main thread: the one player of the process (the player library's player in
// a worker process that plays out through the card), shared by every client. The request side (the
// service, on the event receiver's thread) writes the file name, the seek request, the status
// requester and the format; the player's notifications arrive on the library's receiving thread;
// these go through mLock.
#pragma once

#include "ptc_records_MediaServiceDefine.h"

#include <playcore/LibPlayCore.h>

#include <QMetaType>
#include <QObject>

#include <memory>
#include <mutex>
#include <string>

class MediaPlayerController : public QObject {
    Q_OBJECT
public:
    MediaPlayerController();
    ~MediaPlayerController() override;

    void setFileName(const std::wstring& name);
    void setSeek(const MediaServiceDefine::_tagSeekParam& seek);
    void setStatusRequester(int clientID);
    int statusRequester() const;
    void setSystemFormat(int code);
    MediaServiceDefine::_tagMediaPlayerStatus status() const;

    // The player's handler.
    void openNotify(LibPlayCore::MediaPlayerNotify& notify);

public slots:
    int initialize();
    int open();
    int close();
    int play();
    int pause();
    int seek();
    int getStatus();

signals:
    // Each notification travels by value: an end of stream followed at once by a state change must
    // reach the clients as two notifications, not the later one twice.
    void openNotify_signal(const MediaServiceDefine::_tagMediaPlayerNotify& notice);
    void retPlayerStatus_signal();

private:
    // With the format code in force now.
    int openPlayer(const std::wstring& name);

    mutable std::mutex mLock;
    std::wstring mFileName;
    int mSystemFormat = 2;
    MediaServiceDefine::_tagMediaPlayerNotify mLastNotify;
    MediaServiceDefine::_tagSeekParam mSeek;
    int mStatusRequester = 0;
    MediaServiceDefine::_tagMediaPlayerStatus mStatus;
    std::unique_ptr<LibPlayCore::MediaPlayer> mPlayer;
};

Q_DECLARE_METATYPE(MediaServiceDefine::_tagMediaPlayerNotify)
