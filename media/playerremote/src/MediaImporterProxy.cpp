#include <playerremote/MediaImporterProxy.h>

namespace LibPlayCore {

MediaImporterProxy::MediaImporterProxy() = default;

MediaImporterProxy::~MediaImporterProxy() {
    closeConnection();
}

int MediaImporterProxy::import(const std::wstring& srcfile, const std::wstring& dstfile) {
    cancel();
    if (openConnection() != 0)
        return 1;
    const CmdImporterImport cmd(srcfile, dstfile);
    const int rc = sendCmd(&cmd);
    return rc != 0 ? rc : waitCmdAck();
}

int MediaImporterProxy::cancel() {
    if (!isSocketAvailable())
        return 0;
    const CmdImporterCancel cmd;
    if (sendCmd(&cmd) == 0 && isReceiverActive())
        waitCmdAck();
    closeConnection();
    return 0;
}

int MediaImporterProxy::getStatus(MediaImporterStatus* status) {
    if (!isConnectionOpen())
        return 1;
    const CmdImporterGetStatus cmd;
    const int rc = sendSynchronousCmd(&cmd);
    if (rc == 0 && status) {
        std::lock_guard<std::mutex> lock(m_statusMutex);
        *status = m_status;
    }
    return rc;
}

int MediaImporterProxy::registerNotify(std::function<void(MediaImporterNotify&)> callback) {
    m_func_notify = std::move(callback);
    return 0;
}

int MediaImporterProxy::generateDotFile(const std::wstring&) {
    return 0;
}

void MediaImporterProxy::setStatus(const MediaImporterStatus& status) {
    std::lock_guard<std::mutex> lock(m_statusMutex);
    m_status = status;
}

void MediaImporterProxy::callCallback(MediaImporterNotify& notify) {
    if (m_func_notify)
        m_func_notify(notify);
}

} // namespace LibPlayCore
