#include "CBankMng.h"

#include <cstdio>
#include <cstring>
#include <vector>

_tagBankData CBankMng::makeRecord(std::uint32_t gopId, std::int32_t address, std::int32_t length) {
    _tagBankData r;
    memset(&r, 0, sizeof r);
    r.gopId = gopId;
    r.state = BANK_RESERVE;
    r.command.body[6 - 4] = static_cast<std::uint32_t>(address);
    r.command.body[7 - 4] = static_cast<std::uint32_t>(length);
    return r;
}

int CBankMng::setMemoryArea(int start, int end) {
    m_start = start;
    m_end = end;
    resetBank();
    return 0;
}

void CBankMng::resetBank() {
    m_records.clear();
    m_sent.clear();
}

std::uint32_t CBankMng::searchWriteArea(std::uint32_t gopId, int size) {
    // A GOP larger than the whole area cannot be placed inside it.
    if (size < 0 || static_cast<std::int64_t>(size) > static_cast<std::int64_t>(m_end) - m_start)
        return NO_ROOM;
    if (m_records.empty()) {
        m_records.push_back(makeRecord(gopId, m_start, size));
        return static_cast<std::uint32_t>(m_start);
    }
    std::int64_t found;
    if (gopId > m_records.front().gopId) {
        const _tagBankData& back = m_records.back();
        std::int64_t address = static_cast<std::int64_t>(back.address()) + back.length();
        if (m_end - address < size)
            address = m_start;
        if (isWriteSpace(static_cast<int>(address), static_cast<int>(address + size))) {
            m_records.push_back(makeRecord(gopId, static_cast<std::int32_t>(address), size));
            return static_cast<std::uint32_t>(address);
        }
        found = forwardFallback(gopId, size);
    } else {
        std::int64_t top = m_records.front().address();
        if (top - m_start < size)
            top = m_end;
        if (isWriteSpace(static_cast<int>(top - size), static_cast<int>(top))) {
            m_records.push_front(makeRecord(gopId, static_cast<std::int32_t>(top - size), size));
            return static_cast<std::uint32_t>(top - size);
        }
        found = reverseFallback(gopId, size);
    }
    return found == NONE ? NO_ROOM : static_cast<std::uint32_t>(found);
}

int CBankMng::isWriteSpace(int start, int end) {
    std::vector<std::uint32_t> ids;
    for (const auto& r : m_records) {
        const std::int64_t a = r.address(), e = a + r.length();
        if (a < end && start < e) {
            if (r.state == BANK_SEND)
                return 0;
            ids.push_back(r.gopId);
        }
    }
    for (std::uint32_t id : ids)
        for (auto it = m_records.begin(); it != m_records.end(); ++it)
            if (it->gopId == id) {
                m_records.erase(it);
                break;
            }
    return 1;
}

// The fallbacks count room between neighbours in bank order, which is address order while play runs
// one way; after a change of direction other records may lie in the range found, and they are checked
// here so that no range the decoder holds is overwritten and no two records overlap.
bool CBankMng::claim(std::int64_t start, std::int64_t end, int lo, int hi, int taker,
                     std::vector<bool>& gone) const {
    gone.assign(m_records.size(), false);
    for (int k = lo; k <= hi; ++k)
        gone[static_cast<size_t>(k)] = k != taker;
    for (size_t k = 0; k < m_records.size(); ++k) {
        if (static_cast<int>(k) >= lo && static_cast<int>(k) <= hi)
            continue;
        const _tagBankData& r = m_records[k];
        const std::int64_t a = r.address(), e = a + r.length();
        if (a < end && start < e) {
            if (r.state == BANK_SEND)
                return false;
            gone[k] = true;
        }
    }
    return true;
}

void CBankMng::sweep(const std::vector<bool>& gone) {
    std::deque<_tagBankData> kept;
    for (size_t k = 0; k < m_records.size(); ++k)
        if (!gone[k])
            kept.push_back(m_records[k]);
    m_records.swap(kept);
}

std::int64_t CBankMng::forwardFallback(std::uint32_t gopId, int size) {
    const int n = static_cast<int>(m_records.size());
    int i = 0;
    while (i < n) {
        const std::int64_t h = m_records[static_cast<size_t>(i)].address();
        int next = -1; // where to start again
        for (int j = i;; ++j) {
            const _tagBankData& rj = m_records[static_cast<size_t>(j)];
            if (rj.state == BANK_SEND) {
                next = j + 1;
                break;
            }
            std::int64_t room;
            bool last = false;
            if (j < n - 1) {
                const std::int64_t following = m_records[static_cast<size_t>(j + 1)].address();
                if (following < h) {
                    room = m_end - h;
                    last = true;
                } else {
                    room = following - h;
                }
            } else {
                room = static_cast<std::int64_t>(rj.address()) + rj.length() - h;
                last = true;
            }
            std::vector<bool> gone;
            if (room >= size && claim(h, h + size, i, j, i, gone)) {
                _tagBankData& ri = m_records[static_cast<size_t>(i)];
                ri.gopId = gopId;
                ri.state = BANK_RESERVE;
                ri.command.body[7 - 4] = static_cast<std::uint32_t>(size);
                sweep(gone);
                return h;
            }
            if (last) {
                next = j + 1;
                break;
            }
        }
        i = next;
    }
    return NONE;
}

std::int64_t CBankMng::reverseFallback(std::uint32_t gopId, int size) {
    int d = static_cast<int>(m_records.size()) - 1;
    while (d >= 0) {
        const _tagBankData& rd = m_records[static_cast<size_t>(d)];
        const std::int64_t g = static_cast<std::int64_t>(rd.address()) + rd.length();
        int next = -1;
        for (int w = d;; --w) {
            const _tagBankData& rw = m_records[static_cast<size_t>(w)];
            if (rw.state == BANK_SEND) {
                next = w - 1;
                break;
            }
            std::int64_t room;
            bool last = false;
            if (w >= 1) {
                const _tagBankData& rp = m_records[static_cast<size_t>(w - 1)];
                const std::int64_t prev = static_cast<std::int64_t>(rp.address()) + rp.length();
                if (g < prev) {
                    room = g - m_start;
                    last = true;
                } else {
                    room = g - prev;
                }
            } else {
                room = g - m_records[0].address();
                last = true;
            }
            std::vector<bool> gone;
            if (room >= size && claim(g - size, g, w, d, d, gone)) {
                _tagBankData& taker = m_records[static_cast<size_t>(d)];
                taker.gopId = gopId;
                taker.state = BANK_RESERVE;
                taker.command.body[6 - 4] = static_cast<std::uint32_t>(g - size);
                taker.command.body[7 - 4] = static_cast<std::uint32_t>(size);
                sweep(gone);
                return g - size;
            }
            if (last) {
                next = w - 1;
                break;
            }
        }
        d = next;
    }
    return NONE;
}

int CBankMng::setBankData(std::uint32_t gopId, const DecCmdInfo* command) {
    for (auto& r : m_records)
        if (r.gopId == gopId) {
            r.state = BANK_WRITE;
            if (command)
                memcpy(&r.command, command, DEC_CMD_BYTES);
            return 0;
        }
    return 1;
}

int CBankMng::sendBankData(std::uint32_t gopId) {
    for (auto& r : m_records)
        if (r.gopId == gopId) {
            r.state = BANK_SEND;
            if (m_sent.size() >= 5)
                m_sent.pop_back();
            m_sent.push_front(gopId);
            return 0;
        }
    return 1;
}

int CBankMng::searchBankData(std::uint32_t gopId, DecCmdInfo* command) {
    for (const auto& r : m_records)
        if (r.gopId == gopId && r.state != BANK_RESERVE) {
            if (command)
                memcpy(command, &r.command, DEC_CMD_BYTES);
            return 0;
        }
    return 1;
}

void CBankMng::getBankData(int address, int) {
    for (auto& r : m_records)
        if (r.address() == address)
            r.state = BANK_READ;
}

void CBankMng::setAllRead() {
    for (auto& r : m_records)
        if (r.state != BANK_RESERVE)
            r.state = BANK_READ;
    m_sent.clear();
}

std::uint32_t CBankMng::getSendGopId(int k) const {
    if (k < 0 || static_cast<size_t>(k) >= m_sent.size())
        return 0xFFFFFFFFu;
    return m_sent[static_cast<size_t>(k)];
}

void CBankMng::printBankStatus() const {
    FILE* f = fopen("bank.log", "a");
    if (!f)
        return;
    static const char* names[4] = {"RESERVE", "WRITE", "SEND", "READ"};
    for (const auto& r : m_records)
        fprintf(f, "%10d ", static_cast<int>(static_cast<std::int16_t>(r.gopId & 0xFFFF)));
    fputc('\n', f);
    for (const auto& r : m_records)
        fprintf(f, "%10s ", r.state >= 0 && r.state < 4 ? names[r.state] : "?");
    fputc('\n', f);
    for (const auto& r : m_records)
        fprintf(f, "0x%08X ", static_cast<unsigned>(r.address()));
    fputc('\n', f);
    for (const auto& r : m_records)
        fprintf(f, "0x%08X ", static_cast<unsigned>(r.length()));
    fputs("\n\n", f);
    fclose(f);
}
