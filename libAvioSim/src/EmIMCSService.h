// The link to the outside control service that plays the switcher board's audio side in pass-through
// mode: a TCP client to the address and port of mcs_config.txt. Each audio command goes out as the
// first 64 bytes of the caller's packet record; answers come back as 41-byte packets.
//
// The vsync thread takes the answers and must never wait on the socket: a receive polls for at most
// RECEIVE_POLL_MS, keeps what arrived, and hands out an answer only once all 41 bytes of it are there.
// A service that closed the connection gives no answers (and the link is down until the next
// control resource connects).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace avsim {

struct mcs_addr {
    std::string ip;
    std::string portNo;
    bool portLine = false; // the file has a second line (an empty one reads as port 0)
};

class EmIMCSService {
public:
    static constexpr std::size_t SEND_SIZE = 64;
    static constexpr std::size_t ANSWER_SIZE = 41;
    static constexpr int RECEIVE_POLL_MS = 1;
    // Bound of a connect (a network operation) and of one send.
    static constexpr int CONNECT_GUARD_MS = 30000;
    static constexpr int SEND_GUARD_MS = 1000;

    // The process's client, shared by its control resources.
    static std::shared_ptr<EmIMCSService> getInstance();

    EmIMCSService();
    virtual ~EmIMCSService();
    EmIMCSService(const EmIMCSService&) = delete;
    EmIMCSService& operator=(const EmIMCSService&) = delete;

    // 1 connected (also when it already was), -1 not.
    virtual int ConnectDevice();
    // The next whole answer (41 bytes, valid until the next call), or null.
    virtual const std::uint8_t* ReceiveAudioCMD();
    // Sends 64 bytes from pBuff: the bytes sent, 0 when not connected or on error.
    virtual int SendAudioCMD(int32_t iSocket, const char* pBuff);
    // Reads mcs_config.txt: 0, or -1 when it cannot be opened.
    virtual int GetConfigInfo(mcs_addr* addr);

    bool connected() const { return m_iSocket.load() == 1; }
    // Bytes of an answer received so far and not handed out.
    std::size_t buffered() const;

    // The position of the first t in s after position 0; 0 when absent, at 0, or s empty.
    static std::size_t findchar(const char* s, char t);

private:
    void closeSocket();

    std::atomic<int> m_iSocket{-1};
    std::uint8_t m_pBuffer[ANSWER_SIZE];
    // What arrived of the answers not yet handed out.
    std::uint8_t m_pending[ANSWER_SIZE * 16];
    std::size_t m_pendingSize = 0;
    int m_fd = -1;
    bool m_haveEndpoint = false;
    std::uint32_t m_addr = 0; // network order
    std::uint16_t m_port = 0;
    mutable std::mutex m_connectMutex; // the socket's life
    mutable std::mutex m_sendMutex;
    mutable std::mutex m_receiveMutex;
};

// The thin layer the control resource calls.
class EmAudioCtrlSimulator {
public:
    static std::shared_ptr<EmAudioCtrlSimulator> getInstance();

    explicit EmAudioCtrlSimulator(std::shared_ptr<EmIMCSService> service);
    virtual ~EmAudioCtrlSimulator();

    int ConnectDevice();
    void SetAudioControl(const void* protocol, int cmd_size);
    // Copies the next whole answer (41 bytes) into protocol: true when copied.
    bool GetAudioControl(void* protocol, int cmd_size);
    EmIMCSService& service() { return *m_service; }

private:
    std::shared_ptr<EmIMCSService> m_service;
};

} // namespace avsim
