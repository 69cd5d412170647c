// The camera serial line of the pass-through mode: PTZ cameras on a serial port of the host instead of
// the switcher board's camera port. A reader thread collects what the cameras send into a 1 KiB ring
// in 100 ms read windows; the vsync takes one VISCA reply (up to its 0xFF, at most 16 bytes) at a time;
// commands are written from the caller's thread.
//
// The ring has its own lock, so taking a reply never waits for a read window: the vsync thread is not
// held up by the port. Writes and read windows share the port's lock.
#pragma once

#include <J4Avio/J4AvioDef.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/serial_port.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

namespace avsim {

typedef struct tagPortParam_t {
    std::string porName;
    unsigned baud_rate = 9600;
    boost::asio::serial_port_base::parity::type parity = boost::asio::serial_port_base::parity::none;
    boost::asio::serial_port_base::flow_control::type flow_control =
        boost::asio::serial_port_base::flow_control::none;
    boost::asio::serial_port_base::stop_bits::type stop_bits = boost::asio::serial_port_base::stop_bits::one;
    unsigned character_size = 8;
} PortParam_t;

class EmCameraSerial {
public:
    static constexpr std::size_t RING_SIZE = 1024;
    static constexpr std::size_t READ_SIZE = 64;
    static constexpr std::size_t REPLY_MAX = 16; // the longest VISCA packet
    static constexpr int WINDOW_MS = 100;

    // The process's line, shared by its control resources; closed when the last one lets go.
    static std::shared_ptr<EmCameraSerial> acquire();
    // "/dev/" and the first word of camera_port_config.ini ("/dev/" alone without one).
    static std::string GetPortNameFromFile();

    EmCameraSerial();
    ~EmCameraSerial();
    EmCameraSerial(const EmCameraSerial&) = delete;
    EmCameraSerial& operator=(const EmCameraSerial&) = delete;

    // Opens param.porName (a device path, resolved as live state) with the settings of param and starts
    // the reader. true when open and reading (also when it already was).
    bool OpenSerial(const PortParam_t& param);
    // Ends the reader and closes the port; returns at once when nothing is open.
    void CloseSerial();
    bool isOpen() const;
    // With an open port: applies the settings (throws what the port refuses, m_portParam unchanged).
    void SetSerialParam(const PortParam_t& param);
    void GetSerialParam(PortParam_t& param) const;

    // Writes the packet's body (cmd_size - 11 bytes) to the port: the bytes written, 0 otherwise.
    ssize_t SetCameraControl(const MCS_CMN_PRTCL* protocol, ssize_t cmd_size);
    // One reply into the packet body; cmd_size gets its length (0: none complete yet).
    void GetCameraControl(MCS_CMN_PRTCL* protocol, ssize_t& cmd_size);

    // The ring (public for the ring's own tests).
    void StoreData(const unsigned char* pSerialDataBuf, ssize_t size);
    void ReadData(unsigned char* pReadData, ssize_t& size);
    std::size_t pending() const;

private:
    ssize_t SendData(const unsigned char* pSendData, ssize_t size);
    void Run();

    std::atomic<std::size_t> m_writePoint{0};
    std::atomic<std::size_t> m_readPoint{0};
    std::atomic<bool> m_isThreadEnd{false};
    unsigned char m_cameraSerialDataBuf[RING_SIZE];
    unsigned char m_serialDatabuf[READ_SIZE];
    PortParam_t m_portParam;
    boost::asio::io_context m_ioSev;
    std::unique_ptr<boost::asio::steady_timer> m_pTimerOut;
    std::unique_ptr<boost::asio::serial_port> m_pSp;
    std::thread m_pThread;
    mutable std::mutex m_criticalSectionMute; // the port: read windows and writes
    mutable std::mutex m_ringMutex;           // the ring's bytes
    std::mutex m_stateMutex;                  // open and close
    std::mutex m_waitMutex;                   // pauses between windows
    std::condition_variable m_waitCv;
};

} // namespace avsim
