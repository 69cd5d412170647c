// The test-file capture sources and the factory that hands out one shared source object per source
// type. A file source delivers one raw frame or one audio packet per call, starts again at the
// beginning of its file at the end, and paces the capture loop (33 ms per call) on the side the
// configuration names (StreamingConfig::needSleep).
#pragma once

#include <streaming_capture/RingQueue.h>
#include <streaming_capture/SourceInterfaces.h>
#include <streaming_common/ThreadHelper.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ColorspaceConverter;
class AACStreamDecoder;
class MP4StreamDemuxer;

struct AVSourceItem {
    long type;
    IBase* object; // null allowed
    bool owned;
    std::function<void()> destroy;
};

class AVSourceFactory {
public:
    // The object of the first entry of that type, or null (the table keeps ownership).
    static void createInstance(long type, void** out);
    static void initialize();
    // Destroys every owned object; pointers handed out earlier are gone afterwards.
    static void cleanAllInstance();
};

class BaseAudioFileSource : public IAudioSource, public ISourceEngine {
public:
    int getInterface(long id, void** out) override;
    virtual ~BaseAudioFileSource();

protected:
    void pace();
    FILE* mFile = nullptr;
    std::mutex mMutex;
};

class BaseVideoFileSource : public IVideoSource, public ISourceEngine {
public:
    int getInterface(long id, void** out) override;
    virtual ~BaseVideoFileSource();

protected:
    void pace();
    FILE* mFile = nullptr;
    std::mutex mMutex;
};

class YUVFileSource : public BaseVideoFileSource {
public:
    void startSource() override;
    void stopSource() override;
    void getVideoData(void* buffer, int& length, int frameIndex) override;

private:
    bool mStarted = false;
};

class BMPFileSource : public BaseVideoFileSource {
public:
    BMPFileSource();
    ~BMPFileSource() override;
    void startSource() override;
    void stopSource() override;
    void getVideoData(void* buffer, int& length, int frameIndex) override;

private:
    bool load();
    std::unique_ptr<ColorspaceConverter> mConverter;
    std::vector<uint8_t> mBgr, mPicture;
    bool mStarted = false;
    int mWidth = 960, mHeight = 540;
};

class RGBFileSource : public BaseVideoFileSource, public ThreadHelper {
public:
    RGBFileSource();
    ~RGBFileSource() override;
    void startSource() override;
    void stopSource() override;
    void getVideoData(void* buffer, int& length, int frameIndex) override;
    int fnRoutine() override;

private:
    void releaseQueued();
    std::unique_ptr<ColorspaceConverter> mConverter;
    std::vector<uint8_t> mFrame;
    RingQueue<unsigned char*> mQueue{30};
    bool mStarted = false;
    size_t mUyvyBytes = 0;
};

class PCMFileSource : public BaseAudioFileSource {
public:
    void startSource() override;
    void stopSource() override;
    void getAudioData(void* buffer, int& length, int frameIndex) override;

protected:
    long mDataStart = 0; // where the samples begin (after a WAV header)
};

class WAVFileSource : public PCMFileSource {
public:
    void startSource() override;
    std::vector<uint8_t> header() const { return mHeader; }

private:
    std::vector<uint8_t> mHeader;
};

class MP3FileSource : public BaseAudioFileSource {
public:
    void startSource() override {}
    void stopSource() override {}
    void getAudioData(void*, int&, int) override;
};

class AACFileSource : public BaseAudioFileSource, public ThreadHelper, public IFileMediaControl {
public:
    AACFileSource();
    ~AACFileSource() override;
    void startSource() override;
    void stopSource() override;
    void getAudioData(void* buffer, int& length, int frameIndex) override;
    int fnRoutine() override;
    void startReading() override;
    void stopReading() override;

private:
    bool readFile();
    bool reading();
    std::vector<uint8_t> mBlock;
    size_t mValid = 0;
    std::mutex mReadingMutex;
    bool mReading = true;
    std::unique_ptr<AACStreamDecoder> mDecoder;
};

class F4VFileSource : public IAudioSource, public IVideoSource, public ISourceEngine {
public:
    int getInterface(long id, void** out) override;
    virtual ~F4VFileSource();
    void startSource() override;
    void stopSource() override;
    void getAudioData(void* buffer, int& length, int frameIndex) override;
    void getVideoData(void* buffer, int& length, int frameIndex) override;
    int startCount();

private:
    std::mutex mMutex;
    int mStartCount = 0;
    std::unique_ptr<MP4StreamDemuxer> mDemuxer;
};
