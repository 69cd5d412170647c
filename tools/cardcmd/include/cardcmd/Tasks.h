// The console's streaming tasks: the baseband loop (receive, pass, output, with the audio in
// "test.wav"), playout from files paced by the frame sync, capture to files or to the frame-memory
// controls, encode to an elementary-stream file and the decode task. Each is a CThreadBase whose main
// procedure runs on slot 0; a stop never waits for a frame that cannot come, and every slot is joined
// before the task's members go.
#pragma once

#include <cardcmd/Buffering.h>
#include <cardcmd/FrameMemory.h>

#include <J4Avio/IJ4AvioLib.h>
#include <ctb/CThreadBase.h>

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

typedef void (*TaskDoneFunc)(void*);

// Bytes of one picture by bit depth code and pixel format, rounded up to 256; 0 for other combinations.
std::uint64_t BbFrameSize(int width, int height, int bitDepth, int pixelFormat);

// The timecode enc_init hands the encoder to add: -settc frames (reduced modulo the frames of a day)
// in the 30-frame mode that -tcmode's bits 0 (drop frame) and 4 (1000/1001) choose; frame -1 (none) for
// a negative count.
cmn::timecode EncAddTimecode(long long frames, int tcmode);

// Size in bytes of the ".aud" record of one frame's metadata and audio areas (the card layout).
std::uint32_t AudioRecordSize(const unsigned char* meta, const unsigned char* audio);
// Packs the areas into a record at out (capacity bytes): its length, or 0 when it does not fit or the
// areas' counts and lengths run outside them.
std::uint32_t PackAudioRecord(const unsigned char* meta, const unsigned char* audio, unsigned char* out,
                              std::uint32_t capacity);
// Unpacks a record into a work area (metadata at 0, audio at 0x3000, 0x20000 bytes cleared first):
// false when the record's counts and lengths do not fit the record or the areas.
bool UnpackAudioRecord(const unsigned char* record, std::uint32_t length, unsigned char* work);

class CBbInOut : public CThreadBase {
public:
    CBbInOut(boost::shared_ptr<J4Avio::IJ4AvioVideo> rx, boost::shared_ptr<J4Avio::IJ4AvioVideo> tx);
    virtual ~CBbInOut();

    int SetBbParam(int width, int height, int bitDepth, int ddrFormat, int pixelFormat, int resize);
    int Init(int selector, int target, std::uint64_t bufferBytes, TaskDoneFunc done, void* doneArg,
             bool wait);
    virtual int Start(int timeCode, int timeInfo, bool relative, int spare);
    virtual int Stop(int timeCode, int timeInfo, bool relative, std::uint32_t timeout);
    virtual bool IsTaskActive() const { return CThreadBase::IsActive(0); }
    virtual void SetDebugLevel(int level) { m_DebugLevel = level; }
    int ThreadCore(int slot) override;
    static int NotifyRxFunc(CallBackParam* param);

    int m_InputNumber = 0;
    int m_OutputNumber = 0;
    std::uint64_t FrameSize() const { return m_FrameSize; }

private:
    int BbInOutMain();
    int BbInOutRx();
    int BbInOutCx();
    int BbInOutTx();
    int SetUp();
    void FreeBuffers();
    void OpenWave();
    void CloseWave();
    void AppendAudio(const unsigned char* area);

    boost::shared_ptr<J4Avio::IJ4AvioVideo> m_Rx, m_Tx;
    TaskDoneFunc m_Done = nullptr;
    void* m_DoneArg = nullptr;
    std::uint64_t m_FrameSize = 0;
    std::deque<unsigned char*> m_Free, m_Received, m_Ready;
    int m_Ticket = -1;
    int m_RxPortType = 16, m_TxPortType = 4;
    int m_Width = 1920, m_Height = 1080, m_BitDepth = 2, m_Ddr = 0, m_Pixel = 0, m_Resize = 0;
    std::int64_t m_Target = 0;
    std::int64_t m_RxCount = 0, m_CxCount = 0, m_TxCount = 0;
    int m_DebugLevel = 4;
    CallBackParam m_Param{};
    FILE* m_Wave = nullptr;
    int m_Channels = 2, m_Bits = 24, m_BytesPerSample = 3, m_Rate = 48000;
    std::atomic<bool> m_Started{false}; // a stop before the start ends the task without touching the card
};

class CBbOut : public CThreadBase {
public:
    CBbOut(boost::shared_ptr<J4Avio::IJ4AvioVideo> out, boost::shared_ptr<J4Avio::IJ4AvioVSync> vsync);
    virtual ~CBbOut();

    int SetBbParam(int width, int height, int bitDepth, int ddrFormat, int pixelFormat);
    int Init(const char* frameFile, const char* audioFile, int portType, int target, int mode,
             std::uint64_t bufferBytes, TaskDoneFunc done, void* doneArg, bool wait);
    virtual int Start(int timeCode, int timeInfo, bool relative, int spare);
    virtual int Stop(int timeCode, int timeInfo, bool relative, std::uint32_t timeout);
    virtual bool IsTaskActive() const { return CThreadBase::IsActive(0); }
    virtual void SetDebugLevel(int level) { m_DebugLevel = level; }
    int ThreadInit(int slot) override;
    int ThreadCore(int slot) override;
    static int NotifyTxFunc(CallBackParam* param);

    int m_OutputNumber = 0;
    // The largest batch sent at one frame sync, and the frames sent (read after the thread ended).
    int m_LargestBatch = 0;
    std::int64_t SentCount() const { return m_Sent; }

private:
    int BbOutMain();
    int BbOutInit();
    int EndCheck();
    int SendFrames(int count);
    void ReadAudioRecord();
    void Release();

    boost::shared_ptr<J4Avio::IJ4AvioVideo> m_Out;
    boost::shared_ptr<J4Avio::IJ4AvioVSync> m_VSync;
    TaskDoneFunc m_Done = nullptr;
    void* m_DoneArg = nullptr;
    int m_Mode = 2;
    std::uint64_t m_FrameSize = 0;
    unsigned char* m_Frame = nullptr;
    CDataInBuffering* m_Video = nullptr;
    unsigned char* m_AudioWork = nullptr;
    CDataInBuffering* m_Audio = nullptr;
    bool m_Pending = false;
    bool m_EndReached = false;
    bool m_AudioTaken = false;          // the audio record of the frame not yet sent has been read
    unsigned char* m_InPlace = nullptr; // the piece being sent straight from the reader, when any
    int m_PortType = 4;
    int m_Width = 1920, m_Height = 1080, m_BitDepth = 0, m_Ddr = 0, m_Pixel = 0;
    std::int64_t m_Target = 0, m_Sent = 0;
    int m_DebugLevel = 4;
    CallBackParam m_Param{};
    bool m_FsyncOn = false;
    std::atomic<bool> m_Started{false};
};

class CRsIn : public CThreadBase, public CCaptureTask {
public:
    explicit CRsIn(boost::shared_ptr<J4Avio::IJ4AvioVideo> video);
    virtual ~CRsIn();

    int SetBbParam(int width, int height, int bitCode, int ddrFormat, int pixelFormat, int resize);
    int Init(const char* path, int rxType, int rxMode, std::uint64_t target, int bufferingMode,
             std::uint64_t bufferBytes, TaskDoneFunc done, void* doneArg, bool wait);
    virtual int Start(int timeCode, int timeInfo, bool relative, int spare);
    virtual int Stop(int timeCode, int timeInfo, bool relative, std::uint32_t timeout);
    virtual bool IsTaskActive() const { return CThreadBase::IsActive(0); }
    virtual void SetDebugLevel(int level) { m_nDebugLevel = level; }
    void Link(CFrameMemoryCtrl* control) override;
    std::string GetName() const override;
    virtual int Term();
    int ThreadCore(int slot) override;
    static int NotifyFunc(CallBackParam* param);
    static int FsyncFunc(CallBackParam* param);

    std::uint64_t FrameSize() const { return m_FrameSize; }
    std::uint64_t Count() const { return m_Count; }

protected:
    int CaptureLoop();
    int CaptureStep(bool& end);
    int OverflowCheck();

    boost::shared_ptr<J4Avio::IJ4AvioVideo> m_pVideo;
    CFrameMemoryCtrl* m_pLinked = nullptr;
    TaskDoneFunc m_pDoneFunc = nullptr;
    void* m_pDoneArg = nullptr;
    int m_nBufferingMode = 2;
    int m_nResizeMode = 0;
    int m_nResizeWidth = 960, m_nResizeHeight = 540;
    std::uint64_t m_FrameSize = 0;
    unsigned char* m_pFrame = nullptr;
    CDataOutBuffering* m_pVideoOut = nullptr;
    std::deque<unsigned char*> m_FreeFrames, m_ReadyFrames;
    std::uint64_t m_AudioSize = 0;
    unsigned char* m_pAudioWork = nullptr;
    CDataOutBuffering* m_pAudioOut = nullptr;
    unsigned char* m_pAudioData = nullptr;
    unsigned char* m_pMetaData = nullptr;
    std::deque<unsigned char*> m_FreeAudio, m_ReadyAudio;
    std::string m_Name = "Unknown";
    int m_nBufNum = 3;
    bool m_bLinked = false;
    int m_hRx = -1;
    int m_nRxType = 0;
    int m_nRxMode = 256;
    int m_nRxKind = 16;
    int m_nWidth = 1920, m_nHeight = 1080, m_nBitCode = 0, m_nDdrFormat = 0, m_nPixelFormat = 0;
    std::uint64_t m_TargetCount = 0;
    std::uint64_t m_Count = 0;
    int m_nPending = 0;
    int m_nDebugLevel = 4;
    CallBackParam m_RxParam{};
    std::mutex m_NotifyLock, m_QueueLock;
    int m_nBenchChannel = 16;
    CallBackParam m_SyncParam{};
    bool m_bSkipped = false;
    bool m_bFsync = false;
    std::vector<unsigned char> m_Record; // an audio record packed while the writer has no item
    std::atomic<bool> m_Started{false};
};

class CEncProc : public CThreadBase {
public:
    CEncProc(boost::shared_ptr<J4Avio::IJ4AvioCodec> codec, int channel);
    virtual ~CEncProc();

    int Init(const char* path, int second, std::int64_t target, int preset, const cmn::timecode* addTc,
             int sixth, std::uint64_t bufferBytes, int eighth, int ninth, bool wait);
    virtual int Start(int timeCode, int timeInfo, bool relative, int spare);
    virtual int Stop(int timeCode, int timeInfo, bool relative, std::uint32_t timeout);
    virtual bool IsTaskActive() const { return CThreadBase::IsActive(0); }
    virtual void SetDebugLevel(int level) { m_nDebugLevel = level; }
    int ThreadInit(int slot) override;
    int ThreadCore(int slot) override;
    static int NotifyEsFunc(CallBackParam* param);

    std::uint64_t Count() const { return m_Count; }

private:
    int EsProcMain();
    int FetchStep(bool& end);
    void FreeAll();

    boost::shared_ptr<J4Avio::IJ4AvioCodec> m_pCodec;
    unsigned char* m_pEsBuf = nullptr;
    CDataOutBuffering* m_pEsOut = nullptr;
    std::uint64_t m_Count = 0;
    std::uint64_t m_Bytes = 0;
    std::int64_t m_TargetCount = 0;
    cmn::timecode m_AddTc;
    int m_nChannel = 0;
    int m_nPreset = 33;
    int m_nBeginTc = -1, m_nBeginTi = -1;
    int m_nDebugLevel = 4;
    CallBackParam m_Param{};
    std::atomic<bool> m_Started{false};
};

// The decode task: prefetches an elementary-stream file and captures the decoder's baseband output
// through the capture machinery. The console never creates one (its decode commands answer 2).
class CDecProc : public CRsIn {
public:
    CDecProc(int first, int channel);
    virtual ~CDecProc();

    int Init(const char* esFile, const char* bbFile, std::uint64_t frames, int codecType, int bufferingMode,
             std::uint64_t bufferBytes, bool wait);
    int Start(int timeCode, int timeInfo, bool relative, int spare) override;
    int Stop(int timeCode, int timeInfo, bool relative, std::uint32_t timeout) override;
    bool IsTaskActive() const override { return CThreadBase::IsActive(1); }
    int Term() override;
    int ThreadInit(int slot) override;
    int ThreadCore(int slot) override;
    static int NotifyEsFunc(CallBackParam* param);

    int CodecType() const { return m_nCodecType; }

private:
    unsigned char* m_pEsBuf = nullptr;
    CDataInBuffering* m_pEsIn = nullptr;
    int m_nChannel = 0;
    int m_nCodecType = 48;
    CallBackParam m_EsParam{};
};
