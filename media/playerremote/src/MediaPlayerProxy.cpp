#include <playerremote/MediaPlayerProxy.h>

namespace LibPlayCore {

MediaPlayerProxy::MediaPlayerProxy(void* sink, uint32_t mask) : m_pSink(sink), m_mask(mask) {}

MediaPlayerProxy::~MediaPlayerProxy() {
    closeConnection();
}

int MediaPlayerProxy::open(const std::wstring& filename, int32_t video_format) {
    close();
    if (openConnection() != 0)
        return 1;
    const CmdPlayerOpen cmd(filename, video_format, m_mask);
    const int rc = sendCmd(&cmd);
    return rc != 0 ? rc : waitCmdAck();
}

int MediaPlayerProxy::close() {
    if (!isSocketAvailable())
        return 0;
    const CmdPlayerClose cmd;
    if (sendCmd(&cmd) == 0 && isReceiverActive())
        waitCmdAck();
    closeConnection();
    return 0;
}

int MediaPlayerProxy::play() {
    if (!isConnectionOpen())
        return 1;
    const CmdPlayerPlay cmd;
    return sendSynchronousCmd(&cmd);
}

int MediaPlayerProxy::pause() {
    if (!isConnectionOpen())
        return 1;
    const CmdPlayerPause cmd;
    return sendSynchronousCmd(&cmd);
}

int MediaPlayerProxy::seek(int64_t position_ns, int whence) {
    if (!isConnectionOpen())
        return 1;
    const CmdPlayerSeek cmd(position_ns, whence);
    return sendSynchronousCmd(&cmd);
}

int MediaPlayerProxy::getStatus(MediaPlayerStatus* status) {
    if (!isConnectionOpen())
        return 1;
    const CmdPlayerGetStatus cmd;
    const int rc = sendSynchronousCmd(&cmd);
    if (rc == 0 && status) {
        std::lock_guard<std::mutex> lock(m_statusMutex);
        *status = m_status;
    }
    return rc;
}

int MediaPlayerProxy::registerNotify(std::function<void(MediaPlayerNotify&)> callback) {
    m_func_notify = std::move(callback);
    return 0;
}

int MediaPlayerProxy::generateDotFile(const std::wstring&) {
    return 0;
}

void MediaPlayerProxy::setStatus(const MediaPlayerStatus& status) {
    std::lock_guard<std::mutex> lock(m_statusMutex);
    m_status = status;
}

void MediaPlayerProxy::callCallback(MediaPlayerNotify& notify) {
    if (m_func_notify)
        m_func_notify(notify);
}

} // namespace LibPlayCore
