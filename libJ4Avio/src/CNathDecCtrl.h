// One stream into one hardware decoder: the decode command template, chunks written to board memory
// by DMA with one decode command each, the count of commands the decoder has not yet echoed, the feed
// that asks the source for more as commands complete, speed, direction, step and scrub, stored
// positions, and the ended decode with its confirmed termination.
//
// Lock A guards the bank, the feed and the termination flag (the source is asked for data with it
// held); lock B guards the display values. The outstanding count is shared by the sending threads and
// the result thread and is atomic.
#pragma once

#include "BoardManagers.h"
#include "CBankMng.h"
#include "CEncTrans.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

struct StreamHead {
    std::uint8_t bytes[128];
};

// One elementary-stream chunk as the codec interface hands it over (24 bytes).
struct DecEsInfo {
    std::int32_t channel;
    std::uint32_t word;    // copied into the decode command's word 5
    std::uint32_t address; // board address of the chunk
    std::int32_t size;
    std::uint8_t info8;   // -> word 8
    std::uint8_t info16;  // -> word 16
    std::uint8_t info[5]; // -> words 10-14
    std::uint8_t flag;    // -> word 15
};
static_assert(sizeof(DecEsInfo) == 24, "chunk record");

class CNathDecCtrl : public CBaseObject {
public:
    CNathDecCtrl(CCmdPkt* builder, IZaz142Base* driver, std::uint8_t* slice);
    ~CNathDecCtrl() override;

    void setDecDataClass(CDecData* source, int channel);
    // The next picture position, kept with its top bit flipped.
    void setStartPosition(int start) { m_position = static_cast<std::uint32_t>(start) ^ 0x80000000u; }
    // A start plays on from where the stream is: no cue-up target of an earlier stored status remains.
    void clearTarget() { m_target = 0; }
    void setBankParameter(int bankMode, int maxOutstanding, int start, int end);
    void resetDecoder(int unused, int clear);
    void setSpeed(int speed, int percent, int option);
    int preSetVideo(int first, int max, int skip);
    int startDecode(int tag);
    int stopDecode();
    int endDecode(int wait);
    int stepDecode(int direction, int count);
    int scrubDecode(int position, int speed, int preload, int mode);
    int cueUpDecode(int position, int target, int speed, int option, int reset);
    void resetBuffer();
    int storeDecodeStatus();
    int loadDecodeStatus();
    int sendStream(const DecEsInfo* info, std::uint8_t* data);
    int setResult(const DecCmdInfo* echo);
    void setDecodeDone(int number, int word2, int word3, int flagA, int flagB);
    int getDisplayNum(int& a, int& b, int& c);

    std::atomic<int> playState{0};

    // Observation.
    int speed() const { return m_speed; }
    int direction() const { return static_cast<int>(m_template.body[9 - 4]); }
    int outstanding() const { return m_outstanding.load(); }
    std::uint32_t position() const { return m_position; }
    int target() const { return m_target; }
    int channel() const { return static_cast<int>(m_template.body[0]); }
    bool endFlag() {
        std::lock_guard<std::mutex> l(m_lockA);
        return m_template.body[11 - 4] != 0;
    }
    CBankMng& bank() { return *m_bank; }
    std::mutex& lockA() { return m_lockA; }

private:
    bool attached() const { return static_cast<std::int32_t>(m_template.body[0]) != -1; }
    int playEs(int send, int max); // with lock A held
    int transient();
    int scrubVideo(int p);
    void initParameters();

    CCmdPkt* m_builder;
    IZaz142Base* m_driver;
    CDecData* m_source = nullptr;
    CBankMng* m_bank;
    StreamHead m_head{};
    DecCmdInfo m_template{};
    // The template's two argument words: written by the feed, read by the sending thread.
    std::atomic<std::uint32_t> m_args[2] = {{0}, {0}};
    std::uint8_t* m_slice;
    int m_clearMode = 0;
    std::atomic<int> m_outstanding{0};
    int m_maxOutstanding = 0;
    int m_bankMode = 0;
    int m_speed = 0;
    int m_option = 0;
    std::uint32_t m_position = 0x80000000u;
    int m_target = 0;
    int m_lastScrub = -1;
    int m_lastScrubSpeed = 0;
    int m_preSent = -1;
    int m_display = 0, m_display2 = 0, m_display3 = 0, m_flagA = 0, m_flagB = 0;
    std::mutex m_lockA;
    std::mutex m_lockB;
    std::mutex m_tailMutex; // the 1 KiB tail block of the slice
    bool m_termDone = false;
    std::condition_variable m_termCv;
};
