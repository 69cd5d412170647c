// The source of the capture graph. Its thread takes the capture items the capture input puts in the
// capture queue and sends each one, by address, out of its one output pin; everything downstream runs
// inside that send. On request it writes the recording thumbnail from the first frame and again from
// the frame ten seconds of frames later.
#pragma once

#include <streaming_graph/BaseClasses.h>
#include <streaming_graph/MediaSample.h>

#include <atomic>
#include <mutex>

class AVStreamItem;
class AVDataQueue;

// The capture input as the capturer drives it: the collector in the service, a stand-in in tests.
class ICaptureInput {
public:
    virtual ~ICaptureInput() = default;
    virtual int start() = 0;
    virtual int stop() = 0;
    virtual int setFrameSize() = 0;
    virtual int setAudioSize() = 0;
};

class CapturerOutPin : public BaseOutPin {
public:
    explicit CapturerOutPin(IMCComponent* component);
    // Sends the item's address with the time since the start; the first item is preceded by a marker.
    MCRESULT SendData(AVStreamItem* item, int64_t time);

private:
    std::atomic<bool> mbStartSegment{true};
    int64_t mBaseTime = 0;
};

class Capturer : public BaseComponent, public ThreadHelper {
public:
    static Capturer* CreateInstance();
    ~Capturer() override;

    MCRESULT Run() override;
    MCRESULT Pause() override;
    MCRESULT Stop() override;
    MCRESULT Reset() override;
    int fnRoutine() override;

    void startCreatingThumbnail() { mbThumbnailRequested.store(true); }
    int64_t getDuration(int) { return 0; }
    int64_t getPosition(int) { return 0; }

    // Test seam: the capture input the next thread start uses (null: the collector).
    static void setCaptureInputForTest(ICaptureInput* input);

private:
    Capturer();
    void onePass();
    void thumbnailStep(AVStreamItem* item, double frameRate);

    std::atomic<long long> mStartTime{0};
    std::atomic<long long> mLastItemTime{0};
    ICaptureInput* mInput = nullptr;
    AVDataQueue* mQueue = nullptr;
    AVStreamItem* mItem = nullptr; // the capture thread's only
    std::atomic<bool> mbThumbnailRequested{false};
    std::atomic<bool> mbStopRequested{false};
    static std::atomic<int> sThumbnailCounter;
};
