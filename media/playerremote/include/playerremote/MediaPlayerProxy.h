// The out-of-process player: each opened clip runs in a worker of its own.
#pragma once

#include <playerremote/ProxyBase.h>

#include <mutex>

namespace LibPlayCore {

class MediaPlayerProxy : public MediaPlayer, public ProxyBase {
public:
    MediaPlayerProxy(void* sink, uint32_t mask);
    // Closes a connection still open, so the receiver never outlives the object it serves.
    ~MediaPlayerProxy() override;

    int open(const std::wstring& filename, int32_t video_format) override;
    int close() override;
    int play() override;
    int pause() override;
    int seek(int64_t position_ns, int whence) override;
    int getStatus(MediaPlayerStatus* status) override;
    int registerNotify(std::function<void(MediaPlayerNotify&)> callback) override;
    int generateDotFile(const std::wstring& filename) override;
    const char* getClassName() const override { return "MediaPlayerProxy"; }

    // Called by the messages on the receiver thread.
    void setStatus(const MediaPlayerStatus& status);
    void callCallback(MediaPlayerNotify& notify);

private:
    void* m_pSink;
    uint32_t m_mask;
    std::mutex m_statusMutex;
    MediaPlayerStatus m_status;
    std::function<void(MediaPlayerNotify&)> m_func_notify;
};

} // namespace LibPlayCore
