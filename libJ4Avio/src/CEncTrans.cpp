#include "CEncTrans.h"

#include "AvioLog.h"

#include <cstring>

namespace {
std::uint32_t rounded(std::int32_t size) {
    return (static_cast<std::uint32_t>(size) + 1023u) & ~1023u;
}
} // namespace

int CEncTrans::setVideoData(std::uint8_t* data, int boardOffset, int size, std::uint8_t* words,
                            int wordsValid, int pictureInfo, int vbvOccupancy, int timeCode, int timeInfo,
                            int endFlag) {
    _BoardEncEsInfo piece{};
    piece.data = data;
    piece.boardOffset = boardOffset;
    piece.size = size;
    std::uint32_t w[4] = {0, 0, 0, 0};
    if (wordsValid && words)
        memcpy(w, words, sizeof w);
    piece.metaWord = static_cast<std::int32_t>(w[0]);
    piece.audioWord = static_cast<std::int32_t>(w[1]);
    piece.systemTimeCode = static_cast<std::int32_t>(w[2]);
    piece.encoderTimeCode = static_cast<std::int32_t>(w[3]);
    piece.pictureInfo = pictureInfo;
    piece.vbvOccupancy = vbvOccupancy;
    piece.timeCode = timeCode;
    piece.timeInfo = timeInfo;
    piece.endFlag = endFlag;
    CALLBACKFUNC func;
    CallBackParam* param;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++received;
        size_t before = m_queue.size();
        queuedBytes += rounded(size);
        // The oldest pieces give way: a slow reader loses old data rather than stalling the encoder.
        bool drop = before > 64 || queuedBytes > capacity;
        while (drop && !m_queue.empty()) {
            std::uint32_t r = rounded(m_queue.front().size);
            queuedBytes = queuedBytes > r ? queuedBytes - r : 0;
            m_queue.pop_front();
            ++lost;
            j4avio::avioLog(LOG_WARNING, "AVIO %03d:Enc [%d] Lost=%d Size=%08x/%08x", 333, channel,
                            static_cast<int>(lost), queuedBytes, capacity);
            drop = queuedBytes > capacity;
        }
        m_queue.push_back(piece);
        func = callback;
        param = callbackParam;
    }
    if (func)
        func(param);
    return 0;
}

int CEncTrans::GetEsInfo(_BoardEncEsInfo& info) {
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = static_cast<int>(m_queue.size());
    if (count == 0)
        return 0;
    info = m_queue.front();
    m_queue.pop_front();
    std::uint32_t r = rounded(info.size);
    queuedBytes = queuedBytes > r ? queuedBytes - r : 0;
    return count;
}

int CEncTrans::GetEsSize(int& size) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_queue.empty())
        size = m_queue.front().size;
    return static_cast<int>(m_queue.size());
}

void CDecTrans::SetDecEvent(DECEVENTFUNC func, CallBackParam* param) {
    m_event = func;
    m_eventParam = param;
    m_pending = 1;
}

void CDecTrans::SetEs() {
    ++m_pending;
}

int CDecTrans::getVideoData(StreamHead* head, std::uint8_t* data, int& size, int& other) {
    if (--m_pending <= 0 && m_event)
        m_event(m_eventParam, head, data, &size, &other);
    size = 0;
    return 0;
}
