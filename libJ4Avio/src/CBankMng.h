// The bookkeeping of a decode controller's slice of decoder memory: one contiguous board range per GOP,
// which GOP it holds, its decode command and how far it has got. It finds room for the next GOP
// without touching a range the decoder still has (SEND), and finds GOPs still on the board for
// scrubbing and reverse play. It touches no board memory and has no lock: its owner's lock A guards it.
#pragma once

#include "BoardCmd.h"

#include <cstdint>
#include <deque>
#include <vector>

enum BankState { BANK_RESERVE = 0, BANK_WRITE = 1, BANK_SEND = 2, BANK_READ = 3 };

// Decode commands are 68 bytes; the record keeps the command's first 68 bytes.
constexpr int DEC_CMD_BYTES = 68;

struct _tagBankData {
    std::uint32_t gopId;
    std::int32_t state;
    DecCmdInfo command; // word 6 the board address, word 7 the length

    std::int32_t address() const { return static_cast<std::int32_t>(command.body[6 - 4]); }
    std::int32_t length() const { return static_cast<std::int32_t>(command.body[7 - 4]); }
};

class CBankMng {
public:
    CBankMng() = default;
    virtual ~CBankMng() = default;

    int setMemoryArea(int start, int end);
    void resetBank();
    // Board address for the GOP, or 0xFFFFFFFF when there is no room.
    std::uint32_t searchWriteArea(std::uint32_t gopId, int size);
    int isWriteSpace(int start, int end);
    std::uint32_t searchReadGop(std::uint32_t gopId, int size);
    std::uint32_t searchMaxReadGop(std::uint32_t gopId, int size);
    int setBankData(std::uint32_t gopId, const DecCmdInfo* command);
    int sendBankData(std::uint32_t gopId);
    int searchBankData(std::uint32_t gopId, DecCmdInfo* command);
    void getBankData(int address, int length);
    void setAllRead();
    std::uint32_t getSendGopId(int k) const;
    void printBankStatus() const;

    const std::deque<_tagBankData>& records() const { return m_records; }
    int areaStart() const { return m_start; }
    int areaEnd() const { return m_end; }

    static constexpr std::uint32_t NO_ROOM = 0xFFFFFFFFu;

private:
    static _tagBankData makeRecord(std::uint32_t gopId, std::int32_t address, std::int32_t length);
    // The fallbacks' own "no room" (a range found at board address 0 is room).
    static constexpr std::int64_t NONE = -1;
    std::int64_t forwardFallback(std::uint32_t gopId, int size);
    std::int64_t reverseFallback(std::uint32_t gopId, int size);
    // Whether [start, end) may be taken when records lo..hi give way: no other record the decoder holds
    // lies in it. Other records in it are marked in `gone` (with lo..hi except `taker`).
    bool claim(std::int64_t start, std::int64_t end, int lo, int hi, int taker,
               std::vector<bool>& gone) const;
    void sweep(const std::vector<bool>& gone);

    std::deque<_tagBankData> m_records;
    std::deque<std::uint32_t> m_sent; // newest first, at most 5
    int m_start = 0;
    int m_end = 0;
};
