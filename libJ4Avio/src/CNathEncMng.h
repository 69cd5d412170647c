// One hardware encoder chip: the chip's initialisation and sequence commands filled from presets, the
// public option and parameter records and its own defaults (the MPEG-2 profile-and-level and VBV
// limits), the start and stop of encoding, the stream results handed to the consumer, and the end of a
// capture with its record and callback.
#pragma once

#include "BoardManagers.h"
#include "CEncTrans.h"
#include "CSignalMng.h"
#include "MngSupport.h"

#include <J4Avio/J4AvioDef.h>
#include <cmn/timecode.h>

#include <cstdint>
#include <mutex>

class CPciMemCmdData;

class CNathEncMng : public CBaseMng {
public:
    CNathEncMng(CCmdPkt* builder, IZaz142Base* driver, int option);
    ~CNathEncMng() override;

    virtual int setCaptureCallback(CALLBACKFUNC func, CallBackParam* param);
    virtual int readyToCapture();
    virtual int prepareToCapture(CEncData* consumer, int mode, int request);
    virtual int startCapture(cmn::timecode& system, int frames, const char* startText, const char* endText,
                             int option, int begin, int localDecode);
    virtual int stopCapture(int a, int b);
    virtual int endCapture();
    virtual int startEncode(cmn::timecode& system, EncStartOption* start, int packedTc, int begin);
    virtual int stopEncode(int frames, int a, int b, int packedTc, int tag);
    virtual int GetEncTimeCode();
    virtual int changeVideoFormat(VIDEO_SIZE size, FRAME_RATE rate, CHROMA_FORMAT chroma);
    virtual int changeBitRate(int rate, int vbr, int send);
    virtual int changeGopStructure(int n, int m, int iStart, int closed);
    virtual int changeHeaderParam(char profile, int qExt, int dispExt, int aspect);
    virtual int getBitRate(int* vbr);
    virtual int getGopStructure(int* m, int* iStart, int* closed);
    virtual int setGopStructure(int count, const int* types);
    virtual int setEncOption(int unused, int streamMode, EncOption* option, int& inout);
    virtual int setEncParam(EncParam* param);
    virtual int getEncOption(EncOption& option);
    virtual int getEncParam(EncParam& param);
    virtual int prepareToPciMemCmd(CPciMemCmdData*, int) { return 0; }
    virtual int startPciMemCmd() { return 0; }
    virtual int endPciMemCmd() { return 0; }

    void SetVideoFormat(VidFmtInfo format, CHROMA_FORMAT chroma, int a, int b);
    int Config();
    int SetPresetMode(int preset, int& inout);
    int UpdateSeqParam();
    // One stream result: the packet as the board wrote it, head first.
    int setEsRequest(const std::uint8_t* packet);

    int channel = 0;
    int chip = 0;
    int localDecode = 0;

    // Observation.
    const EncCmdInit& initCommand() const { return m_init; }
    const EncCmdSetSeq& seqCommand() const { return m_seq; }
    int preset() const { return m_preset; }
    int stopFrames() {
        std::lock_guard<std::mutex> l(m_streamMutex);
        return m_stop;
    }

private:
    std::uint32_t& init(int k) { return m_init.body[k]; }
    std::uint32_t& seq(int k) { return m_seq.body[k]; }
    const VidFmt& row() const { return VidFmtRow(m_format.index > 63 ? 2 : m_format.index); }
    bool interlaced() const { return row().scan == 0; }
    void recomputeVbv();
    int localDecodeSend(int wanted);
    int handOver(const std::uint8_t* packet); // with the stream lock held

    CCmdPkt* m_builder;
    IZaz142Base* m_driver;
    CEncData* m_consumer = nullptr;
    EncCmdInit m_init{};
    EncCmdSetSeq m_seq{};
    j4avio::AlignedBuffer m_stream;
    j4avio::AlignedBuffer m_meta;
    int m_capture = 0;
    int m_request = 0;
    int m_mode = 0;
    int m_stop = 0;
    struct Counters {
        int totalBytes, totalFields, gopBytes, gopFields;
    } m_counters[4] = {};
    CALLBACKFUNC m_callback = nullptr;
    CallBackParam* m_callbackParam = nullptr;
    VidFmtInfo m_format{};
    CHROMA_FORMAT m_chroma = 0;
    int m_preset = 0;
    int m_option;
    int m_size = 0, m_rate = 0;
    std::mutex m_streamMutex;
    std::mutex m_tcMutex;
    std::uint32_t m_latest = 0;
};
