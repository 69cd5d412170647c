// Every capture input (the card or a test file) is a source object reached as an IBase and asked for
// the interface it needs: 1 the engine (start, stop), 2 the audio reads, 3 the video reads. Any other
// identifier, or an interface the object does not offer, yields null.
#pragma once

class IBase {
public:
    enum { ID_ENGINE = 1, ID_AUDIO = 2, ID_VIDEO = 3 };
    // 0 with *out set, or -1 with *out null.
    virtual int getInterface(long id, void** out) = 0;

protected:
    ~IBase() = default;
};

class ISourceEngine : public IBase {
public:
    virtual void startSource() = 0;
    virtual void stopSource() = 0;

protected:
    ~ISourceEngine() = default;
};

// length holds the caller's buffer size on entry; a source that delivers blocks of its own size sets
// it to the bytes delivered (0 when nothing was ready).
class IAudioSource : public IBase {
public:
    virtual void getAudioData(void* buffer, int& length, int frameIndex) = 0;

protected:
    ~IAudioSource() = default;
};

class IVideoSource : public IBase {
public:
    virtual void getVideoData(void* buffer, int& length, int frameIndex) = 0;

protected:
    ~IVideoSource() = default;
};

// Through it a decoder cache pauses and resumes whoever feeds it.
class IFileMediaControl {
public:
    virtual ~IFileMediaControl() = default;
    virtual void startReading() = 0;
    virtual void stopReading() = 0;
};

// The typed view of an object for an interface identifier (null when it has none).
template <class T> T* sourceInterface(IBase* object, long id) {
    void* out = nullptr;
    if (!object || object->getInterface(id, &out) != 0)
        return nullptr;
    return static_cast<T*>(out);
}
