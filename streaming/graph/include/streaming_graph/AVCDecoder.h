// The H.264 decoder at the head of the live graph: the recording encoder's access units (from the
// live connector) back into pictures for the live encoder. Pictures leave as 16-byte references
// (address, size), valid until the send returns. The codec layer's decoder delivers UYVY pictures,
// so the live encoder is given "UYVY" as its colour format.
#pragma once

#include <streaming_graph/BaseClasses.h>
#include <streaming_graph/MediaSample.h>

#include <mediacodec/bufstream.h>

#include <mutex>
#include <vector>

class AVCDecoderInPin : public BaseInPin {
public:
    explicit AVCDecoderInPin(IMCComponent* component);
    double GetRate() override { return 0.0; }
    MCRESULT SetRate(double) override { return MC_OK; }
};

class AVCDecoderOutPin : public BaseOutPin {
public:
    explicit AVCDecoderOutPin(IMCComponent* component);
};

class AVCDecoder : public BaseComponent, public ThreadHelper {
public:
    static AVCDecoder* CreateInstance();
    ~AVCDecoder() override;

    MCRESULT changeStateAVCDecoder(_tagComponentState state);
    MCRESULT Run() override;
    MCRESULT Reset() override;
    MCRESULT OnSampleReceived(IMCMediaSample* sample, IMCPin* pin) override;
    int fnRoutine() override { return 0; }

    long bytesFed() const { return mBytesFed.load(); }
    long picturesSent() const { return mPicturesSent.load(); }
    // How many times the decoder stream was opened (its configuration calls sent).
    long streamsOpened() const { return mStreamsOpened.load(); }
    // Access units left out because they came before the first one that starts a coded sequence.
    long unitsBeforeSequence() const { return mUnitsBeforeSequence.load(); }
    // Whether an Annex B access unit starts a coded sequence: it holds a sequence parameter set, a
    // picture parameter set and an IDR slice.
    static bool startsSequence(const uint8_t* data, uint32_t size);

private:
    AVCDecoder();
    void closeStream();
    void feed(const uint8_t* data, uint32_t size);
    void takePicture();

    std::mutex mDecoderLock;
    bufstream_tt* mStream = nullptr;
    // The stream has not yet been given the start of a coded sequence: the live graph joins a recording
    // encoder that runs already, whose stream at that moment is in the middle of a group of pictures.
    bool mAwaitingSequence = true;
    std::vector<uint8_t> mPicture;
    std::atomic<long> mBytesFed{0}, mPicturesSent{0}, mStreamsOpened{0}, mUnitsBeforeSequence{0};
};
