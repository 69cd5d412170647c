// Switcher control packets: the board's control resource, raw and typed audio, video and camera
// packets, utility packets with the board's reply, the diagnosis request, the file transfer, and the
// crosspoint commands. Typed packets are built with the one frame codec (<J4Avio/mcs_frame.h>); raw
// packets go out exactly as typed.
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>

#include <J4Avio/mcs_frame.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int RESOURCE_MISC_CTRL = 7;
// Marks m_WaitCount2 as having no reply yet. It cannot be mistaken for a result, because
// CheckUtilityReply returns only 0, 1 or -1.
constexpr int UTILITY_PENDING = static_cast<int>(0xA5A5A5A5);
// Number of bytes in each file transfer. Both directions move exactly this many through
// m_DmaBuffer, so that buffer must be at least this large.
constexpr int FILE_BLOCK = 8700;

// Base 0 lets the word choose its own base: "0x10" is 16, "10" is ten and "010" is octal 8. A word
// that is not a number gives 0, and "-1" gives 0xFFFFFFFF.
std::uint32_t number(const char* word) {
    return static_cast<std::uint32_t>(strtoul(word, nullptr, 0));
}

// The process-wide report parameter and packet buffer of diag (they stay registered after it).
_MCSCommonProtocol g_DiagPacket;
CallBackParam g_DiagParam;

} // namespace

// Bytes 2 and 3 hold the length, high byte first, counted from byte 4. Five counted bytes precede
// the text at byte 9, so a length of 11 leaves six characters, just enough for "ZQM OK". Returns 0
// for OK, -1 for ERROR, and 1 for a reply that has neither or is too short.
int CheckUtilityReply(const unsigned char* packet) {
    const int length = packet[2] * 256 + packet[3];
    if (length <= 5) {
        printf("rslt size error %d\n", length);
        return 1;
    }
    int used = length - 5;
    // The length field can claim up to 65535 bytes; at most 256 bytes of text are read, whatever
    // it says.
    if (used > 256)
        used = 256;
    // line keeps every byte for the output, while text takes only codes 32 to 127 for the search.
    // A control byte in the middle of "ZQM OK" therefore does not hide the match.
    std::string line, text;
    for (int i = 0; i < used; ++i) {
        const unsigned char c = packet[9 + i];
        line += static_cast<char>(c);
        if (c >= 32 && c <= 127)
            text += static_cast<char>(c);
    }
    line += '\n';
    // A reply may come on the report thread: the line goes out whole in one write, so that neither
    // another thread's output nor another console's on the same file breaks into it mid-line.
    flockfile(stdout);
    // Flushing first sends out whatever stdout already holds, so the reply does not share its
    // write with earlier text.
    fflush(stdout);
    fwrite(line.data(), 1, line.size(), stdout);
    fflush(stdout);
    funlockfile(stdout);
    // OK is looked for first, so a reply that contains both phrases counts as a success.
    if (text.find("ZQM OK") != std::string::npos)
        return 0;
    if (text.find("ZQM ERROR") != std::string::npos)
        return -1;
    return 1;
}

// Turns a reply into the result CmdDiag waits for. Only OK (0) or ERROR (-1) is stored and wakes
// the waiter; any other reply is printed and leaves the count pending, so the wait goes on until a
// final answer or the deadline.
int CCommandIf::OnUtilityReply(const unsigned char* packet) {
    if (!packet)
        return -1;
    const int r = CheckUtilityReply(packet);
    if (r > 0)
        return r;
    // The reply is checked and printed before the mutex is taken, so the waiter is not held up by
    // console output.
    std::lock_guard<std::mutex> lock(m_WaitMutex2);
    m_WaitCount2 = r;
    m_WaitCond2.notify_all();
    return r;
}

// The parameter must be the CCommandIf that CmdDiag put there, since the cast cannot check it.
// CmdDiag does not fill dataSize, so whoever delivers the report has to set it; with a zero there
// the report is turned down as invalid.
int callBackRepUtil(CallBackParam* param) {
    FuncTrace trace("callBackRepUtil", 7, g_LogLevel.load());
    if (param && param->parameter && param->buffer && param->bufferSize && param->dataSize)
        return static_cast<CCommandIf*>(param->parameter)
            ->OnUtilityReply(static_cast<const unsigned char*>(param->buffer));
    printf("\n%s: invalid data %p\n", "callBackRepUtil", static_cast<void*>(param));
    return 0;
}

// Returns the cached handle of a slot or opens and caches it. A negative board means the first
// control resource in the list that is cached or can be opened. actual may be null; otherwise it
// receives the slot used, or -1 on failure.
boost::shared_ptr<J4Avio::IJ4AvioControl> CCommandIf::GetControlResource(int board, int* actual) {
    if (actual)
        *actual = -1;
    // m_Control is indexed by slot and only slots 0 to 3 are used, so this test has to come before
    // the array access below.
    if (board > 3) {
        printf("Slot number too large: %d\n", board);
        return {};
    }
    // The lock is held across the open as well, so two callers cannot both find a slot empty and
    // open it twice.
    std::lock_guard<std::mutex> lock(m_ControlLock);
    if (board >= 0 && m_Control[board]) {
        if (actual)
            *actual = board;
        return m_Control[board];
    }
    if (!m_Lib || m_Resources.empty())
        return {};
    // Each record is taken by value, so the pointer given to OpenControlResource refers to a copy
    // and not to the shared list.
    for (auto r : m_Resources) {
        if (r.resourceType != RESOURCE_MISC_CTRL || (board >= 0 && r.slotNumber != board) || r.slotNumber > 3)
            continue;
        const int b = r.slotNumber;
        // This matters for a negative board, which skipped the cache test above: an open slot is
        // reused instead of being opened again.
        if (m_Control[b]) {
            if (actual)
                *actual = b;
            return m_Control[b];
        }
        boost::shared_ptr<J4Avio::IJ4AvioControl> control = m_Lib->OpenControlResource(&r);
        // A failed open caches nothing and moves on to the next matching record, so a later call
        // will try that slot again.
        if (control) {
            m_Control[b] = control;
            if (actual)
                *actual = b;
            return control;
        }
    }
    return {};
}

// Each word after the command name becomes one packet byte, argv[1] being byte 0. kind indexes the
// two message tables and must be 0, 1 or 2 for audio, video or camera.
int CCommandIf::RawControl(int argc, char** argv, int kind) {
    static const char* const titles[] = {"Audio control test", "video control test", "Camera control test"};
    static const char* const sent[] = {"Sent audio command %d slot %d\n", "Sent video command %d slot %d\n",
                                       "Sent camera command %d slot %d\n"};
    printf("%s\n", titles[kind]);
    int board = -1;
    boost::shared_ptr<J4Avio::IJ4AvioControl> control = GetControlResource(-1, &board);
    if (!control) {
        printf("Cannot find Misc control resource\n");
        return -1;
    }
    if (argc < 5) {
        printf("Cannot find size packet in MCS_CMN_PRTCL\n");
        return -1;
    }
    // Packet bytes 2 and 3 give the size, high byte first: the words "1 0x2C" make 1 * 256 + 44 =
    // 300.
    const int size = static_cast<int>((number(argv[3]) & 0xFF) * 256 + (number(argv[4]) & 0xFF));
    // The whole packet is six bytes longer than the size field says: four bytes up to and
    // including that field, and two at the end. With argv[0] counted, a size of 4 needs argc of at
    // least 11; surplus words are ignored. The second test keeps the copy inside the packet
    // structure.
    if (argc <= size + 6 || size + 6 > static_cast<int>(sizeof(_MCSCommonProtocol))) {
        printf("Protocol Error!!(size)\n");
        return -1;
    }
    std::unique_ptr<_MCSCommonProtocol> packet(new _MCSCommonProtocol());
    auto* bytes = reinterpret_cast<std::uint8_t*>(packet.get());
    for (int i = 0; i < size + 6; ++i)
        bytes[i] = static_cast<std::uint8_t>(number(argv[1 + i]));
    int result;
    if (kind == 0)
        result = control->SetAudioControl(packet.get(), size + 6);
    else if (kind == 1)
        result = control->SetVideoControl(packet.get(), size + 6);
    else
        result = control->SetCameraControl(packet.get(), size + 6);
    printf(sent[kind], result, board);
    return result == 0 ? 0 : -1;
}

int CCommandIf::CmdAudioControl(int argc, char** argv) {
    return RawControl(argc, argv, 0);
}
int CCommandIf::CmdVideoControl(int argc, char** argv) {
    return RawControl(argc, argv, 1);
}
int CCommandIf::CmdCameraControl(int argc, char** argv) {
    return RawControl(argc, argv, 2);
}

// Builds a framed packet from body bytes only: the words are the target, the number of bytes, and
// then the bytes themselves. buildFrame adds the rest and returns the length to send.
int CCommandIf::CmdSetAvcam(int argc, char** argv) {
    if (argc < 4 || strncmp(argv[1], "help", 4) == 0) {
        printf("%s [aud / vid / cam] [arg_val] [arg...]\n", argv[0]);
        return -1;
    }
    int kind;
    if (strcmp(argv[1], "aud") == 0)
        kind = 0;
    else if (strcmp(argv[1], "vid") == 0)
        kind = 1;
    else if (strcmp(argv[1], "cam") == 0)
        kind = 2;
    else {
        printf("%s check [aud / vid / cam]\n", argv[0]);
        return -1;
    }
    const long n = static_cast<long>(number(argv[2]));
    // The count must match the words exactly: "aud 2 0x10 0x20" has argc 5, which is 2 + 3.
    // Checking n here, before the vector is sized from it, keeps a zero or oversized count out.
    if (n < 1 || argc != n + 3 || n > static_cast<long>(mcs::FRAME_MAX_BODY)) {
        printf("%s check [arg_val]\n", argv[0]);
        return -1;
    }
    int board = -1;
    boost::shared_ptr<J4Avio::IJ4AvioControl> control = GetControlResource(-1, &board);
    if (!control) {
        printf("Cannot open misc resource slot:%d\n", board);
        return -1;
    }
    std::unique_ptr<_MCSCommonProtocol> packet(new _MCSCommonProtocol());
    std::vector<std::uint8_t> body(static_cast<size_t>(n));
    // Only the low byte of each word is kept, so 0x1FF is sent as 0xFF.
    for (long i = 0; i < n; ++i)
        body[static_cast<size_t>(i)] = static_cast<std::uint8_t>(number(argv[3 + i]));
    // The order follows kind, so the id set and the Set call below stay paired; video packets go
    // out under the switcher ids.
    static const MCS_COMMON_ID_SET ids[] = {mcs::IDS_AUDIO, mcs::IDS_SWITCHER, mcs::IDS_CAMERA};
    const int length = mcs::buildFrame(packet.get(), ids[kind], body.data(), body.size());
    int result;
    if (kind == 0) {
        result = control->SetAudioControl(packet.get(), length);
        printf("SetAudioControl %x slot=%d\n", result, board);
    } else if (kind == 1) {
        result = control->SetVideoControl(packet.get(), length);
        printf("SetVideoControl %x slot=%d\n", result, board);
    } else {
        result = control->SetCameraControl(packet.get(), length);
        printf("SetCameraControl %x slot=%d\n", result, board);
    }
    return result == 0 ? 0 : -1;
}

// Sends 32-bit words as a utility packet. With wait set, the reply is taken from the same packet
// buffer and its text decides the result; without it, the return code of the send does.
int CCommandIf::UtilityPacket(int argc, char** argv, bool wait) {
    printf("%s\n", wait ? "Utility wait" : "Utility test");
    const long n = argc >= 3 ? static_cast<long>(number(argv[1])) : -1;
    // arg_val counts all the words after it, utility_type included: "2 0x01 0x05" has argc 4,
    // which is 2 + 2. Since argc is at least 3, n is at least 1 here. Each word takes four body
    // bytes, hence 4 * n against the limit.
    if (argc < 3 || argc != n + 2 || 4 * n > static_cast<long>(mcs::FRAME_MAX_BODY)) {
        printf("%s [arg_val] [utility_type] [arg...]\n", argv[0]);
        return -1;
    }
    int board = -1;
    boost::shared_ptr<J4Avio::IJ4AvioControl> control = GetControlResource(-1, &board);
    if (!control) {
        printf("Cannot open misc resource slot:%d\n", board);
        return -1;
    }
    std::vector<std::uint8_t> body;
    for (long i = 0; i < n; ++i) {
        const std::uint32_t w = number(argv[2 + i]);
        // Words are sent high byte first: 0x01020304 becomes 01 02 03 04 whatever the byte order
        // of the host.
        body.push_back(static_cast<std::uint8_t>(w >> 24));
        body.push_back(static_cast<std::uint8_t>(w >> 16));
        body.push_back(static_cast<std::uint8_t>(w >> 8));
        body.push_back(static_cast<std::uint8_t>(w));
    }
    std::unique_ptr<_MCSCommonProtocol> packet(new _MCSCommonProtocol());
    const int length = mcs::buildFrame(packet.get(), mcs::IDS_UTILITY, body.data(), body.size());
    const int result = wait ? control->GetUtilityControl(packet.get(), length)
                            : control->SetUtilityControl(packet.get(), length);
    printf("SetUtilityControl %x slot=%d\n", result, board);
    if (!wait)
        return result == 0 ? 0 : -1;
    // After GetUtilityControl the packet is read as the reply and no longer as the request; result
    // has only been printed. A reply with neither OK nor ERROR also ends as -1.
    return CheckUtilityReply(reinterpret_cast<const unsigned char*>(packet.get())) == 0 ? 0 : -1;
}

int CCommandIf::CmdSetUtility(int argc, char** argv) {
    return UtilityPacket(argc, argv, false);
}
int CCommandIf::CmdGetUtility(int argc, char** argv) {
    return UtilityPacket(argc, argv, true);
}

// Registers a report callback, sends the request, then waits up to m_DiagWait for OnUtilityReply
// to store a result. Returns 0 for OK and -1 for ERROR, timeout, no control resource or an
// exception.
int CCommandIf::CmdDiag(int argc, char** argv) {
    if (argc != 2) {
        printf("%s [diag number]\n", argv[0]);
        return 1;
    }
    try {
        int board = -1;
        boost::shared_ptr<J4Avio::IJ4AvioControl> control = GetControlResource(-1, &board);
        if (!control) {
            printf("Cannot open misc resource slot:%d\n", -1);
            return -1;
        }
        const std::uint32_t n = number(argv[1]);
        // The body is a zero word followed by the number, high byte first, the same bytes that
        // UtilityPacket would build from the words "2 0 n".
        const std::uint8_t body[8] = {0,
                                      0,
                                      0,
                                      0,
                                      static_cast<std::uint8_t>(n >> 24),
                                      static_cast<std::uint8_t>(n >> 16),
                                      static_cast<std::uint8_t>(n >> 8),
                                      static_cast<std::uint8_t>(n)};
        // The same buffer receives reports, so text left by an earlier run is cleared before the
        // new frame is built in it.
        memset(&g_DiagPacket, 0, sizeof g_DiagPacket);
        const int length = mcs::buildFrame(&g_DiagPacket, mcs::IDS_UTILITY, body, sizeof body);
        g_DiagParam = CallBackParam{};
        g_DiagParam.parameter = this;
        g_DiagParam.buffer = reinterpret_cast<unsigned char*>(&g_DiagPacket);
        g_DiagParam.bufferSize = static_cast<int>(sizeof(_MCSCommonProtocol));
        control->ReportUtilityControl(callBackRepUtil, &g_DiagParam);
        m_DiagRegistered = true;
        printf("=== Diag Command Send ===\n");
        {
            // The count is set to pending before the request goes out. Done afterwards, it could
            // wipe out a reply that had already arrived, and the wait would run to its deadline.
            std::lock_guard<std::mutex> lock(m_WaitMutex2);
            m_WaitCount2 = UTILITY_PENDING;
        }
        // The request goes from a copy: the library rewrites what it sends, and the report writes its
        // reply into the registered buffer.
        std::unique_ptr<_MCSCommonProtocol> request(new _MCSCommonProtocol(g_DiagPacket));
        control->GetUtilityControl(request.get(), length);
        printf("=== Diag Command Wait ===\n");
        int stored;
        {
            std::unique_lock<std::mutex> lock(m_WaitMutex2);
            const auto deadline = std::chrono::steady_clock::now() + m_DiagWait;
            // The predicate lets a reply that came before the wait end it at once, and it sends a
            // spurious wake-up back to waiting. The steady clock keeps changes of the system time
            // from moving the deadline.
            if (!m_WaitCond2.wait_until(lock, deadline, [&] { return m_WaitCount2 != UTILITY_PENDING; }))
                printf("Timeout Error!!\n");
            stored = m_WaitCount2;
        }
        printf("=== Diag Command End ===\n");
        // A count still pending means that the time ran out, and the marker is turned into -1 so
        // that it does not leave this method.
        return stored == UTILITY_PENDING ? -1 : stored;
    } catch (...) {
        printf("Diag exception\n");
        return -1;
    }
}

// Moves one block of FILE_BLOCK bytes between a local file and the board in the slot given by
// argv[1]. In both directions the board's result is printed, while the return value follows the
// handling of the local file.
int CCommandIf::CmdFileIo(int argc, char** argv) {
    if (argc < 4) {
        printf("%s [read|write] [target file]\n", argv[0]);
        return 1;
    }
    // The board's request carries the path in a 79-character field: a longer path is refused rather
    // than cut to the name of another file.
    if (strlen(argv[3]) > 79) {
        printf("%s [slot] [read|write] [target file]\n", argv[0]);
        printf("   target file: at most 79 characters\n");
        return 1;
    }
    // The 79 characters allowed above plus the terminator fill this buffer exactly, so snprintf
    // does not cut the path.
    char path[80];
    snprintf(path, sizeof path, "%s", argv[3]);
    const int board = static_cast<int>(ParseNumber(argv[1]));
    boost::shared_ptr<J4Avio::IJ4AvioControl> control = GetControlResource(board, nullptr);
    if (!control) {
        printf("Cannot find Misc control resource\n");
        return -1;
    }
    static const MCS_COMMON_ID_SET fileIds = {0x05, 0x50, 0x50};
    // Builds the request for one direction: a read passes 0x77 and 0x01, a write 0x07 and 0x00,
    // and the other five body bytes are the same.
    auto packetFor = [&](std::uint8_t first, std::uint8_t third) {
        std::unique_ptr<_MCSCommonProtocol> packet(new _MCSCommonProtocol());
        const std::uint8_t body[7] = {first, 0x08, third, 0x01, 0x00, 0x01, 0x01};
        mcs::buildFrame(packet.get(), fileIds, body, sizeof body);
        // A file-transfer request asks for an answer; the checksum covers the flag.
        auto* b = reinterpret_cast<std::uint8_t*>(packet.get());
        b[8] = 1;
        // The body takes bytes 9 to 15, so the checksum lies at 9 + 7 = 16. It must be computed
        // after byte 8 is set, because the one from buildFrame was made without the flag.
        b[9 + sizeof body] = mcs::frameChecksum(b, sizeof body);
        return packet;
    };
    if (strncmp(argv[2], "read", 4) == 0) {
        // Opening with "wb" empties an existing file at once, before the board has been asked for
        // anything.
        FILE* f = fopen(path, "wb");
        if (!f) {
            printf("Can't open %s\n", path);
            return 3;
        }
        // m_DmaBuffer is shared, so the lock is held from the null test through the transfer and
        // the file access until this branch returns.
        std::lock_guard<std::mutex> lock(m_BufferLock);
        if (!m_DmaBuffer) {
            printf("Maybe exitting");
            fclose(f);
            return -1;
        }
        auto packet = packetFor(0x77, 0x01);
        // 18 is the full frame: nine bytes before the body, seven of body and two after it. A
        // change to the body size has to be carried over to this number and to the one in the
        // write branch.
        const int result = control->GetFileIoRequest(packet.get(), 18, m_DmaBuffer, FILE_BLOCK);
        printf("GetFileIoRequest %d\n", result);
        const size_t put = fwrite(m_DmaBuffer, 1, FILE_BLOCK, f);
        // fclose writes out what stdio still holds, so a full disk may show up only here; its
        // result counts as much as that of fwrite.
        const bool closed = fclose(f) == 0;
        if (put == static_cast<size_t>(FILE_BLOCK) && closed) {
            printf("GetFileIo Finished %d\n", result);
            return 0;
        }
        printf("FileWrite Err: Act=%x Req=%x\n", static_cast<unsigned>(put), FILE_BLOCK);
        return -1;
    }
    if (strncmp(argv[2], "write", 5) == 0) {
        FILE* f = fopen(path, "rb");
        if (!f) {
            printf("Can't open %s\n", path);
            return 3;
        }
        std::lock_guard<std::mutex> lock(m_BufferLock);
        if (!m_DmaBuffer) {
            printf("Maybe exitting");
            fclose(f);
            return -1;
        }
        const size_t got = fread(m_DmaBuffer, 1, FILE_BLOCK, f);
        fclose(f);
        // A file shorter than 8700 bytes is refused before anything is sent; from a longer one
        // only the first 8700 bytes go out.
        if (got != static_cast<size_t>(FILE_BLOCK)) {
            printf("FileRead Err: Act=%x Req=%x\n", static_cast<unsigned>(got), FILE_BLOCK);
            return -1;
        }
        auto packet = packetFor(0x07, 0x00);
        const int result = control->SetFileIoRequest(packet.get(), 18, m_DmaBuffer, FILE_BLOCK);
        printf("SetFileIoRequest %d\n", result);
        return 0;
    }
    printf("%s [slot] [read|write] [target file]\n", argv[0]);
    return 1;
}

// ----- crosspoints

const std::uint8_t g_FrameMemorySelect[9] = {0x03, 0x07, 0x14, 0xA0, 0x00, 0x80, 0x00, 0x00, 0x01};
// In both templates bytes 4 and 8 are starting values to which send_xpoint adds the port and the
// buffer number. Port 1 with buffer 2 gives 0x05 and 0x0B here, and 0x01 and 0x03 in the frame
// memory template.
const std::uint8_t g_LogoSelect[9] = {0x03, 0x07, 0x14, 0xA0, 0x04, 0x80, 0x00, 0x00, 0x09};

namespace {

struct Name {
    const char* name;
    std::uint8_t code;
};
// An input source takes two bytes in the packet, sent in the order first, second.
struct Name2 {
    const char* name;
    std::uint8_t first, second;
};

// Codes are valid only within their own table: AUX is 1 as an output source, 2 as a select source
// and 3 as an input destination. A name must therefore be looked up in the table that belongs to
// its place in the packet.
const Name kOutSources[] = {{"PGM", 0}, {"AUX", 1}};
const Name kOutDestinations[] = {{"ZQM", 0}, {"KRB512", 1}, {"KRB511", 2}, {"KRB510", 3}, {"STREAM", 4}};
const Name kSelSources[] = {{"PGM1", 0}, {"PGM2", 1}, {"AUX", 2}, {"SMPL", 4}};
const Name kSelDestinations[] = {{"PGM", 0}, {"AUX", 1}, {"NEXT", 2}};
const Name2 kInSources[] = {{"IN1", 0, 0x01},   {"IN2", 0, 0x02},   {"IN3", 0, 0x03},   {"IN4", 0, 0x04},
                            {"IN5", 0, 0x05},   {"IN6", 0, 0x06},   {"HPS", 0, 0x09},   {"FM1", 0, 0x0B},
                            {"FM2", 0, 0x0D},   {"FM3", 0, 0x0F},   {"LOGO1", 0, 0x11}, {"LOGO2", 0, 0x13},
                            {"COLBK", 0, 0x15}, {"WHITE", 0, 0x16}, {"TSG", 0, 0x17},   {"BLACK", 0, 0x18}};
const Name kInDestinations[] = {{"PGM", 0}, {"NEXT", 1}, {"AUX", 3}};
const Name kBuses[] = {{"A-BUS", 0},    {"B-BUS", 1},     {"FG1FILL", 7},  {"FG1SRC", 8},   {"TTL1FILL", 9},
                       {"TTL1SRC", 10}, {"TTL2FILL", 11}, {"TTL2SRC", 12}, {"FG2FILL", 13}, {"FG2SRC", 14}};
const std::uint8_t* const kFrameMemoryTemplate = g_FrameMemorySelect;
const std::uint8_t* const kLogoTemplate = g_LogoSelect;

// The array size is deduced, so rows can be added without touching the search. Matching is exact
// and case-sensitive; the result points into the table, or is null if the name is not there.
template <class T, size_t N> const T* find(const T (&table)[N], const char* name) {
    for (const T& row : table)
        if (strcmp(row.name, name) == 0)
            return &row;
    return nullptr;
}

template <class T, size_t N> void listNames(const char* head, const T (&table)[N]) {
    printf("%s\n", head);
    for (const T& row : table)
        printf("   %s\n", row.name);
}

// Gives printf a real string for a failed lookup. The argument name is evaluated before the call,
// which is why callers guard src->name themselves.
const char* nameOf(const void* row, const char* name) {
    return row ? name : "(null)";
}

} // namespace

// Frames a crosspoint body and sends it to the first control resource available. Returns -1 for a
// bad length or a missing resource, otherwise the result of SetVideoControl.
int send_xpoint(CCommandIf* cmd, int length, const std::uint8_t* body, int port, int buffer) {
    FuncTrace trace("send_xpoint", 7, cmd->LogLevel());
    std::uint8_t bytes[mcs::FRAME_MAX_BODY];
    if (length < 0 || static_cast<size_t>(length) > sizeof bytes)
        return -1;
    // The body is copied so that the shared const templates stay unchanged from one call to the
    // next.
    memcpy(bytes, body, static_cast<size_t>(length));
    // A length of 9 is what marks a buffer select; the 6 and 7 byte bodies go out as given, and
    // their callers pass 0 for port and buffer. A new 9 byte command would have these two bytes
    // altered as well.
    if (length == 9) {
        bytes[4] = static_cast<std::uint8_t>(bytes[4] + port);
        bytes[8] = static_cast<std::uint8_t>(bytes[8] + buffer);
    }
    std::unique_ptr<_MCSCommonProtocol> packet(new _MCSCommonProtocol());
    const int size = mcs::buildFrame(packet.get(), mcs::IDS_SWITCHER, bytes, static_cast<size_t>(length));
    boost::shared_ptr<J4Avio::IJ4AvioControl> control = cmd->GetControlResource(-1, nullptr);
    if (!control) {
        printf("Cannot find Misc control resource\n");
        return -1;
    }
    return control->SetVideoControl(packet.get(), size);
}

int CCommandIf::CmdXpOutput(int argc, char** argv) {
    if (argc < 3 || strncmp(argv[1], "help", 4) == 0) {
        printf("Output cross point: Source Destination\n");
        listNames("Source", kOutSources);
        listNames("Destination", kOutDestinations);
        return 1;
    }
    const Name* src = find(kOutSources, argv[1]);
    // The destination is looked up only once the source is known, so a wrong source prints
    // "(null)" for both names.
    const Name* dst = src ? find(kOutDestinations, argv[2]) : nullptr;
    int result = -1;
    if (src && dst) {
        // The destination comes before the source: PGM to KRB510 ends in 0x03, 0x00. In the
        // crosspoint bodies the second byte equals the number of bytes after it, here 4, and has
        // to follow any change of length.
        const std::uint8_t body[6] = {0x03, 0x04, 0x20, 0xB3, dst->code, src->code};
        result = send_xpoint(this, 6, body, 0, 0);
    }
    printf("Output cross point %s %s result %d\n", nameOf(src, src ? src->name : ""),
           nameOf(dst, dst ? dst->name : ""), result);
    return result;
}

int CCommandIf::CmdXpSelOut(int argc, char** argv) {
    if (argc < 3 || strncmp(argv[1], "help", 4) == 0) {
        printf("Output select: Source Destination\n");
        listNames("Source", kSelSources);
        listNames("Destination", kSelDestinations);
        return 1;
    }
    const Name* src = find(kSelSources, argv[1]);
    const Name* dst = src ? find(kSelDestinations, argv[2]) : nullptr;
    int result = -1;
    if (src && dst) {
        // Here a fixed 0x09 stands between the destination and the source: PGM2 to NEXT ends in
        // 0x02, 0x09, 0x01.
        const std::uint8_t body[7] = {0x03, 0x05, 0x20, 0xB4, dst->code, 0x09, src->code};
        result = send_xpoint(this, 7, body, 0, 0);
    }
    printf("Output point select %s %s result %d\n", nameOf(src, src ? src->name : ""),
           nameOf(dst, dst ? dst->name : ""), result);
    return result;
}

int CCommandIf::CmdXpInput(int argc, char** argv) {
    if (argc < 3 || strncmp(argv[1], "help", 4) == 0) {
        printf("Input cross point: Source Destination UseBus\n");
        listNames("Source", kInSources);
        listNames("Destination", kInDestinations);
        listNames("UseBus", kBuses);
        return 1;
    }
    const Name2* src = find(kInSources, argv[1]);
    const Name* dst = src ? find(kInDestinations, argv[2]) : nullptr;
    if (!src || !dst) {
        printf("Input cross point %s %s %s result %d\n", nameOf(src, src ? src->name : ""),
               nameOf(dst, dst ? dst->name : ""), "(null)", -1);
        return -1;
    }
    const char* busName = argc >= 4 ? argv[3] : "A-BUS";
    const Name* bus = find(kBuses, busName);
    std::uint8_t busByte = 0x80;
    // The bus code is combined with 0x80, so FG1SRC (8) becomes 0x88. A-BUS has code 0 and keeps
    // plain 0x80. An unknown bus name is not an error: it falls back to A-BUS, and busName is
    // changed so that the printed line shows the bus really used.
    if (bus && bus->code != 0)
        busByte = static_cast<std::uint8_t>(0x80 | bus->code);
    else
        busName = "A-BUS";
    // IN3 to AUX over B-BUS gives 0x03, 0x04, 0x03, 0x81, 0x00, 0x03: the destination, the bus,
    // then the two source bytes.
    const std::uint8_t body[6] = {0x03, 0x04, dst->code, busByte, src->first, src->second};
    const int result = send_xpoint(this, 6, body, 0, 0);
    printf("Input cross point %s %s %s result %d\n", src->name, dst->name, busName, result);
    return result;
}

namespace {

// The frame memory and LOGO buffer selects: a port and a buffer number into the select's template.
int selectBuffer(CCommandIf* cmd, int argc, char** argv, const std::uint8_t* templ, const char* what) {
    if (argc < 3 || strncmp(argv[1], "help", 4) == 0) {
        printf("%s buffer select: port_number buffer_number\n", what);
        return 1;
    }
    const int port = static_cast<int>(ParseNumber(argv[1]));
    const int buffer = static_cast<int>(ParseNumber(argv[2]));
    // The template must have nine bytes, since this length is what makes send_xpoint add the port
    // and the buffer number.
    const int result = send_xpoint(cmd, 9, templ, port, buffer);
    printf("Select %s %d buffer %d result %d\n", what, port, buffer, result);
    return result;
}

} // namespace

int CCommandIf::CmdXpFm(int argc, char** argv) {
    return selectBuffer(this, argc, argv, kFrameMemoryTemplate, "Frame memory");
}

int CCommandIf::CmdXpLogo(int argc, char** argv) {
    return selectBuffer(this, argc, argv, kLogoTemplate, "LOGO");
}
