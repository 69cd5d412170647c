// File buffering for the streaming tests: byte rings filled from a file (CBufferingArea, kept full by
// the reader thread CDataInBuffering) and item rings drained to a file (COutBufferingArea, emptied by
// the writer thread CDataOutBuffering). Memory is allocated once, in 2048-aligned blocks, so the card
// can transfer into and out of it in place; the real-time threads never touch the disk.
//
// Requests go to the worker's slot 0 (stop, work, flush); the worker answers on slot 1 (done, error),
// which has no thread of its own.
#pragma once

#include <ctb/CThreadBase.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

constexpr std::uint32_t BUF_REQ_STOP = 0x10000;
constexpr std::uint32_t BUF_REQ_WORK = 0x20000;
constexpr std::uint32_t BUF_REQ_FLUSH = 0x40000;
constexpr std::uint32_t BUF_ANS_DONE = 0x200000;
constexpr std::uint32_t BUF_ANS_ERROR = 0x100000;

class CBufferingArea {
public:
    // floor(total / block) blocks; throws std::bad_alloc when not even the first block can be had.
    CBufferingArea(std::uint64_t totalSize, std::uint64_t blockSize);
    virtual ~CBufferingArea();
    CBufferingArea(const CBufferingArea&) = delete;
    CBufferingArea& operator=(const CBufferingArea&) = delete;

    int ReserveWrite(unsigned char** pointer, std::uint64_t* length);
    int CommitWrite(std::uint64_t n);
    int CancelWrite();
    int ReserveRead(unsigned char** pointer, std::uint64_t* length);
    int CommitRead(std::uint64_t n);
    int CancelRead();
    // Makes the drained part readable again (the whole file sits in memory): the new data size.
    std::uint64_t Rewind();

    std::uint64_t m_TotalSize = 0;
    unsigned char** m_pBlock = nullptr;
    std::uint64_t m_BlockSize = 0;
    std::uint64_t m_BlockNum = 0;
    std::uint64_t m_WrBlock = 0;
    std::uint64_t m_WrOffset = 0;
    std::uint64_t m_RdBlock = 0;
    std::uint64_t m_RdOffset = 0;
    std::uint64_t m_DataSize = 0;
    std::uint64_t m_WrReserved = 0;
    std::uint64_t m_RdReserved = 0;
};

class COutBufferingArea {
public:
    struct Item {
        std::uint32_t length;
        unsigned char* buffer;
        int state; // 0 free, 1 reserved, 2 filled
    };
    COutBufferingArea(std::uint64_t totalSize, std::uint64_t blockSize);
    virtual ~COutBufferingArea();
    COutBufferingArea(const COutBufferingArea&) = delete;
    COutBufferingArea& operator=(const COutBufferingArea&) = delete;

    int Reserve(unsigned char** pointer, std::uint32_t length);
    int Commit(std::uint32_t length);
    int Cancel();
    int Release();
    void Print() const;
    std::uint64_t FreeBytes() const;

    std::uint64_t m_TotalSize = 0;
    Item* m_pItem = nullptr;
    std::uint64_t m_BlockSize = 0;
    int m_ItemNum = 0;
    int m_StoreNum = 0;
    int m_WrIndex = 0;
    int m_RsvIndex = 0;
    int m_RsvNum = 0;
};

class CDataInBuffering : private CThreadBase {
public:
    CDataInBuffering(std::uint64_t totalSize, std::uint64_t blockSize, int tag);
    virtual ~CDataInBuffering();

    int ThreadCore(int slot) override;

    virtual int Open(const char* path, bool repeat, bool once, std::uint64_t* fileSize);
    virtual int Close();
    virtual int getData(void* destination, std::uint64_t length, bool commit);
    virtual int getDataStart(std::uint64_t length, unsigned char** pointer, std::uint64_t* pieceLength);
    virtual int getDataCommit(std::uint64_t n);
    virtual int getDataCancel();
    virtual int RequestRead();
    virtual int WaitForRdComp(std::uint32_t timeout, bool* end);
    virtual bool IsEnd();
    virtual int RewindFile();
    std::uint64_t GetDataSize();

    int m_nDebugLevel = 0;

private:
    int fileReadProcess();
    // Not enough readable bytes for length: 1, after the rewind a once-read file gets (with the lock).
    bool shortOfData(std::uint64_t length);
    void postError();

    int m_Tag;
    CBufferingArea* m_pArea = nullptr;
    FILE* m_File = nullptr;
    bool m_bRepeat = false;
    bool m_bEnd = false;
    int m_nReadCount = 0;
    unsigned m_bOnce = 0;
    // What the slot masks are read for without consuming them (the stop request, a failed worker).
    std::atomic<bool> m_StopAsked{false};
    std::atomic<bool> m_Failed{false};
};

class CDataOutBuffering : private CThreadBase {
public:
    CDataOutBuffering(std::uint64_t totalSize, std::uint64_t blockSize, int tag);
    virtual ~CDataOutBuffering();

    int ThreadCore(int slot) override;

    virtual int Open(const char* path);
    virtual int Close();
    virtual int setData(const void* source, std::uint64_t length);
    virtual int setDataStart(std::uint64_t length, unsigned char** pointer, std::uint64_t* capacity);
    virtual int setDataCommit(std::uint64_t length);
    virtual int setDataCancel();
    virtual int RequestWrite();
    virtual int WaitForWrComp(int close, std::uint32_t timeout);
    std::uint64_t GetFreeSize();

    int m_nDebugLevel = 0;

private:
    int fileWriteProcess(int close);
    int storedItems();
    void postError();

    int m_Tag;
    COutBufferingArea* m_pArea = nullptr;
    FILE* m_File = nullptr;
    std::atomic<bool> m_StopAsked{false};
    std::atomic<bool> m_Failed{false};
};
