#include <playerremote/MediaDiscovererProxy.h>

#include <j4sys.h>
#include <utf8conv/Utf8.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace LibPlayCore {

MediaDiscovererProxy::MediaDiscovererProxy() = default;

MediaDiscovererProxy::~MediaDiscovererProxy() {
    closeConnection();
    if (!m_imageFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_imageFolder, ec);
    }
}

int MediaDiscovererProxy::open(const std::wstring& filename) {
    close();
    if (openConnection() != 0)
        return 1;
    const CmdDiscovererOpen cmd(filename);
    const int rc = sendCmd(&cmd);
    return rc != 0 ? rc : waitCmdAck();
}

int MediaDiscovererProxy::close() {
    if (!isSocketAvailable())
        return 0;
    const CmdDiscovererClose cmd;
    if (sendCmd(&cmd) == 0 && isReceiverActive())
        waitCmdAck();
    closeConnection();
    return 0;
}

int MediaDiscovererProxy::getMetadata(MediaMetaInfo* metadata) {
    if (!isConnectionOpen())
        return 1;
    const CmdDiscovererGetMetadata cmd;
    const int rc = sendSynchronousCmd(&cmd);
    if (rc == 0 && metadata) {
        std::lock_guard<std::mutex> lock(m_mutex);
        *metadata = m_metadata;
    }
    return rc;
}

// A fixed shared name such as /tmp/image could be raced or replaced by anyone; the picture goes into a
// file only this process can reach.
bool MediaDiscovererProxy::makePrivateImageFile() {
    if (!m_imageFile.empty())
        return true;
    if (j4sys_getenv_qv_data(nullptr, 0) < 0)
        j4sys_init();
    const ssize_t len = j4sys_getenv_qv_data(nullptr, 0);
    if (len < 1)
        return false;
    std::string data(static_cast<size_t>(len) + 1, '\0');
    j4sys_getenv_qv_data(data.data(), data.size());
    data.resize(static_cast<size_t>(len));
    const std::filesystem::path tmp = std::filesystem::path(data) / "defaultuser" / "tmp";
    std::error_code ec;
    std::filesystem::create_directories(tmp, ec);
    std::string folder = (tmp / "playerremote.XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return false;
    std::string file = folder + "/image.XXXXXX";
    const int fd = mkstemp(file.data());
    if (fd < 0) {
        std::filesystem::remove_all(folder, ec);
        return false;
    }
    ::close(fd);
    std::wstring wide;
    if (!utf8::s2ws(file, wide)) {
        std::filesystem::remove_all(folder, ec);
        return false;
    }
    m_imageFolder = folder;
    m_imageFile = wide;
    return true;
}

int MediaDiscovererProxy::getImage(int64_t position_ns, int width, int height, void*) {
    if (!isConnectionOpen())
        return 1;
    if (!makePrivateImageFile())
        return 1;
    return makeImageFile(position_ns, width, height, m_imageFile);
}

int MediaDiscovererProxy::makeImageFile(int64_t position_ns, int width, int height,
                                        const std::wstring& filename) {
    if (!isConnectionOpen())
        return 1;
    const CmdDiscovererMakeImageFile cmd(position_ns, width, height, filename);
    return sendSynchronousCmd(&cmd);
}

int MediaDiscovererProxy::getElementType(PipelineInfo_t&) {
    return 0;
}

int MediaDiscovererProxy::getSupportedExtensions(MediaExtensionsInfo* extensions) {
    if (extensions) {
        extensions->data = L".f4v .mov .m2ts .mxf .mp4 ";
        extensions->num = 5;
    }
    return 5;
}

void MediaDiscovererProxy::setMetadata(const MediaMetaInfo& metadata) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_metadata = metadata;
}

void MediaDiscovererProxy::setSupportedExtensions(const MediaExtensionsInfo& extensions) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_extensionsInfo = extensions;
}

} // namespace LibPlayCore
