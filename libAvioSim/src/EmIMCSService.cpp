#include "EmIMCSService.h"

#include "EmLog.h"
#include "EmPaths.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace avsim {

namespace {

const char* const STR_CONFIG_FILE = "mcs_config.txt";
// Each line of the file is read with this limit, its newline included.
constexpr std::size_t CONFIG_LINE_LIMIT = 19;

// The value of one line: the text before its newline; empty when the newline is not within the limit.
bool readConfigLine(std::istream& in, std::string& value) {
    std::string line;
    if (!std::getline(in, line))
        return false;
    const bool hadNewline = !in.eof();
    value = (hadNewline && line.size() + 1 <= CONFIG_LINE_LIMIT) ? line : std::string();
    return true;
}

int remainingMs(std::chrono::steady_clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

std::shared_ptr<EmIMCSService> EmIMCSService::getInstance() {
    static std::mutex mutex;
    static std::weak_ptr<EmIMCSService> current;
    std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<EmIMCSService> service = current.lock();
    if (!service) {
        service = std::make_shared<EmIMCSService>();
        current = service;
    }
    return service;
}

EmIMCSService::EmIMCSService() {
    std::memset(m_pBuffer, 0, sizeof m_pBuffer);
}

EmIMCSService::~EmIMCSService() {
    closeSocket();
}

void EmIMCSService::closeSocket() {
    m_iSocket = -1;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_pendingSize = 0;
}

std::size_t EmIMCSService::findchar(const char* s, char t) {
    if (!s || !*s)
        return 0;
    const char* p = std::strchr(s + 1, t);
    return p ? static_cast<std::size_t>(p - s) : 0;
}

int EmIMCSService::GetConfigInfo(mcs_addr* addr) {
    const std::string path = configFilePath(STR_CONFIG_FILE);
    std::string text, reason;
    bool missing = false;
    if (!addr)
        return -1;
    if (!readSettingFile(path, text, reason, &missing)) {
        if (!missing)
            emLog("Em 301: %s cannot be used (%s): the audio control link stays down", path.c_str(),
                  reason.c_str());
        return -1;
    }
    std::istringstream in(text);
    addr->ip.clear();
    addr->portNo.clear();
    addr->portLine = false;
    if (readConfigLine(in, addr->ip))
        addr->portLine = readConfigLine(in, addr->portNo);
    return 0;
}

int EmIMCSService::ConnectDevice() {
    std::scoped_lock lock(m_connectMutex, m_sendMutex, m_receiveMutex);
    if (m_iSocket == 1)
        return 1; // already connected: a second control resource shares the link
    mcs_addr addr;
    GetConfigInfo(&addr);
    if (!m_haveEndpoint) {
        // Anything shorter than "1.1.1.11" is taken as no address (the service's addresses are longer).
        if (addr.ip.size() < 8 || !addr.portLine) {
            m_iSocket = -1;
            return -1;
        }
        const unsigned long port = std::strtoul(addr.portNo.c_str(), nullptr, 10) % 65536;
        printf("%lu\n", port);
        printf("%s\n", addr.ip.c_str());
        in_addr ip{};
        if (inet_pton(AF_INET, addr.ip.c_str(), &ip) != 1) {
            m_iSocket = -1;
            return -1;
        }
        m_addr = ip.s_addr;
        m_port = static_cast<std::uint16_t>(port);
        m_haveEndpoint = true;
    }

    closeSocket();
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(m_port);
        sa.sin_addr.s_addr = m_addr;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
            err = errno;
            if (err == EINPROGRESS) {
                const auto end =
                    std::chrono::steady_clock::now() + std::chrono::milliseconds(CONNECT_GUARD_MS);
                pollfd p{fd, POLLOUT, 0};
                int r;
                do
                    r = poll(&p, 1, remainingMs(end));
                while (r < 0 && errno == EINTR);
                if (r == 0) {
                    err = ETIMEDOUT;
                } else {
                    socklen_t len = sizeof err;
                    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
                        err = errno;
                }
            }
        }
    }
    if (err != 0) {
        printf("%s\n", std::strerror(err));
        if (fd >= 0)
            ::close(fd);
        m_iSocket = -1;
        return -1;
    }
    m_fd = fd;
    m_pendingSize = 0;
    m_iSocket = 1;
    return 1;
}

int EmIMCSService::SendAudioCMD(int32_t, const char* pBuff) {
    std::lock_guard<std::mutex> lock(m_sendMutex);
    if (m_iSocket != 1 || !pBuff)
        return 0;
    std::size_t done = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(SEND_GUARD_MS);
    while (done < SEND_SIZE) {
        ssize_t n = ::send(m_fd, pBuff + done, SEND_SIZE - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            m_iSocket = -1; // the service went away
            return 0;
        }
        const int left = remainingMs(end);
        if (left == 0)
            return 0;
        pollfd p{m_fd, POLLOUT, 0};
        poll(&p, 1, left);
    }
    return static_cast<int>(done);
}

const std::uint8_t* EmIMCSService::ReceiveAudioCMD() {
    std::lock_guard<std::mutex> lock(m_receiveMutex);
    if (m_pendingSize < ANSWER_SIZE && m_iSocket == 1 && m_fd >= 0) {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, RECEIVE_POLL_MS) > 0) {
            ssize_t n =
                ::recv(m_fd, m_pending + m_pendingSize, sizeof m_pending - m_pendingSize, MSG_DONTWAIT);
            if (n > 0)
                m_pendingSize += static_cast<std::size_t>(n);
            else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                m_iSocket = -1; // closed by the service: a partial answer is no answer
        }
    }
    if (m_pendingSize < ANSWER_SIZE)
        return nullptr;
    std::memcpy(m_pBuffer, m_pending, ANSWER_SIZE);
    m_pendingSize -= ANSWER_SIZE;
    std::memmove(m_pending, m_pending + ANSWER_SIZE, m_pendingSize);
    return m_pBuffer;
}

std::size_t EmIMCSService::buffered() const {
    std::lock_guard<std::mutex> lock(m_receiveMutex);
    return m_pendingSize;
}

std::shared_ptr<EmAudioCtrlSimulator> EmAudioCtrlSimulator::getInstance() {
    static std::mutex mutex;
    static std::weak_ptr<EmAudioCtrlSimulator> current;
    std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<EmAudioCtrlSimulator> sim = current.lock();
    if (!sim) {
        sim = std::make_shared<EmAudioCtrlSimulator>(EmIMCSService::getInstance());
        current = sim;
    }
    return sim;
}

EmAudioCtrlSimulator::EmAudioCtrlSimulator(std::shared_ptr<EmIMCSService> service)
    : m_service(std::move(service)) {}

EmAudioCtrlSimulator::~EmAudioCtrlSimulator() = default;

int EmAudioCtrlSimulator::ConnectDevice() {
    return m_service->ConnectDevice();
}

void EmAudioCtrlSimulator::SetAudioControl(const void* protocol, int) {
    m_service->SendAudioCMD(0, static_cast<const char*>(protocol));
}

bool EmAudioCtrlSimulator::GetAudioControl(void* protocol, int) {
    const std::uint8_t* answer = m_service->ReceiveAudioCMD();
    if (!answer || !protocol)
        return false;
    std::memcpy(protocol, answer, EmIMCSService::ANSWER_SIZE);
    return true;
}

} // namespace avsim
