// The buffering areas and their file threads. Area bookkeeping runs under the owning thread object's
// lock; file reads and writes, and the copies into and out of blocks, run outside it.
#include <cardcmd/Buffering.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::uint64_t ALIGN = 2048;

// Ends one side's reservation (the writer's or the reader's) with n bytes taken, never more than the
// piece handed out: that side moves on, round the ring to the next block when its block is full. False
// when nothing was reserved; n is then as given.
bool commitPiece(std::uint64_t& n, std::uint64_t& reserved, std::uint64_t& offset, std::uint64_t& block,
                 std::uint64_t blockSize, std::uint64_t blockNum) {
    if (reserved == 0)
        return false;
    if (n > reserved)
        n = reserved;
    // The reserve calls never hand out a piece reaching past its block, so offset can reach
    // blockSize but not pass it. In blocks of 4096, offset 3072 and n 1024 lead to offset 0 of the
    // next block.
    offset += n;
    if (offset == blockSize) {
        offset = 0;
        block = block + 1 == blockNum ? 0 : block + 1;
    }
    reserved = 0;
    return true;
}

// Drops one side's reservation: -1 when nothing was reserved.
int cancelPiece(std::uint64_t& reserved) {
    if (reserved == 0)
        return -1;
    reserved = 0;
    return 0;
}

unsigned char* allocBlock(std::uint64_t size) {
    void* p = nullptr;
    if (posix_memalign(&p, ALIGN, size ? size : ALIGN) != 0)
        return nullptr;
    return static_cast<unsigned char*>(p);
}

} // namespace

// ---------------------------------------------------------------- CBufferingArea

CBufferingArea::CBufferingArea(std::uint64_t totalSize, std::uint64_t blockSize) : m_BlockSize(blockSize) {
    // Only whole blocks count: 10000 bytes in blocks of 4096 make 2 blocks, and m_TotalSize
    // becomes 8192. A block size of 0 gives an empty ring that refuses every reservation.
    const std::uint64_t count = blockSize ? totalSize / blockSize : 0;
    m_pBlock = static_cast<unsigned char**>(calloc(count ? count : 1, sizeof(unsigned char*)));
    if (!m_pBlock) {
        printf("Failed: Making MemoryList [GetLastError]=0x%08x\n", errno);
        throw std::bad_alloc();
    }
    std::uint64_t made = 0;
    for (; made < count; ++made) {
        m_pBlock[made] = allocBlock(blockSize);
        if (m_pBlock[made])
            continue;
        if (made == 0) {
            printf("Failed: VirtualAlloc() [GetLastError]=0x%08x\n", errno);
            free(m_pBlock);
            throw std::bad_alloc();
        }
        printf("Warning: AllocateMemorySize = 0x%08x (0x%08x * %d)\n",
               static_cast<unsigned>(made * blockSize), static_cast<unsigned>(blockSize),
               static_cast<int>(made));
        break;
    }
    m_BlockNum = made;
    m_TotalSize = made * blockSize;
    printf("AllcateDone 0x%08X (= 0x%08X * %d)\n", static_cast<unsigned>(m_TotalSize),
           static_cast<unsigned>(blockSize), static_cast<int>(made));
}

CBufferingArea::~CBufferingArea() {
    std::uint64_t freed = 0;
    for (std::uint64_t i = 0; i < m_BlockNum; ++i) {
        if (m_pBlock[i]) {
            free(m_pBlock[i]);
            freed += m_BlockSize;
        }
    }
    free(m_pBlock);
    if (freed != m_TotalSize)
        printf("Warning: FreeMemorySize(0x%08x) != AllocateMemorySize(0x%08x\n", static_cast<unsigned>(freed),
               static_cast<unsigned>(m_TotalSize));
}

// Hands out the free space at the write position as far as it is contiguous. With 4096-byte
// blocks, offset 1024 and 8192 bytes free the piece is 3072; with 2048 free it is 2048. m_DataSize
// grows only in CommitWrite, so the reader cannot see a piece that is still being filled.
int CBufferingArea::ReserveWrite(unsigned char** pointer, std::uint64_t* length) {
    if (m_WrReserved != 0 || m_DataSize >= m_TotalSize)
        return -1;
    std::uint64_t n = m_TotalSize - m_DataSize;
    if (m_BlockSize - m_WrOffset < n)
        n = m_BlockSize - m_WrOffset;
    *pointer = m_pBlock[m_WrBlock] + m_WrOffset;
    *length = n;
    m_WrReserved = n;
    return 0;
}

int CBufferingArea::CommitWrite(std::uint64_t n) {
    if (!commitPiece(n, m_WrReserved, m_WrOffset, m_WrBlock, m_BlockSize, m_BlockNum))
        return -1;
    m_DataSize += n;
    return 0;
}

int CBufferingArea::CancelWrite() {
    return cancelPiece(m_WrReserved);
}

// Bytes handed out still count in m_DataSize, so ReserveWrite cannot give their space to the
// writer before CommitRead takes them off.
int CBufferingArea::ReserveRead(unsigned char** pointer, std::uint64_t* length) {
    if (m_RdReserved != 0 || m_DataSize == 0)
        return -1;
    std::uint64_t n = m_DataSize;
    if (m_BlockSize - m_RdOffset < n)
        n = m_BlockSize - m_RdOffset;
    *pointer = m_pBlock[m_RdBlock] + m_RdOffset;
    *length = n;
    m_RdReserved = n;
    return 0;
}

int CBufferingArea::CommitRead(std::uint64_t n) {
    if (!commitPiece(n, m_RdReserved, m_RdOffset, m_RdBlock, m_BlockSize, m_BlockNum))
        return -1;
    m_DataSize -= n;
    return 0;
}

int CBufferingArea::CancelRead() {
    return cancelPiece(m_RdReserved);
}

// Makes the bytes from the start of the ring up to the read position readable again, without the
// file. As both positions move, neither side may hold a reservation; if one does, the result is 0
// and nothing changes.
std::uint64_t CBufferingArea::Rewind() {
    if (m_WrReserved != 0 || m_RdReserved != 0)
        return 0;
    if (m_RdBlock == 0 && m_RdOffset == 0) {
        // At the very start the whole ring was consumed only when nothing is left in it; with data
        // left nothing was consumed, and the unwritten rest of the ring must not become readable.
        if (m_DataSize != 0)
            return m_DataSize;
        m_WrOffset = 0;
        m_WrBlock = 0;
        m_DataSize = m_BlockNum * m_BlockSize;
        return m_DataSize;
    }
    // The write position goes where the reader stood, and the reader returns to the start. At
    // block 2, offset 512, with blocks of 4096, that leaves 2 * 4096 + 512 = 8704 bytes to read.
    // The read position must be used before it is reset.
    m_WrOffset = m_RdOffset;
    m_DataSize = m_RdBlock * m_BlockSize + m_RdOffset;
    m_WrBlock = m_RdBlock;
    m_RdBlock = 0;
    m_RdOffset = 0;
    return m_DataSize;
}

// ---------------------------------------------------------------- COutBufferingArea

COutBufferingArea::COutBufferingArea(std::uint64_t totalSize, std::uint64_t blockSize)
    : m_BlockSize(blockSize) {
    const int count = blockSize ? static_cast<int>(totalSize / blockSize) : 0;
    m_pItem = static_cast<Item*>(calloc(count > 0 ? count : 1, sizeof(Item)));
    if (!m_pItem) {
        printf("Failed: Making MemoryList [GetLastError]=0x%08x\n", errno);
        throw std::bad_alloc();
    }
    // Buffers are rounded up to whole ALIGN units, a block size of 3000 to 4096, but the
    // bookkeeping and the capacity told to callers stay at m_BlockSize.
    const std::uint64_t rounded = (blockSize + ALIGN - 1) / ALIGN * ALIGN;
    int made = 0;
    for (; made < count; ++made) {
        m_pItem[made].buffer = allocBlock(rounded);
        if (m_pItem[made].buffer)
            continue;
        if (made == 0) {
            printf("Failed: VirtualAlloc() [GetLastError]=0x%08x\n", errno);
            free(m_pItem);
            throw std::bad_alloc();
        }
        printf("Warning: AllocateMemorySize = 0x%08x (0x%08x * %d)\n",
               static_cast<unsigned>(static_cast<std::uint64_t>(made) * blockSize),
               static_cast<unsigned>(blockSize), made);
        break;
    }
    m_ItemNum = made;
    m_TotalSize = static_cast<std::uint64_t>(made) * blockSize;
    printf("AllcateDone 0x%08X (= 0x%08X * %d)\n", static_cast<unsigned>(m_TotalSize),
           static_cast<unsigned>(blockSize), made);
}

COutBufferingArea::~COutBufferingArea() {
    std::uint64_t freed = 0;
    for (int i = 0; i < m_ItemNum; ++i) {
        if (m_pItem[i].buffer) {
            free(m_pItem[i].buffer);
            freed += m_BlockSize;
        }
    }
    free(m_pItem);
    if (freed != m_TotalSize)
        printf("Warning: FreeMemorySize(0x%08x) != AllocateMemorySize(0x%08x\n", static_cast<unsigned>(freed),
               static_cast<unsigned>(m_TotalSize));
}

// The stored items start at m_WrIndex and are directly followed by the reserved ones from
// m_RsvIndex on; the rest is free. State 0 is a free item, 1 one still being filled, 2 a complete
// one. Length 0 opens a reservation to be ended by Commit or Cancel. Any other length marks the
// item complete at once, so the caller must copy the data before giving up the lock.
int COutBufferingArea::Reserve(unsigned char** pointer, std::uint32_t length) {
    if (m_ItemNum <= 0 || m_RsvNum + m_StoreNum >= m_ItemNum)
        return -1;
    Item& item = m_pItem[(m_RsvIndex + m_RsvNum) % m_ItemNum];
    *pointer = item.buffer;
    if (length == 0) {
        item.state = 1;
        item.length = 0;
        ++m_RsvNum;
        return 0;
    }
    item.state = 2;
    item.length = length;
    if (m_RsvNum == 0) {
        ++m_StoreNum;
        m_RsvIndex = (m_RsvIndex + 1) % m_ItemNum;
    } else {
        ++m_RsvNum; // stored behind the older reservations, once they are committed
    }
    return 0;
}

// Ends the oldest reservation, whichever one the caller has filled, so commits have to follow the
// order of the reservations.
int COutBufferingArea::Commit(std::uint32_t length) {
    if (m_RsvNum <= 0)
        return -1;
    Item& item = m_pItem[m_RsvIndex];
    item.length = length;
    item.state = 2;
    // Complete items behind it move along, up to the first one still open. With items open,
    // complete, open, a commit stores the first two and leaves the third reserved. This keeps the
    // data in order for the file.
    while (m_RsvNum > 0 && m_pItem[m_RsvIndex].state == 2) {
        m_RsvIndex = (m_RsvIndex + 1) % m_ItemNum;
        --m_RsvNum;
        ++m_StoreNum;
    }
    return 0;
}

// Takes the newest item, where Commit takes the oldest. The item does not become free but keeps
// its place with length 0, and fileWriteProcess later releases it without writing.
int COutBufferingArea::Cancel() {
    if (m_RsvNum <= 0)
        return -1;
    Item& item = m_pItem[(m_RsvIndex + m_RsvNum - 1) % m_ItemNum];
    item.length = 0;
    item.state = 2;
    // The oldest reservation being the cancelled one, it (and what is filled behind it) is stored now.
    while (m_RsvNum > 0 && m_pItem[m_RsvIndex].state == 2) {
        m_RsvIndex = (m_RsvIndex + 1) % m_ItemNum;
        --m_RsvNum;
        ++m_StoreNum;
    }
    return 0;
}

int COutBufferingArea::Release() {
    if (m_StoreNum <= 0)
        return -1;
    Item& item = m_pItem[m_WrIndex];
    item.length = 0;
    item.state = 0;
    --m_StoreNum;
    m_WrIndex = (m_WrIndex + 1) % m_ItemNum;
    return 0;
}

void COutBufferingArea::Print() const {
    printf("Rsv %3d(%3d), W %3d(%3d)\n", m_RsvIndex, m_RsvNum, m_WrIndex, m_StoreNum);
}

std::uint64_t COutBufferingArea::FreeBytes() const {
    const int free = m_ItemNum - m_RsvNum - m_StoreNum;
    return free > 0 ? static_cast<std::uint64_t>(free) * m_BlockSize : 0;
}

// ---------------------------------------------------------------- CDataInBuffering

CDataInBuffering::CDataInBuffering(std::uint64_t totalSize, std::uint64_t blockSize, int tag)
    : m_Tag(tag), m_pArea(new CBufferingArea(totalSize, blockSize)) {}

CDataInBuffering::~CDataInBuffering() {
    Close();
    if (m_File)
        fclose(m_File);
    m_File = nullptr;
    delete m_pArea;
}

// The flag goes up before the event, so a caller woken by the error already finds RequestRead
// refusing. Event slot 1 carries the answers to the caller, slot 0 the requests to the file
// thread.
void CDataInBuffering::postError() {
    m_Failed.store(true, std::memory_order_release);
    AddEventBit(1, BUF_ANS_ERROR);
}

// Starts the file thread but reads nothing yet: that takes a RequestRead. With repeat the file
// loops at its end; with once the ring is filled by one read pass and then replayed from memory.
// Fails with -1 while a file is still open.
int CDataInBuffering::Open(const char* path, bool repeat, bool once, std::uint64_t* fileSize) {
    Lock();
    if (!path || m_File) {
        Unlock();
        return -1;
    }
    m_File = fopen(path, "rb");
    if (!m_File) {
        printf("Failed: CreateFile() : [GetLastError]=0x%08x\n", errno);
        Unlock();
        return -1;
    }
    fseek(m_File, 0, SEEK_END);
    const long size = ftell(m_File);
    fseek(m_File, 0, SEEK_SET);
    if (fileSize)
        *fileSize = size > 0 ? static_cast<std::uint64_t>(size) : 0;
    m_bRepeat = repeat;
    m_bEnd = false;
    m_bOnce = once ? 1 : 0;
    m_nReadCount = 0;
    m_StopAsked.store(false);
    m_Failed.store(false);
    Unlock();
    const int r = Init(0, true);
    if (r != 0) {
        Lock();
        fclose(m_File);
        m_File = nullptr;
        Unlock();
        return r;
    }
    Start(0);
    return 0;
}

// The flag ends a read pass between two pieces, the event wakes a thread that waits for work; the
// thread may be in either state, so both are needed. ThreadCore closes the file on its way out.
int CDataInBuffering::Close() {
    m_StopAsked.store(true, std::memory_order_release);
    AddEventBit(0, BUF_REQ_STOP);
    return Stop(0, 1000);
}

// Called with the lock held. It can change the ring: in once mode, after the first read pass, a
// shortage rewinds it, and the answer then depends on what has become readable.
bool CDataInBuffering::shortOfData(std::uint64_t length) {
    if (m_pArea->m_DataSize - m_pArea->m_RdReserved >= length)
        return false;
    if (!m_bOnce || m_nReadCount == 0)
        return true;
    if (m_pArea->m_RdReserved != 0)
        return true;
    return m_pArea->Rewind() < length;
}

// Returns 1, before copying anything, when fewer than length bytes are readable. With commit the
// bytes are used up; without it they stay, and the next call can return the same ones.
int CDataInBuffering::getData(void* destination, std::uint64_t length, bool commit) {
    Lock();
    const bool shortOf = shortOfData(length);
    Unlock();
    if (shortOf)
        return 1;
    if (length == 0)
        return 0;
    unsigned char* to = static_cast<unsigned char*>(destination);
    std::uint64_t done = 0;
    // Without commit every piece is given back, so the same first piece would come again: the copy
    // then reads the blocks in place, one after the other, without moving the drain position.
    if (!commit) {
        Lock();
        std::uint64_t block = m_pArea->m_RdBlock, offset = m_pArea->m_RdOffset;
        while (done < length) {
            std::uint64_t n = m_pArea->m_BlockSize - offset;
            if (n > length - done)
                n = length - done;
            memcpy(to + done, m_pArea->m_pBlock[block] + offset, n);
            done += n;
            offset = 0;
            block = block + 1 == m_pArea->m_BlockNum ? 0 : block + 1;
        }
        Unlock();
        return 0;
    }
    while (done < length) {
        unsigned char* piece = nullptr;
        std::uint64_t n = 0;
        Lock();
        // The lock is held for the bookkeeping alone. The reservation keeps the writer off these
        // bytes during the copy, so the file thread can go on filling other space.
        const int r = m_pArea->ReserveRead(&piece, &n);
        Unlock();
        if (r != 0)
            return 1;
        if (n > length - done)
            n = length - done;
        memcpy(to + done, piece, n);
        done += n;
        Lock();
        m_pArea->CommitRead(n);
        Unlock();
    }
    return 0;
}

// Gives direct access to the ring in place of a copy; the piece may be longer than asked for.
// Returns 1 when too little data is there and 2 when no contiguous piece of that length can be
// reserved: at offset 3072 of a 4096-byte block only 1024 bytes are contiguous, so a length of
// 2048 needs getData.
int CDataInBuffering::getDataStart(std::uint64_t length, unsigned char** pointer,
                                   std::uint64_t* pieceLength) {
    Lock();
    if (shortOfData(length)) {
        Unlock();
        return 1;
    }
    unsigned char* piece = nullptr;
    std::uint64_t n = 0;
    if (m_pArea->ReserveRead(&piece, &n) != 0 || n < length) {
        // piece is still null when ReserveRead itself refused, and then a reservation held from an
        // earlier call must stay in force.
        if (piece)
            m_pArea->CancelRead();
        Unlock();
        *pointer = nullptr;
        *pieceLength = 0;
        return 2;
    }
    Unlock();
    *pointer = piece;
    *pieceLength = n;
    return 0;
}

int CDataInBuffering::getDataCommit(std::uint64_t n) {
    Lock();
    const int r = m_pArea->CommitRead(n);
    Unlock();
    return r;
}

int CDataInBuffering::getDataCancel() {
    Lock();
    const int r = m_pArea->CancelRead();
    Unlock();
    return r;
}

// Only asks for a read pass and does not wait for it. Once the file thread has failed, requests
// are refused until the next Open.
int CDataInBuffering::RequestRead() {
    if (m_Failed.load(std::memory_order_acquire))
        return -1;
    AddEventBit(0, BUF_REQ_WORK);
    return 0;
}

// Waits until less than one block is free or the file has ended. It sends no request itself, so
// RequestRead comes first. Returns -1 on an error answer or when no answer arrives within timeout,
// which applies to each wait and not to their sum.
int CDataInBuffering::WaitForRdComp(std::uint32_t timeout, bool* end) {
    Lock();
    std::uint64_t free = m_pArea->m_TotalSize - m_pArea->m_DataSize - m_pArea->m_WrReserved;
    bool atEnd = m_bEnd;
    Unlock();
    while (free >= m_pArea->m_BlockSize && m_pArea->m_BlockSize != 0 && !atEnd) {
        std::uint32_t bits = 0;
        const bool ok = GetEventBit(bits, 1, timeout);
        if (bits & BUF_ANS_ERROR)
            return -1;
        if (!(bits & BUF_ANS_DONE)) {
            printf("%s: Failed to WaitEvents (%08x) %d\n",
                   "virtual int CDataInBuffering::WaitForRdComp(DWORD, BOOL*)", bits, ok ? 1 : 0);
            return -1;
        }
        printf("Read Thread completed. (FREE=%08x)\n", static_cast<unsigned>(free));
        Lock();
        free = m_pArea->m_TotalSize - m_pArea->m_DataSize - m_pArea->m_WrReserved;
        atEnd = m_bEnd;
        Unlock();
    }
    if (end)
        *end = atEnd;
    return 0;
}

// Tells that the file has been read to its end, not that the ring is empty: unread data may
// remain, as GetDataSize shows. With repeat the answer is always false.
bool CDataInBuffering::IsEnd() {
    Lock();
    const bool end = !m_bRepeat && m_bEnd;
    Unlock();
    return end;
}

int CDataInBuffering::RewindFile() {
    Lock();
    if (m_File)
        fseek(m_File, 0, SEEK_SET);
    m_bEnd = false;
    Unlock();
    return 0;
}

std::uint64_t CDataInBuffering::GetDataSize() {
    Lock();
    const std::uint64_t n = m_pArea->m_DataSize - m_pArea->m_RdReserved;
    Unlock();
    return n;
}

// One read pass: fills the free space of the ring piece by piece, with the lock released during
// each fread. Returns 0 when done, also at the end of the file, 1 when stopped and -1 after a read
// error. In once mode, passes after the first leave the ring alone, which keeps its data for
// Rewind.
int CDataInBuffering::fileReadProcess() {
    Lock();
    if (m_bOnce && m_nReadCount > 0) {
        ++m_nReadCount;
        Unlock();
        return 0;
    }
    std::uint64_t free = m_pArea->m_TotalSize - m_pArea->m_DataSize - m_pArea->m_WrReserved;
    bool end = m_bEnd;
    Unlock();
    int result = 0;
    std::uint64_t sinceRewind = 1; // bytes read since the file last looped (an empty file never loops)
    while (free != 0 && !end) {
        unsigned char* piece = nullptr;
        std::uint64_t n = 0;
        Lock();
        const int r = m_pArea->ReserveWrite(&piece, &n);
        Unlock();
        if (r != 0)
            break;
        if (n < m_pArea->m_BlockSize && n >= free) {
            // Only whole blocks, or the rest of a block, are read.
            Lock();
            m_pArea->CancelWrite();
            Unlock();
            break;
        }
        const size_t got = fread(piece, 1, n, m_File);
        const bool atEof = feof(m_File) != 0;
        // Reading 0 bytes at the end of the file is no error: a file that filled its last piece
        // exactly may show its end only on the next read.
        if ((got == 0 && !atEof) || ferror(m_File)) {
            printf("Failed: ReadFile() : [GetLastError]=0x%08x\n", errno);
            Lock();
            m_pArea->CancelWrite();
            Unlock();
            postError();
            result = -1;
            break;
        }
        if (m_nDebugLevel >= 9)
            printf("ReadFile %08x/%08X Free %08x\n", static_cast<unsigned>(got), static_cast<unsigned>(n),
                   static_cast<unsigned>(free));
        Lock();
        if (got)
            m_pArea->CommitWrite(got);
        else
            m_pArea->CancelWrite();
        Unlock();
        sinceRewind += got;
        if (got < n || atEof) {
            // sinceRewind starts at 1 so that a pass beginning at the end of the file may still go
            // back to the start. A value of 0 here means that reading from the start gave no byte,
            // and looping again would never finish.
            if (!m_bRepeat || m_bOnce || sinceRewind == 0) {
                Lock();
                m_bEnd = true;
                Unlock();
                break;
            }
            clearerr(m_File);
            fseek(m_File, 0, SEEK_SET);
            sinceRewind = 0;
        }
        if (m_StopAsked.load(std::memory_order_acquire)) {
            result = 1;
            break;
        }
        Lock();
        free = m_pArea->m_TotalSize - m_pArea->m_DataSize - m_pArea->m_WrReserved;
        end = m_bEnd;
        Unlock();
    }
    Lock();
    // Counted however the loop ended. In once mode a value above 0 lets shortOfData rewind and
    // keeps later passes from reading.
    ++m_nReadCount;
    Unlock();
    return result;
}

int CDataInBuffering::ThreadCore(int slot) {
    if (slot != 0)
        return 0;
    for (;;) {
        std::uint32_t bits = 0;
        GetEventBit(bits, 0, CTB_INFINITE);
        if (bits & (BUF_REQ_STOP | _EVENT_FINISH))
            break;
        if (!(bits & BUF_REQ_WORK)) {
            printf("%s: Failed to WaitEvents (%08x)\n", "virtual int CDataInBuffering::ThreadCore(int)",
                   bits);
            postError();
            break;
        }
        if (fileReadProcess() != 0)
            break;
        AddEventBit(1, BUF_ANS_DONE);
    }
    Lock();
    if (m_File)
        fclose(m_File);
    m_File = nullptr;
    Unlock();
    return 0;
}

// ---------------------------------------------------------------- CDataOutBuffering

CDataOutBuffering::CDataOutBuffering(std::uint64_t totalSize, std::uint64_t blockSize, int tag)
    : m_Tag(tag), m_pArea(new COutBufferingArea(totalSize, blockSize)) {}

CDataOutBuffering::~CDataOutBuffering() {
    Close();
    if (m_File)
        fclose(m_File);
    m_File = nullptr;
    delete m_pArea;
}

void CDataOutBuffering::postError() {
    m_Failed.store(true, std::memory_order_release);
    AddEventBit(1, BUF_ANS_ERROR);
}

// path may be null here, unlike in CDataInBuffering: the thread then runs without a file, and
// fileWriteProcess releases the items without writing them. An existing file is emptied on
// opening.
int CDataOutBuffering::Open(const char* path) {
    Lock();
    if (m_File) {
        Unlock();
        return -1;
    }
    if (path) {
        m_File = fopen(path, "wb");
        if (!m_File) {
            printf("Failed: CreateFile() : [GetLastError]=0x%08x\n", errno);
            Unlock();
            return -1;
        }
    }
    m_StopAsked.store(false);
    m_Failed.store(false);
    Unlock();
    const int r = Init(0, true);
    if (r != 0) {
        Lock();
        if (m_File)
            fclose(m_File);
        m_File = nullptr;
        Unlock();
        return r;
    }
    Start(0);
    return 0;
}

// Does not write out what is still stored: a running pass ends after the item in hand. To get
// everything into the file, call WaitForWrComp first.
int CDataOutBuffering::Close() {
    m_StopAsked.store(true, std::memory_order_release);
    AddEventBit(0, BUF_REQ_STOP);
    return Stop(0, 3000);
}

static void printArea(const char* what, std::uint64_t value, const COutBufferingArea* area) {
    printf("%s   %08x, ", what, static_cast<unsigned>(value));
    area->Print();
}

// Takes all of the data or none: returns 1 when the free items cannot hold it. 10000 bytes in
// blocks of 4096 take three items, of 4096, 4096 and 1808 bytes, and the rest of the last one
// stays unused.
int CDataOutBuffering::setData(const void* source, std::uint64_t length) {
    Lock();
    if (m_pArea->FreeBytes() < length) {
        Unlock();
        return 1;
    }
    const unsigned char* from = static_cast<const unsigned char*>(source);
    std::uint64_t done = 0;
    while (done < length) {
        std::uint64_t n = length - done;
        if (n > m_pArea->m_BlockSize)
            n = m_pArea->m_BlockSize;
        unsigned char* item = nullptr;
        if (m_pArea->Reserve(&item, static_cast<std::uint32_t>(n)) != 0) {
            Unlock();
            return -1;
        }
        // Copied under the lock, because Reserve with a length has marked the item complete before
        // its data is there.
        memcpy(item, from + done, n);
        done += n;
        if (m_nDebugLevel >= 10)
            printArea("Wr_Cpy", n, m_pArea);
    }
    Unlock();
    return 0;
}

// Hands out a whole item to be filled in place, outside the lock. length is only checked against
// the block size; the real length is given to setDataCommit. Returns 1 when it exceeds a block, -1
// when no item is free.
int CDataOutBuffering::setDataStart(std::uint64_t length, unsigned char** pointer, std::uint64_t* capacity) {
    Lock();
    if (length > m_pArea->m_BlockSize) {
        Unlock();
        return 1;
    }
    const int r = m_pArea->Reserve(pointer, 0);
    if (r == 0 && capacity)
        *capacity = m_pArea->m_BlockSize;
    if (m_nDebugLevel >= 10)
        printArea("Wr_Rsv", length, m_pArea);
    Unlock();
    return r;
}

int CDataOutBuffering::setDataCommit(std::uint64_t length) {
    Lock();
    const int r = m_pArea->Commit(static_cast<std::uint32_t>(length));
    if (m_nDebugLevel >= 10)
        printArea("Wr_Cmt", length, m_pArea);
    Unlock();
    return r;
}

int CDataOutBuffering::setDataCancel() {
    Lock();
    const int r = m_pArea->Cancel();
    if (m_nDebugLevel >= 10)
        printArea("Wr_Cnl", static_cast<std::uint64_t>(-1), m_pArea);
    Unlock();
    return r;
}

int CDataOutBuffering::RequestWrite() {
    if (m_Failed.load(std::memory_order_acquire))
        return -1;
    AddEventBit(0, BUF_REQ_WORK);
    return 0;
}

// Items still open, or complete behind an open one, are not counted, so WaitForWrComp does not
// wait for them.
int CDataOutBuffering::storedItems() {
    Lock();
    const int n = m_pArea->m_StoreNum;
    Unlock();
    return n;
}

// Sends the request itself, unlike WaitForRdComp, and repeats it until no stored item is left,
// since items may be added while a pass runs. close selects the flush request, which writes in the
// same way and differs only in the debug output.
int CDataOutBuffering::WaitForWrComp(int close, std::uint32_t timeout) {
    int stored = storedItems();
    const char* name = "virtual int CDataOutBuffering::WaitForWrComp(int, DWORD)";
    printf("%s 1 Close=%d Store=%3d %08x\n", name, close, stored,
           static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
    while (stored != 0) {
        if (close)
            AddEventBit(0, BUF_REQ_FLUSH);
        else
            AddEventBit(0, BUF_REQ_WORK);
        std::uint32_t bits = 0;
        const bool ok = GetEventBit(bits, 1, timeout);
        if (bits & BUF_ANS_ERROR) {
            printf("WaitWriteComplete has an error\n");
            return -1;
        }
        if (!(bits & BUF_ANS_DONE)) {
            printf("WaitWriteComplete is Failed (%08x) %d\n", bits, ok ? 1 : 0);
            return -1;
        }
        stored = storedItems();
        printf("%s 2 Close=%d Store=%3d %08x\n", name, close, stored,
               static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
    }
    return 0;
}

std::uint64_t CDataOutBuffering::GetFreeSize() {
    Lock();
    const std::uint64_t n = m_pArea->FreeBytes();
    Unlock();
    return n;
}

int CDataOutBuffering::fileWriteProcess(int close) {
    int stored = storedItems();
    while (stored != 0) {
        Lock();
        // A copy of the entry is enough: the item counts as stored until Release, so Reserve
        // cannot reuse its buffer while it is written without the lock.
        const COutBufferingArea::Item item = m_pArea->m_pItem[m_pArea->m_WrIndex];
        Unlock();
        if (item.length != 0 && m_File && !ferror(m_File)) {
            if (fwrite(item.buffer, 1, item.length, m_File) != item.length) {
                printf("Failed: WriteFile() : [GetLastError]=0x%08x\n", errno);
                postError();
                return -1;
            }
        }
        if (m_nDebugLevel >= 9 || (close && m_nDebugLevel >= 3)) {
            printf("Write  %08x(%08x) Rest=%3d (%d), ",
                   static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(item.buffer)), item.length, stored,
                   close);
            Lock();
            m_pArea->Print();
            Unlock();
        }
        Lock();
        m_pArea->Release();
        Unlock();
        if (m_StopAsked.load(std::memory_order_acquire)) {
            printf("%s Abort\n", "int CDataOutBuffering::fileWriteProcess(int)");
            return 1;
        }
        stored = storedItems();
    }
    // Flushed before ThreadCore posts DONE, so that data does not linger in the stream buffer once
    // WaitForWrComp returns.
    if (m_File)
        fflush(m_File);
    return 0;
}

int CDataOutBuffering::ThreadCore(int slot) {
    if (slot != 0)
        return 0;
    const unsigned self = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this));
    for (;;) {
        std::uint32_t bits = 0;
        GetEventBit(bits, 0, CTB_INFINITE);
        if (bits & (BUF_REQ_STOP | _EVENT_FINISH))
            break;
        // Tested before the plain request: when both bits are set, one pass serves both and one
        // answer is posted.
        if (bits & BUF_REQ_FLUSH) {
            if (m_nDebugLevel >= 3)
                printf("WriteFileClose %08x\n", self);
            if (fileWriteProcess(1) != 0)
                break;
            AddEventBit(1, BUF_ANS_DONE);
            if (m_nDebugLevel >= 3)
                printf("WriteFileCloseDone %08x\n", self);
            continue;
        }
        if (!(bits & BUF_REQ_WORK)) {
            printf("%s: Failed to WaitEvents (%08x)\n", "virtual int CDataOutBuffering::ThreadCore(int)",
                   bits);
            postError();
            break;
        }
        if (m_nDebugLevel >= 8)
            printf("WriteFileReq %08x\n", self);
        const int r = fileWriteProcess(0);
        // After a write error postError has already answered the caller; after a stop no answer is
        // posted.
        if (r != 0) {
            printf("WriteFileReqError %08x\n", static_cast<unsigned>(r));
            break;
        }
        AddEventBit(1, BUF_ANS_DONE);
        if (m_nDebugLevel >= 8)
            printf("WriteFileReqDone %08x\n", self);
    }
    if (m_nDebugLevel >= 5)
        printf("WriteFileFinish %08x\n", self);
    Lock();
    if (m_File)
        fclose(m_File);
    m_File = nullptr;
    Unlock();
    return 0;
}
