#include "EmCameraSerial.h"

#include "EmPaths.h"

#include <boost/asio/buffer.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace avsim {

namespace {
const char* const CAMERA_SERAL_FILE = "camera_port_config.ini";
// A write to a line that does not drain (nobody at the other end) gives up after this long.
constexpr int WRITE_GUARD_MS = 2000;
} // namespace

std::shared_ptr<EmCameraSerial> EmCameraSerial::acquire() {
    static std::mutex mutex;
    static std::weak_ptr<EmCameraSerial> current;
    std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<EmCameraSerial> line = current.lock();
    if (!line) {
        line = std::make_shared<EmCameraSerial>();
        current = line;
    }
    return line;
}

std::string EmCameraSerial::GetPortNameFromFile() {
    return "/dev/" + firstWordOfFile(configFilePath(CAMERA_SERAL_FILE), "no camera line is opened");
}

EmCameraSerial::EmCameraSerial() {
    std::memset(m_cameraSerialDataBuf, 0, sizeof m_cameraSerialDataBuf);
    std::memset(m_serialDatabuf, 0, sizeof m_serialDatabuf);
}

EmCameraSerial::~EmCameraSerial() {
    CloseSerial();
}

bool EmCameraSerial::isOpen() const {
    std::lock_guard<std::mutex> lock(m_criticalSectionMute);
    return m_pSp && m_pSp->is_open();
}

bool EmCameraSerial::OpenSerial(const PortParam_t& param) {
    std::lock_guard<std::mutex> state(m_stateMutex);
    if (m_pThread.joinable())
        return true; // one port per line; a second control resource shares it
    try {
        {
            std::lock_guard<std::mutex> lock(m_criticalSectionMute);
            m_pSp.reset(new boost::asio::serial_port(m_ioSev));
            m_pSp->open(livePath(param.porName));
        }
        SetSerialParam(param);
        m_pTimerOut.reset(new boost::asio::steady_timer(m_ioSev));
        m_isThreadEnd = false;
        m_pThread = std::thread([this] { Run(); });
        return true;
    } catch (...) {
    }
    // Anything that failed leaves the line closed.
    std::lock_guard<std::mutex> lock(m_criticalSectionMute);
    boost::system::error_code ec;
    if (m_pSp)
        m_pSp->close(ec);
    m_pSp.reset();
    m_pTimerOut.reset();
    return false;
}

void EmCameraSerial::CloseSerial() {
    std::lock_guard<std::mutex> state(m_stateMutex);
    {
        std::lock_guard<std::mutex> wait(m_waitMutex);
        m_isThreadEnd = true;
    }
    m_waitCv.notify_all();
    // The reader ends within its current window (at most 100 ms).
    if (m_pThread.joinable())
        m_pThread.join();
    std::lock_guard<std::mutex> lock(m_criticalSectionMute);
    boost::system::error_code ec;
    if (m_pTimerOut)
        m_pTimerOut->cancel();
    m_pTimerOut.reset();
    m_ioSev.stop();
    if (m_pSp)
        m_pSp->close(ec);
    m_pSp.reset();
    m_ioSev.restart();
}

void EmCameraSerial::SetSerialParam(const PortParam_t& param) {
    using namespace boost::asio;
    std::lock_guard<std::mutex> lock(m_criticalSectionMute);
    if (!m_pSp || !m_pSp->is_open())
        return;
    m_pSp->set_option(serial_port_base::baud_rate(param.baud_rate));
    m_pSp->set_option(serial_port_base::flow_control(param.flow_control));
    m_pSp->set_option(serial_port_base::parity(param.parity));
    m_pSp->set_option(serial_port_base::stop_bits(param.stop_bits));
    m_pSp->set_option(serial_port_base::character_size(param.character_size));
    m_portParam = param;
}

void EmCameraSerial::GetSerialParam(PortParam_t& param) const {
    std::lock_guard<std::mutex> lock(m_criticalSectionMute);
    param = m_portParam;
}

ssize_t EmCameraSerial::SetCameraControl(const MCS_CMN_PRTCL* protocol, ssize_t cmd_size) {
    if (!protocol || cmd_size <= 11 || cmd_size > static_cast<ssize_t>(sizeof(MCS_CMN_PRTCL)))
        return 0;
    std::lock_guard<std::mutex> lock(m_criticalSectionMute);
    return SendData(protocol->cmd_data_hoot, cmd_size - 11);
}

void EmCameraSerial::GetCameraControl(MCS_CMN_PRTCL* protocol, ssize_t& cmd_size) {
    cmd_size = 0;
    if (!protocol)
        return;
    ReadData(protocol->cmd_data_hoot, cmd_size);
}

ssize_t EmCameraSerial::SendData(const unsigned char* pSendData, ssize_t size) {
    if (!pSendData || !m_pSp || !m_pSp->is_open())
        return 0;
    const int fd = m_pSp->native_handle();
    ssize_t done = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WRITE_GUARD_MS);
    while (done < size) {
        ssize_t n = ::write(fd, pSendData + done, static_cast<size_t>(size - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return 0;
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return 0;
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
    return done;
}

void EmCameraSerial::StoreData(const unsigned char* pSerialDataBuf, ssize_t size) {
    if (!pSerialDataBuf || size <= 0)
        return;
    std::lock_guard<std::mutex> lock(m_ringMutex);
    std::size_t w = m_writePoint.load(std::memory_order_relaxed);
    for (ssize_t i = 0; i < size; ++i) {
        m_cameraSerialDataBuf[w] = pSerialDataBuf[i];
        w = (w + 1) % RING_SIZE;
    }
    m_writePoint.store(w, std::memory_order_release);
}

void EmCameraSerial::ReadData(unsigned char* pReadData, ssize_t& size) {
    size = 0;
    if (!pReadData)
        return;
    std::lock_guard<std::mutex> lock(m_ringMutex);
    const std::size_t remembered = m_readPoint.load(std::memory_order_relaxed);
    const std::size_t w = m_writePoint.load(std::memory_order_acquire);
    std::size_t r = remembered;
    std::size_t out = 0;
    while (r != w) {
        // A run longer than a VISCA packet restarts at the first output byte.
        if (out == REPLY_MAX)
            out = 0;
        const unsigned char b = m_cameraSerialDataBuf[r];
        pReadData[out++] = b;
        r = (r + 1) % RING_SIZE;
        if (b == 0xFF) {
            m_readPoint.store(r, std::memory_order_release);
            size = static_cast<ssize_t>(out);
            return;
        }
    }
    // No 0xFF yet: the partial reply stays in the ring for a later call.
    std::memset(pReadData, 0xFF, out);
}

std::size_t EmCameraSerial::pending() const {
    std::lock_guard<std::mutex> lock(m_ringMutex);
    return (m_writePoint.load() + RING_SIZE - m_readPoint.load()) % RING_SIZE;
}

void EmCameraSerial::Run() {
    try {
        while (!m_isThreadEnd) {
            {
                std::lock_guard<std::mutex> lock(m_criticalSectionMute);
                if (!m_pSp || !m_pSp->is_open() || !m_pTimerOut)
                    break;
                std::size_t got = 0;
                // One read of up to 64 bytes, given up after 100 ms; what arrives ends the window.
                m_pSp->async_read_some(boost::asio::buffer(m_serialDatabuf),
                                       [this, &got](const boost::system::error_code&, std::size_t n) {
                                           got = n;
                                           m_pTimerOut->cancel();
                                       });
                m_pTimerOut->expires_after(std::chrono::milliseconds(WINDOW_MS));
                m_pTimerOut->async_wait([this](const boost::system::error_code& ec) {
                    if (!ec) {
                        boost::system::error_code ignored;
                        m_pSp->cancel(ignored);
                    }
                });
                m_ioSev.restart();
                m_ioSev.run();
                if (got > 0)
                    StoreData(m_serialDatabuf, static_cast<ssize_t>(got));
            }
            std::unique_lock<std::mutex> wait(m_waitMutex);
            m_waitCv.wait_for(wait, std::chrono::milliseconds(WINDOW_MS),
                              [this] { return m_isThreadEnd.load(); });
        }
    } catch (...) {
        // A failing port ends the reader quietly; replies already in the ring stay.
    }
}

} // namespace avsim
