// The per-channel queue through which encoded stream pieces travel from the encoder layer to the
// application, and the adapter through which the decoder asks the application for more data.
#pragma once

#include <J4Avio/J4AvioDef.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

class IZaz142Ctrl;
struct StreamHead;

// The encoder's consumer.
class CEncData {
public:
    virtual int setVideoData(std::uint8_t* data, int boardOffset, int size, std::uint8_t* words,
                             int wordsValid, int pictureInfo, int vbvOccupancy, int timeCode, int timeInfo,
                             int endFlag) = 0;
    virtual int setEncResult(int code, char** text) = 0;
    virtual ~CEncData() = default;
};

struct _BoardEncEsInfo {
    std::uint8_t* data;
    std::int32_t boardOffset;
    std::int32_t size;
    std::int32_t metaWord;
    std::int32_t audioWord;
    std::int32_t pictureInfo; // type in bits 0-3, structure in bits 4-7
    std::int32_t vbvOccupancy;
    std::int32_t timeCode;
    std::int32_t timeInfo;
    std::int32_t systemTimeCode;
    std::int32_t encoderTimeCode;
    std::int32_t endFlag;
};
static_assert(sizeof(_BoardEncEsInfo) == 56, "stream piece");

class CEncTrans : public CEncData {
public:
    int setVideoData(std::uint8_t* data, int boardOffset, int size, std::uint8_t* words, int wordsValid,
                     int pictureInfo, int vbvOccupancy, int timeCode, int timeInfo, int endFlag) override;
    int setEncResult(int, char**) override { return 0; }

    // Copies out and removes the oldest piece; the number queued before the call (0: nothing).
    int GetEsInfo(_BoardEncEsInfo& info);
    // The number of queued pieces; `size` gets the oldest one's size when there is one.
    int GetEsSize(int& size);
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }

    // Set by the board utility before a capture starts.
    std::uint32_t channel = 0;
    std::uint64_t received = 0;
    std::uint64_t lost = 0;
    std::uint32_t queuedBytes = 0;
    std::uint32_t capacity = 0;
    IZaz142Ctrl* control = nullptr;
    CALLBACKFUNC callback = nullptr;
    CallBackParam* callbackParam = nullptr;

private:
    std::mutex m_mutex;
    std::deque<_BoardEncEsInfo> m_queue;
};

// The decoder's source.
class CDecData {
public:
    virtual int getVideoData(StreamHead* head, std::uint8_t* data, int& size, int& other) = 0;
    virtual int skipGop(int count, int* skipped) = 0;
    virtual int jumpGop(int gop) = 0;
    virtual int setPlaySpeed(int speed) = 0;
    virtual int getPictureType() = 0;
    virtual int getPictureSize() = 0;
    virtual int getGopSize(int* size, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c) = 0;
    virtual int getFormat() = 0;
    virtual int getGopAutoEditInfo(int* a, int* b, int* c, int* d, int* e, int* f) = 0;

protected:
    ~CDecData() = default;
};

typedef int (*DECEVENTFUNC)(CallBackParam*, StreamHead*, std::uint8_t* data, int* size, int* other);

class CDecTrans : public CDecData {
public:
    void SetDecEvent(DECEVENTFUNC func, CallBackParam* param);
    void SetEs();

    int getVideoData(StreamHead* head, std::uint8_t* data, int& size, int& other) override;
    int skipGop(int, int*) override { return 0; }
    int jumpGop(int) override { return 0; }
    int setPlaySpeed(int) override { return 0; }
    int getPictureType() override { return 0; }
    int getPictureSize() override { return 0; }
    int getGopSize(int*, std::uint8_t*, std::uint8_t*, std::uint8_t*) override { return 0; }
    int getFormat() override { return 0; }
    int getGopAutoEditInfo(int*, int*, int*, int*, int*, int*) override { return 0; }

private:
    // Only a hint of when to ask for more data, changed by the decoder and the feeding thread.
    std::atomic<std::int64_t> m_pending{0};
    DECEVENTFUNC m_event = nullptr;
    CallBackParam* m_eventParam = nullptr;
};
