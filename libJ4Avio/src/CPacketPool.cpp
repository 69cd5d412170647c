#include "CPacketPool.h"

#include "AvioLog.h"

#include <algorithm>
#include <cstring>

std::uint32_t ResultPacket::word(int i) const {
    std::uint32_t v;
    memcpy(&v, data + 4 * i, 4);
    return v;
}

CPacketPool::CPacketPool() {
    for (int i = 0; i < 8; ++i) {
        auto* p = new ResultPacket;
        p->owner = this;
        m_all.push_back(p);
        m_free.push_back(p);
    }
}

CPacketPool::~CPacketPool() {
    for (ResultPacket* p : m_all)
        delete p;
}

bool CPacketPool::owns(ResultPacket* packet) const {
    return std::find(m_all.begin(), m_all.end(), packet) != m_all.end();
}

int CPacketPool::getFree(ResultPacket** out) {
    if (!out)
        return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    ResultPacket* p = nullptr;
    if (!m_free.empty()) {
        p = m_free.front();
        m_free.pop_front();
    } else if (m_all.size() < MAX_PACKETS) {
        p = new ResultPacket;
        p->owner = this;
        m_all.push_back(p);
    }
    *out = p;
    if (!p)
        return -1;
    p->state = 1;
    return 0;
}

void CPacketPool::setFree(ResultPacket* packet) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!packet || packet->owner != this || !owns(packet)) {
        j4avio::avioLog(LOG_ERR, "AVIO %03d:%s %p %x", 340, "setFree", static_cast<void*>(packet), 0);
        return;
    }
    if (std::find(m_free.begin(), m_free.end(), packet) != m_free.end())
        return;
    packet->state = 0;
    m_free.push_back(packet);
}

int CPacketPool::setReady(ResultPacket* packet, std::deque<ResultPacket*>* queue) {
    if (!queue || !packet || packet->owner != this)
        return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    packet->state = 2;
    queue->push_back(packet);
    return 0;
}

size_t CPacketPool::created() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_all.size();
}

size_t CPacketPool::freeCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_free.size();
}

void _conv_cpy32(void* dst, const void* src, unsigned len) {
    auto* d = static_cast<std::uint8_t*>(dst);
    auto* s = static_cast<const std::uint8_t*>(src);
    for (unsigned i = 0; i + 4 <= len; i += 4) {
        std::uint8_t w[4] = {s[i], s[i + 1], s[i + 2], s[i + 3]};
        d[i] = w[3];
        d[i + 1] = w[2];
        d[i + 2] = w[1];
        d[i + 3] = w[0];
    }
}
