// The emulated video resource: baseband receive from the test files and data files, paced by its own
// thread and clocked by the vsync counter (a frame is new when the counter moved since the last
// fetch); frame-memory, logo and media-frame uploads are logged and delayed; the baseband transmit
// path of the HPS output (port type 4) checks what it is handed and passes it to the output recorder
// and to the switcher's movie picture; the movie picture (the HPS GUI input) receives what the HPS
// output last showed instead of the test files; the rest is accepted.
#pragma once

#include <avsim/ThreadBase.h>

#include <J4Avio/IJ4AvioLib.h>

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

namespace avsim {

class EmVSync;

// Contents of one data file (empty when missing or too big).
struct EmBuffer {
    std::vector<unsigned char> data;
    bool empty() const { return data.empty(); }
};

// Loads the named data file of the test data folder (at most 10,000,000 bytes); a missing file leaves the
// buffer empty without a word, other failures are reported on standard output.
void makeEmDataBuffer(EmBuffer& buffer, const char* name);

class EmVideo : public J4Avio::IJ4AvioVideo, public ThreadBase {
public:
    static constexpr std::size_t VIDEO_PIECE = 1036800; // one 960 x 540 UYVY frame
    static constexpr std::size_t AUDIO_FRAME_BYTES = 4; // one sample of 16-bit stereo

    // What the opened resource stands for: an input or output of the boards, or the switcher board's
    // movie picture, into which the card routes its HPS output.
    enum class Role { Board, MoviePicture };

    // videoFormat: the card's format code (_VFMT_CODE); it sets the frame rate, and with it the sound
    // samples of each frame. board: the device id of the board whose resource this is (0 for none), whose
    // inputs the format configurations name.
    explicit EmVideo(boost::shared_ptr<EmVSync> vsync, int videoFormat = _VFMT_1920_1080_60I,
                     Role role = Role::Board, std::uint32_t board = 0);
    virtual ~EmVideo();

    J4_RESULT GetResourceInfo(_J4AvioResource* pItem) override;
    J4_RESULT ConfigVideoFormat(int video, int select, int port) override;
    J4_RESULT StartBasebandRx(CALLBACKFUNC func, PCALLBACKPARAM param, int& ticketNo, int rxOpt, int bbPort,
                              int rsPort, int auPort, int timeCode, int boardTime) override;
    J4_RESULT StopBasebandRx(int ticketNo, int timeCode, int boardTime) override;
    J4_RESULT GetRxData(int ticketId, RxDataInfo* info, int* isEnd, int* restNum) override;
    J4_RESULT StartBasebandTx(CALLBACKFUNC frameFunc, PCALLBACKPARAM frameParam, CALLBACKFUNC audioFunc,
                              PCALLBACKPARAM audioParam, int timeCode, int boardTime) override;
    J4_RESULT StopBasebandTx(int type, int timeCode, int boardTime) override;
    J4_RESULT ConfigFrameMemorySetting(int PortNo, int width, int height, int bitDepth, int ddrFmt,
                                       int pixFmt) override;
    J4_RESULT SetFrameMemoryData(unsigned char* data, int size, int* restNum, int BufferNo) override;
    J4_RESULT SetScanFrameMemory(int PortNo, int BufferNo) override;
    J4_RESULT ConfigLOGOSetting(int PortNo, int width, int height, int bitDepth, int ddrFmt,
                                int pixFmt) override;
    J4_RESULT SetLOGOData(unsigned char* data, int size, int* restNum, int BufferNo) override;
    J4_RESULT SetScanLOGO(int PortNo, int BufferNo) override;
    J4_RESULT SetMediaFrame(unsigned char* data, int size, int* restNum, unsigned char* metaData,
                            unsigned char* audioData) override;
    J4_RESULT GetTimeCode(cmn::timecode* pTc) override;
    J4_RESULT SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) override;
    J4_RESULT ConfigBasebandFormat(int portType, int width, int height, int bitDepth, int ddrFmt,
                                   int pixFmt) override;
    J4_RESULT ConfigRxMetaAudioMode(int select, int mode) override;
    J4_RESULT ConfigTxMetaAudioMode(int defaultChannel, int muteDuration, int dataChannel) override;
    J4_RESULT ConfigVideoMode(VideoSetting* setting, int timeCode, int boardTime) override;
    J4_RESULT ConfigResizeMode(int portBit, int ratio, int filter, int option, int path) override;
    J4_RESULT SetFrame(unsigned char* data, int size, int isEnd, int* restNum, int portType, int id,
                       unsigned char* metaData, unsigned char* audioData) override;
    J4_RESULT SetMetaAudio(unsigned char* metaData, unsigned char* audioData, int isEnd, int option,
                           int* restNum, int id) override;

    // Called by every vsync tick; nothing to do.
    void VSync(unsigned int counter);

    // Where the transmit path stands (for tests): the frame size of port type 4 (0 until configured),
    // and whether the video data path and the meta-audio path are started.
    int txFrameSize() const { return mTxFrameSize.load(); }
    Role role() const { return mRole; }
    bool txVideoStarted() const { return mTxVideo.load(); }
    bool txAudioStarted() const { return mTxAudio.load(); }

    static constexpr int META_AUDIO_HEADER = 256; // header bytes before the first plane
    static constexpr int META_AUDIO_PLANE = 6144; // bytes of one channel's plane: 2048 24-bit samples

protected:
    unsigned int ThreadMain() override;

private:
    void closeFiles();
    void simulateUpload(const char* name, int delayMicros, const char* doneFormat);

    boost::shared_ptr<EmVSync> emVSync; // the vsync that clocks this video
    const Role mRole;
    const std::uint32_t mBoard;
    std::mutex mMutex; // guards the files, the buffers and the fetch counter
    FILE* mpAudioFile = nullptr;
    FILE* mpVideoFile = nullptr;
    CALLBACKFUNC mRxCallback = nullptr;
    PCALLBACKPARAM mRxParam = nullptr;
    unsigned int mRxReturnedEmVsCounter = 0;
    const int mRateNum, mRateDen; // frames per second of the format
    long long mRxFrames = 0;      // frames with sound delivered since receive started: the cadence's place
    EmBuffer Bbd, Rsz, Aud, Met;
    std::vector<unsigned char> mPiece; // one test-file piece being converted
    std::vector<unsigned char> mPcm;   // the sound of one frame from the test file
    // The transmit path: written by state calls, read by the sinks' streaming threads.
    // 0 once configured for a format the recorder does not take (only 8-bit 4:2:2 is recorded).
    std::atomic<int> mTxFrameSize{0};
    std::atomic<int> mTxWidth{0};
    std::atomic<int> mTxHeight{0};
    std::atomic<bool> mTxConfigured{false};
    std::atomic<bool> mTxVideo{false};
    std::atomic<bool> mTxAudio{false};
};

} // namespace avsim
