// Audio and ancillary metadata between host and one board. The board carries both as one stream of
// 128-byte packets; the host sees an audio buffer (sample groups) and a metadata buffer (entries with
// their line). Receive splits and checks the stream against the audio cadence (substituting silence and
// the last good metadata when it is wrong); transmit merges the buffers into a ring of 128 KiB slots.
//
// Host audio buffer: byte 0 the number of groups; group j's descriptor at 16 + 8j (byte 0 type 17 or
// 18, bytes 6-7 length); type-17 samples at 256 + 6144j, type-18 samples at 256 + 32768j.
// Host metadata buffer: byte 0 the number of entries (at most 12); entry j's descriptor at 16 + 8j
// (byte 0 type, bytes 4-5 line, bytes 6-7 length); its bytes at 256 + 320j.
#pragma once

#include "BoardManagers.h"
#include "FrameLog.h"
#include "MngSupport.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

// 48 kHz samples in each of five consecutive frames, by cadence row.
extern const int FIVE_SEQ_SAMPLE[8][5];

// Silence packets for `samples` samples of the given type (17 or 18) in a 131,072-byte buffer; the
// halves' sizes go to firstHalf and secondHalf; returns total / 2.
int make_audio_silent_data(unsigned char* buffer, int* firstHalf, int* secondHalf, int samples, int type);

// What a merge produced.
struct AudioMergeInfo {
    std::uint32_t groupPresent;
    int lastType18;
    int samples;
    int field1Bytes;
    int field2Bytes;
    int audioBytes;
    int errors;
};

class CAudioMng : public IAudioMngFace {
public:
    static constexpr int STAGING_SIZE = 262144;
    static constexpr int SLOT = 131072;
    static constexpr int SAVED_META = 12288;

    CAudioMng(CCmdPkt* builder, IZaz142Base* driver);
    ~CAudioMng() override;

    int SetMemMap(BoardCmdSetMemMap* map) override;
    int ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) override;
    virtual int setRxMetaAudioMode(int mode, int option);
    virtual int setTxMetaAudioMode(int mode, int flags);
    virtual int getMetaAudioData(FrameLog* request, unsigned char* meta, unsigned char* audio);
    virtual int setMetaAudioData(unsigned char* meta, unsigned char* audio, int address, int flags,
                                 int target, int code, int* remaining);
    virtual int setMetaDataEntry(unsigned kind, unsigned index, unsigned c, unsigned d, unsigned short e,
                                 unsigned short f, bool enable);

    int SetVideoFormat(VidFmtInfo info) override;
    int SetClearDone(int mask) override;
    void ResetClearDone(int mask);
    int WaitClearDone(int mask);
    int getAudioSample() const;
    // Splits `length` bytes of stream into the two host buffers; `samples` (8 entries) gets each group's
    // sample count. Returns the number of foreign packets.
    int splitAudioMetaData(unsigned char* meta, unsigned char* audio, const unsigned char* stream,
                           int* samples, int length);
    // Merges the host buffers into `out` (field-1 metadata, field-2 metadata, audio, each padded).
    void mergeAudioMetaData(const unsigned char* meta, const unsigned char* audio, unsigned char* out,
                            AudioMergeInfo& info);
    void makeDummyAudio(unsigned char* meta, unsigned char* audio);

    // Observation.
    int cadenceRow() const { return m_cadenceRow; }
    int cadencePosition() const { return m_cadencePosition; }
    int lowCount() const { return m_low; }
    int highCount() const { return m_high; }
    int usableSlots() const { return m_usableSlots; }
    int substitutions() const { return m_substitutions; }
    const j4avio::AreaRecord& txRing() const { return m_txRing; }
    const j4avio::AreaRecord& rxArea() const { return m_rxArea; }

protected:
    void storeTxRing(const BoardCmdSetMemMap& area);
    static int checkPair(BoardCmdSetMemMap* map, int entry, const MemMapInfo* info, int pair,
                         std::uint32_t minSize, std::uint32_t maxSize, std::uint32_t minStart,
                         const j4avio::AreaRecord& current);

    CCmdPkt* m_builder;
    IZaz142Base* m_driver;
    std::uint32_t m_txCounter = 0;
    int m_cadencePosition = 0;
    int m_low = 0;
    int m_high = 0;
    int m_cadenceRow = 7;
    int m_rxMode = 1;
    VidFmtInfo m_format{};
    j4avio::AlignedBuffer m_staging;
    j4avio::AlignedBuffer m_savedMeta;
    int m_savedLength = 0;
    int m_substitutions = 0;
    j4avio::AreaRecord m_txRing;
    j4avio::AreaRecord m_rxArea;
    int m_usableSlots = 15;
    std::condition_variable m_clearCv;
    std::mutex m_clearMutex;
    bool m_clearDone = false;
};

class CAudioMngKrb : public CAudioMng {
public:
    CAudioMngKrb(CCmdPkt* builder, IZaz142Base* driver) : CAudioMng(builder, driver) {}
    int SetMemMap(BoardCmdSetMemMap* map) override;
    int ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) override;

private:
    BoardCmdSetMemMap m_own{0, 0};
};

class CAudioMngZqm : public CAudioMng {
public:
    CAudioMngZqm(CCmdPkt* builder, IZaz142Base* driver);
    int SetMemMap(BoardCmdSetMemMap* map) override;
    int ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) override;
};
