/*
 * Plays the part of the board driver inside the process, so that code written against the driver
 * port can run without hardware. Each successful normal open yields a real eventfd with a node
 * behind it; IOCTL_SELECT_DEVICE must bind that node to a board and a role before board requests,
 * seeks or transfers work. Commands written by ioctl are recorded, then answered by a registered
 * responder or the built-in answers, and the results wait in queues until read. Wake-ups combine a
 * pending event mask in the node with a write to its eventfd, which epollWait turns back into
 * board events. One non-recursive mutex guards boards, nodes and faults, so private helpers expect
 * it to be held already.
 */
#include <avio_driver/AvioDriverDouble.h>

#include <J4Avio/J4AvioDef.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

using namespace j4avio;

namespace avio_double {

namespace {
// Granule of the sparse memories: touching a single byte allocates a full 64 KiB page.
constexpr std::uint64_t PAGE = 64 * 1024;

// Stores the word in host byte order and grows the buffer with zeros when it is too short, so
// words may be put in any order.
void putWord(std::vector<std::uint8_t>& bytes, size_t offset, std::uint32_t value) {
    if (bytes.size() < offset + 4)
        bytes.resize(offset + 4, 0);
    memcpy(bytes.data() + offset, &value, 4);
}

// Mimics a failing system call, so a caller can set errno and return -1 in one statement.
int fail(int error) {
    errno = error;
    return -1;
}
} // namespace

// Lays out a 16-byte header (total size, packed id/class/code, two arguments) followed by the body
// words. With id 8, class 0x20, code 0x04 and 28 body words the size word is 16 + 112 = 128 and
// the second word is 0x00082004.
Result Result::make(std::uint8_t cls, std::uint8_t code, std::uint8_t id,
                    const std::vector<std::uint32_t>& body, std::uint32_t arg0, std::uint32_t arg1) {
    Result r;
    // Body words past the 60th are dropped silently, which caps a result at 16 + 240 = 256 bytes.
    size_t words = std::min<size_t>(body.size(), 60);
    r.bytes.assign(16 + 4 * words, 0);
    putWord(r.bytes, 0, static_cast<std::uint32_t>(r.bytes.size()));
    putWord(r.bytes, 4,
            (static_cast<std::uint32_t>(id) << 16) | (static_cast<std::uint32_t>(cls) << 8) | code);
    putWord(r.bytes, 8, arg0);
    putWord(r.bytes, 12, arg1);
    for (size_t i = 0; i < words; ++i)
        putWord(r.bytes, 16 + 4 * i, body[i]);
    return r;
}

// The tag sits in the last of 28 body words, at byte 16 + 4 * 27 = 124 of the result. Words 2 to
// 26 stay zero.
Result Result::report(std::uint8_t id, std::uint32_t tag, std::uint32_t word0, std::uint32_t word1) {
    std::vector<std::uint32_t> body(28, 0);
    body[0] = word0;
    body[1] = word1;
    body[27] = tag;
    return make(0x20, 0x04, id, body);
}

// Packs the low eight mask bits into bits 8-15 and the audio flag into bit 16: mask 0x03 without
// audio gives 0x00000300, audio alone gives 0x00010000.
Result Result::clearReport(std::uint32_t videoMask, bool audio) {
    return report(0x20, TAG_RSLT, 0x81000002, ((videoMask & 0xFF) << 8) | (audio ? 1u << 16 : 0u));
}

// Time info and time code travel in the two header arguments, not in the body. Body word 1 is left
// at zero.
Result Result::encoderResult(const EsResult& es) {
    std::vector<std::uint32_t> body(29, 0);
    body[0] = es.streamIndex;
    body[2] = es.address;
    body[3] = es.size;
    body[4] = es.metaWord;
    body[5] = es.audioWord;
    body[6] = es.vbv;
    body[7] = es.flags;
    body[8] = es.systemTimeCode;
    body[9] = es.encoderTimeCode;
    // The copy is not bounded by the body: inline_ must fit in the 19 words (76 bytes) from index
    // 10 on, so enlarging it means enlarging the body too.
    memcpy(&body[10], es.inline_, sizeof es.inline_);
    return make(0x01, 0x05, es.channel, body, es.timeInfo, es.timeCode);
}

// Returns the command bytes untouched instead of going through make, so the header is the one the
// sender wrote, not a freshly built one.
Result Result::decodeEcho(const std::vector<std::uint8_t>& command) {
    Result r;
    r.bytes = command;
    return r;
}

// The channel appears twice, as the id in the header and as body word 0.
Result Result::terminationEcho(std::uint8_t channel) {
    std::vector<std::uint32_t> body(13, 0);
    body[0] = channel;
    body[2] = 0xFFFFFFFFu;
    return make(0x02, 0x02, channel, body);
}

// The signed values keep their bit patterns through the casts, so -1 arrives as 0xFFFFFFFF.
Result Result::decodeStatus(std::uint8_t channel, std::int32_t number, std::int32_t word2, std::int32_t word3,
                            std::int32_t flagA, std::int32_t flagB) {
    return make(0x02, 0x05, channel,
                {channel, static_cast<std::uint32_t>(number), static_cast<std::uint32_t>(word2),
                 static_cast<std::uint32_t>(word3), static_cast<std::uint32_t>(flagA),
                 static_cast<std::uint32_t>(flagB)});
}

std::vector<std::uint8_t> Command::bytes() const {
    std::vector<std::uint8_t> all(sizeof header + body.size());
    memcpy(all.data(), &header, sizeof header);
    // An empty vector may hand out a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!body.empty())
        memcpy(all.data() + sizeof header, body.data(), body.size());
    return all;
}

// Yields 0 unless the body holds the whole word, so callers can test words without checking the
// length first. With a 10-byte body, word(1) is read but word(2) would need 12 bytes and gives 0.
std::uint32_t Command::word(size_t i) const {
    std::uint32_t v = 0;
    if (body.size() >= 4 * (i + 1))
        memcpy(&v, body.data() + 4 * i, 4);
    return v;
}

// Splits the range at page borders. Ten bytes at offset 65530 become 6 bytes at the end of page 0
// and 4 bytes at the start of page 1.
void AvioDriverDouble::Sparse::write(std::uint64_t offset, const std::uint8_t* data, size_t size) {
    while (size > 0) {
        std::uint64_t page = offset / PAGE, in = offset % PAGE;
        size_t n = static_cast<size_t>(std::min<std::uint64_t>(size, PAGE - in));
        // The lookup creates a missing page as an empty vector, which has to be filled to full
        // size before the copy below.
        auto& p = pages[page];
        if (p.empty())
            p.assign(PAGE, 0);
        memcpy(p.data() + in, data, n);
        offset += n;
        data += n;
        size -= n;
    }
}

// Pages never written read as zeros and are not created, so reading leaves the memory unchanged.
void AvioDriverDouble::Sparse::read(std::uint64_t offset, std::uint8_t* data, size_t size) const {
    while (size > 0) {
        std::uint64_t page = offset / PAGE, in = offset % PAGE;
        size_t n = static_cast<size_t>(std::min<std::uint64_t>(size, PAGE - in));
        auto it = pages.find(page);
        if (it == pages.end())
            memset(data, 0, n);
        else
            memcpy(data, it->second.data() + in, n);
        offset += n;
        data += n;
        size -= n;
    }
}

AvioDriverDouble::AvioDriverDouble() {
    // Default body of the built-in answer to command 0x2004, until setVersionBody replaces it.
    versionBody_ = {0x00000001, 0, 0x01020304, 0x05060708, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

AvioDriverDouble::~AvioDriverDouble() {
    // Descriptor 0 comes from the Zero fault in open and was never created here, so closing it
    // would hit the process's own descriptor 0.
    for (auto& [fd, node] : nodes_)
        if (fd > 0)
            ::close(fd);
    for (int ep : epolls_)
        ::close(ep);
}

// ----- set-up

void AvioDriverDouble::setBoard(int index, std::uint16_t deviceId) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Creates the board on first use. A device id of 0 makes the slot count as absent in the board
    // list, the device info and the selection.
    boards_[index].deviceId = deviceId;
}

// The lower bound of 1 keeps waitLength from dividing by zero or by a negative number.
void AvioDriverDouble::setWaitDivisor(int divisor) {
    divisor_ = divisor < 1 ? 1 : divisor;
}

void AvioDriverDouble::useManualClock(std::int64_t startMicros) {
    // The start time is stored first, so the flag goes up only once the clock holds it.
    clock_ = startMicros;
    manualClock_ = true;
}

// Shows up in nowMicros only after useManualClock; before that, real time is reported.
void AvioDriverDouble::advanceClock(std::int64_t micros) {
    clock_ += micros;
}

// Holds one fault per operation, a later one replacing the earlier. The call count restarts here,
// so the fault's skip is counted from this moment.
void AvioDriverDouble::setFault(int op, Fault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[op] = fault;
    faultCalls_[op] = 0;
}

void AvioDriverDouble::clearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
    faultCalls_.clear();
}

// The responder takes the place of the built-in answer for this 16-bit code. An empty one falls
// back to the built-in answer.
void AvioDriverDouble::respond(std::uint16_t code, Responder responder) {
    std::lock_guard<std::mutex> lock(mutex_);
    responders_[code] = std::move(responder);
}

void AvioDriverDouble::setVersionBody(const std::vector<std::uint32_t>& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    versionBody_ = body;
}

void AvioDriverDouble::setConfigDoneStatus(std::uint32_t status) {
    std::lock_guard<std::mutex> lock(mutex_);
    configDoneStatus_ = status;
}

void AvioDriverDouble::setInputFormat(int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    inputFormat_ = code;
}

void AvioDriverDouble::setTimingSupported(bool supported) {
    std::lock_guard<std::mutex> lock(mutex_);
    timingSupported_ = supported;
}

void AvioDriverDouble::setTiming(const timing_info& before, const timing_info& after) {
    std::lock_guard<std::mutex> lock(mutex_);
    timingBefore_ = before;
    timingAfter_ = after;
    // Restarts the alternation, so the next timing request that is not from a ROLE_TOP descriptor
    // gets the "before" values.
    timingCalls_ = 0;
}

void AvioDriverDouble::setFirmLogAnswer(int result, std::uint32_t word) {
    std::lock_guard<std::mutex> lock(mutex_);
    firmLogResult_ = result;
    firmLogWord_ = word;
}

void AvioDriverDouble::setDriverVersion(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    driverVersion_ = text;
}

void AvioDriverDouble::setLog(const std::vector<std::uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    log_ = bytes;
}

// ----- the board

AvioDriverDouble::Board& AvioDriverDouble::board(int index) {
    // Creates the board if it is missing. The const methods therefore use find instead, and treat
    // a missing board as zeros.
    return boards_[index];
}

// Returns null for a descriptor that open did not hand out or that is already closed.
AvioDriverDouble::Node* AvioDriverDouble::node(int fd) {
    auto it = nodes_.find(fd);
    return it == nodes_.end() ? nullptr : &it->second;
}

// Reaches every descriptor bound to this board and role. The event bits are merged into pending,
// so several wake-ups before one wait arrive as a single event with the combined mask.
void AvioDriverDouble::wake(int boardIndex, int role, std::uint32_t events) {
    for (auto& [fd, n] : nodes_) {
        if (n.board == boardIndex && n.role == role && fd > 0) {
            n.pending |= events;
            std::uint64_t one = 1;
            // The result can be ignored: the eventfd is non-blocking, and a write refused because
            // the counter is full leaves it readable anyway.
            ssize_t w = ::write(fd, &one, sizeof one);
            (void)w;
        }
    }
}

void AvioDriverDouble::queueResult(int boardIndex, const Result& result, bool interrupt) {
    std::lock_guard<std::mutex> lock(mutex_);
    Board& b = board(boardIndex);
    // Goes into the board's shared queue, from which a descriptor reads once its own queue is
    // empty. The result is stored even when no interrupt is raised.
    b.results.push_back(result.bytes);
    if (interrupt && (b.enabled & INTR_RESULT))
        wake(boardIndex, ROLE_TOP, EPOLLIN);
}

// Adds up the shared board queue and the private queues of the descriptors bound to the board,
// since answers may sit in either.
size_t AvioDriverDouble::pendingResults(int boardIndex) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = boards_.find(boardIndex);
    size_t n = it == boards_.end() ? 0 : it->second.results.size();
    for (auto& [fd, node] : nodes_)
        if (node.board == boardIndex)
            n += node.results.size();
    return n;
}

void AvioDriverDouble::fireSync(int boardIndex, int field) {
    std::lock_guard<std::mutex> lock(mutex_);
    // With the sync interrupt disabled the event is lost, not deferred. Field 0 arrives as
    // EPOLLIN, any other value as EPOLLOUT.
    if (board(boardIndex).enabled & INTR_FSYNC)
        wake(boardIndex, ROLE_SYNC, field ? EPOLLOUT : EPOLLIN);
}

std::uint32_t AvioDriverDouble::reg(int boardIndex, std::uint32_t offset) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = boards_.find(boardIndex);
    if (it == boards_.end())
        return 0;
    auto r = it->second.regs.find(offset);
    return r == it->second.regs.end() ? 0 : r->second;
}

// Stores the value directly, without the side effects of registerWrite: no counter is bumped or
// cleared and no flash operation starts.
void AvioDriverDouble::setReg(int boardIndex, std::uint32_t offset, std::uint32_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    board(boardIndex).regs[offset] = value;
}

// Bypasses the DMA path: there is no check against BOARD_MEMORY_SIZE, and dmaWrites does not list
// the transfer.
void AvioDriverDouble::writeMemory(int boardIndex, std::uint64_t offset, const void* data, size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    board(boardIndex).memory.write(offset, static_cast<const std::uint8_t*>(data), size);
}

void AvioDriverDouble::readMemory(int boardIndex, std::uint64_t offset, void* data, size_t size) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = boards_.find(boardIndex);
    if (it == boards_.end())
        memset(data, 0, size);
    else
        it->second.memory.read(offset, static_cast<std::uint8_t*>(data), size);
}

void AvioDriverDouble::writeFlash(int boardIndex, std::uint32_t address, const void* data, size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    board(boardIndex).flash.write(address, static_cast<const std::uint8_t*>(data), size);
}

void AvioDriverDouble::readFlash(int boardIndex, std::uint32_t address, void* data, size_t size) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = boards_.find(boardIndex);
    if (it == boards_.end())
        memset(data, 0, size);
    else
        it->second.flash.read(address, static_cast<std::uint8_t*>(data), size);
}

// ----- observation

std::vector<Command> AvioDriverDouble::commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Hands out a copy, so the caller can walk through it while other threads go on writing
    // commands.
    return commands_;
}

void AvioDriverDouble::clearCommands() {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.clear();
}

int AvioDriverDouble::openDescriptors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts device nodes and epoll instances together, including descriptor 0 if the Zero fault
    // produced it.
    return static_cast<int>(nodes_.size() + epolls_.size());
}

// Includes requests that failed, even those on an unknown descriptor, because ioctl counts before
// it looks up the node.
int AvioDriverDouble::requests(unsigned long request) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = requestCounts_.find(request);
    return it == requestCounts_.end() ? 0 : it->second;
}

int AvioDriverDouble::enabledInterrupts(int boardIndex) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = boards_.find(boardIndex);
    return it == boards_.end() ? 0 : it->second.enabled;
}

bool AvioDriverDouble::syncWatched(int boardIndex) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [fd, n] : nodes_) {
        if (n.board == boardIndex && n.role == ROLE_SYNC && n.watched)
            return true;
    }
    return false;
}

void AvioDriverDouble::setPciConfig(int boardIndex, const std::vector<std::uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    board(boardIndex).pciConfig = bytes;
}

std::vector<std::uint32_t> AvioDriverDouble::maintenanceRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return maintenance_;
}

std::vector<std::uint32_t> AvioDriverDouble::epollEventsRequested() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return epollEvents_;
}

// Counts commands recorded since the last clearCommands, not new ones since this call, and so
// returns at once if enough are already there. False means the limit passed first.
bool AvioDriverDouble::waitForCommands(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return commandsCv_.wait_for(lock, limit, [&] { return commands_.size() >= count; });
}

// ----- faults

const Fault* AvioDriverDouble::takeFault(int op, int role) {
    // The returned pointer leads into faults_ and holds only while the mutex stays locked and the
    // fault is not cleared.
    auto it = faults_.find(op);
    if (it == faults_.end())
        return nullptr;
    const Fault& f = it->second;
    // A call from another role is not counted, so skip and times apply to matching calls only.
    // Role 0 in the fault matches any role.
    if (f.role != 0 && role != f.role)
        return nullptr;
    // Calls are numbered from 0. With skip 1 and times 2, call 0 passes, calls 1 and 2 fail, and
    // call 3 passes again. A negative times keeps the fault active for good.
    int call = faultCalls_[op]++;
    if (call < f.skip)
        return nullptr;
    if (f.times >= 0 && call - f.skip >= f.times)
        return nullptr;
    return &f;
}

// ----- the seam

int AvioDriverDouble::open(const char* path, int) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!path || strcmp(path, "/dev/J4Avio") != 0)
        return fail(ENOENT);
    if (const Fault* f = takeFault(OP_OPEN)) {
        // Simulates a successful open that returns descriptor 0. No eventfd stands behind it,
        // which is why other methods test for fd > 0 before touching it.
        if (f->kind == FaultKind::Zero) {
            nodes_[0] = Node{};
            return 0;
        }
        return fail(f->error);
    }
    // A real eventfd lets the kernel's epoll watch the descriptor. Non-blocking mode matters,
    // because the drain loops end only when a read fails.
    int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0)
        return -1;
    nodes_[fd] = Node{};
    return fd;
}

int AvioDriverDouble::close(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (nodes_.erase(fd)) {
        // Descriptor 0 only loses its node; the real descriptor of that number belongs to the
        // process.
        return fd == 0 ? 0 : ::close(fd);
    }
    if (epolls_.erase(fd))
        return ::close(fd);
    return fail(EBADF);
}

int AvioDriverDouble::ioctl(int fd, unsigned long request, void* arg) {
    // A unique_lock rather than a guard, because the command path has to release the mutex while a
    // responder runs.
    std::unique_lock<std::mutex> lock(mutex_);
    requestCounts_[request]++;
    Node* n = node(fd);
    if (!n)
        return fail(EBADF);
    return handleIoctl(fd, *n, request, arg, lock);
}

// Applies faults first, then serves the requests that need no bound board, and only then those
// that act on the node's board.
int AvioDriverDouble::handleIoctl(int fd, Node& n, unsigned long request, void* arg,
                                  std::unique_lock<std::mutex>& lock) {
    // During selection the node does not have its new role yet, so the role is taken from the
    // argument. For other requests it stays 0, so among ioctls a fault limited to a role can only
    // hit the selection.
    int role = 0;
    if (request == IOCTL_SELECT_DEVICE)
        role = static_cast<SelectArgs*>(arg)->role;
    const Fault* f = takeFault(static_cast<int>(requestNr(request)), role);
    if (f && f->kind == FaultKind::Refuse)
        return fail(f->error);
    // Evaluated now because f may no longer be valid after the mutex has been released for a
    // responder.
    const bool silent = f && f->kind == FaultKind::Silence;

    if (request == IOCTL_GET_BOARD_LIST) {
        // Driver version text in bytes 0-15, the board words of slots 0-3 after it.
        auto* bytes = static_cast<std::uint8_t*>(arg);
        memset(bytes, 0, 32);
        // A text of 16 bytes or more fills the whole field and leaves no terminating zero.
        memcpy(bytes, driverVersion_.data(), std::min<size_t>(driverVersion_.size(), 16));
        for (int slot = 0; slot < 4; ++slot) {
            auto it = boards_.find(slot);
            const std::uint32_t word =
                it == boards_.end() || it->second.deviceId == 0 ? 0u : J4AvioBoardWord(it->second.deviceId);
            memcpy(bytes + 16 + 4 * slot, &word, 4);
        }
        return 0;
    }
    if (request == IOCTL_GET_DEVICE_INFO) {
        auto* info = static_cast<device_info*>(arg);
        auto it = boards_.find(info->index);
        if (it == boards_.end() || it->second.deviceId == 0)
            return fail(ENODEV);
        info->deviceId = it->second.deviceId;
        return 0;
    }
    if (request == IOCTL_SELECT_DEVICE) {
        auto* sel = static_cast<SelectArgs*>(arg);
        auto it = boards_.find(sel->index);
        if (it == boards_.end() || it->second.deviceId == 0)
            return fail(ENODEV);
        // Reached only for a present board, so a failed selection leaves an earlier binding as it
        // was.
        n.board = sel->index;
        n.role = sel->role;
        return 0;
    }
    if (request == IOCTL_SET_MAINTENANCE) {
        // The argument itself is the value here, not a pointer to one.
        maintenance_.push_back(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(arg)));
        return 0;
    }
    // Everything below works on a board, so an unbound descriptor is turned away here.
    if (n.board < 0)
        return fail(EBADF);
    Board& b = board(n.board);
    const int boardIndex = n.board;

    switch (request) {
    case IOCTL_RD_PCI_CFG: {
        auto* a = static_cast<IoAccess*>(arg);
        auto* out = static_cast<std::uint8_t*>(a->buffer);
        // Length in bytes: width 4 and count 2 give 8. Inside this case the name hides the Node
        // parameter n.
        const size_t n = static_cast<size_t>(a->width * a->count);
        for (size_t i = 0; i < n; ++i) {
            const size_t at = static_cast<size_t>(a->offset) + i;
            out[i] = at < b.pciConfig.size() ? b.pciConfig[at] : 0;
        }
        return 0;
    }
    case IOCTL_RD_BAR0_REG: {
        // count registers of 4 bytes from the offset
        auto* a = static_cast<IoAccess*>(arg);
        // A count of 0 reads one register. Offset 0x460 with count 4 returns 0x460, 0x464, 0x468
        // and 0x46C.
        const std::uint64_t count = a->count ? a->count : 1;
        for (std::uint64_t i = 0; i < count; ++i) {
            auto it = b.regs.find(static_cast<std::uint32_t>(a->offset + 4 * i));
            std::uint32_t v = it == b.regs.end() ? 0 : it->second;
            memcpy(static_cast<std::uint8_t*>(a->buffer) + 4 * i, &v, 4);
        }
        return 0;
    }
    case IOCTL_WR_BAR0_REG: {
        auto* a = static_cast<IoAccess*>(arg);
        std::uint32_t v;
        memcpy(&v, a->buffer, 4);
        // Takes exactly one 32-bit value, whatever the count, and goes through registerWrite so
        // that counters and flash triggers react.
        registerWrite(boardIndex, static_cast<std::uint32_t>(a->offset), v);
        return 0;
    }
    case IOCTL_INIT_CMD_IF:
    case IOCTL_RESET_INTR:
    case IOCTL_RESET_BOARD:
        return 0;
    case IOCTL_RD_MAINTENANCE:
        // The register value is the return value of the ioctl. A test can plant it with setReg;
        // otherwise it is 0.
        return static_cast<int>(b.regs[0xFFFF0000]);
    case IOCTL_GET_TIMING: {
        if (!timingSupported_)
            return fail(EINVAL);
        auto* t = static_cast<timing_info*>(arg);
        // ROLE_TOP gets zeroed timing and does not advance the alternation. Other roles get
        // "before" on even calls and "after" on odd ones.
        if (n.role == ROLE_TOP)
            *t = timing_info{};
        else
            *t = (timingCalls_++ % 2 == 0) ? timingBefore_ : timingAfter_;
        return 0;
    }
    case IOCTL_FIRM_LOG: {
        auto* a = static_cast<IntrArgs*>(arg);
        // The word is stored whatever result was configured.
        a->value = static_cast<std::int32_t>(firmLogWord_);
        return firmLogResult_;
    }
    case IOCTL_WR_COMMAND: {
        auto* a = static_cast<CommandArgs*>(arg);
        Command c;
        c.board = boardIndex;
        c.header = *a->header;
        if (a->body && a->length)
            c.body.assign(static_cast<std::uint8_t*>(a->body),
                          static_cast<std::uint8_t*>(a->body) + a->length);
        // Recorded before the silence check, so waitForCommands and commands also see commands
        // that get no answer.
        commands_.push_back(c);
        commandsCv_.notify_all();
        if (silent)
            return 0;
        Responder responder;
        auto it = responders_.find(static_cast<std::uint16_t>(c.header.command & 0xFFFF));
        if (it != responders_.end())
            responder = it->second;
        // The responder was copied out of the map, so replacing it through respond while it runs
        // does not disturb this call.
        std::vector<Result> answers;
        if (responder) {
            // A responder may call public methods such as queueResult, which lock the same mutex;
            // holding it here would deadlock.
            lock.unlock();
            answers = responder(c);
            lock.lock();
        } else {
            answers = builtInAnswer(c);
        }
        Board& bb = board(boardIndex);
        // Answers go back to the descriptor that wrote the command: every open of a board has its own
        // command channel, and one channel's answers are not another's.
        Node* writer = &n;
        const bool own = writer && writer->role == ROLE_TOP;
        for (auto& r : answers)
            (own ? writer->results : bb.results).push_back(r.bytes);
        // One wake-up covers all answers to the command, so a reader has to go on reading results
        // until ENOBUFS. With the interrupt disabled the answers just wait in the queue.
        if (!answers.empty() && (bb.enabled & INTR_RESULT)) {
            if (own) {
                writer->pending |= EPOLLIN;
                std::uint64_t one = 1;
                ssize_t w = ::write(fd, &one, sizeof one);
                (void)w;
            } else {
                wake(boardIndex, ROLE_TOP, EPOLLIN);
            }
        }
        return 0;
    }
    case IOCTL_RD_RESULT: {
        auto* a = static_cast<IoAccess*>(arg);
        // The descriptor's own answers come first, then the results queued for the whole board.
        auto& queue = n.results.empty() ? b.results : n.results;
        if (queue.empty())
            return fail(ENOBUFS);
        std::vector<std::uint8_t> r = std::move(queue.front());
        // The result is gone after this, even if the caller's count was smaller than its size and
        // only the front part gets copied.
        queue.pop_front();
        if (!r.empty() && a->count > 0)
            memcpy(a->buffer, r.data(), std::min<size_t>(r.size(), static_cast<size_t>(a->count)));
        return 0;
    }
    case IOCTL_RD_LOG: {
        auto* a = static_cast<IoAccess*>(arg);
        // Each read starts at the beginning of the log again; nothing is consumed. The number of
        // bytes copied is the return value.
        size_t count = std::min<size_t>(log_.size(), static_cast<size_t>(a->count * a->width));
        if (count > 0)
            memcpy(a->buffer, log_.data(), count);
        return static_cast<int>(count);
    }
    case IOCTL_SET_INTR: {
        auto* a = static_cast<IntrArgs*>(arg);
        // The enable bits belong to the board, so a change made through one descriptor affects all
        // descriptors of that board.
        if (a->value)
            b.enabled |= a->mask;
        else
            b.enabled &= ~a->mask;
        return 0;
    }
    case IOCTL_HUP_INTR: {
        if (silent)
            return 0;
        auto* a = static_cast<IntrArgs*>(arg);
        // The mask is compared as a whole, so a combination of bits falls through to ROLE_MISC.
        // Unlike other wake-ups, a hang-up does not depend on the enable bits, so it gets through
        // with interrupts off.
        int r = a->mask == INTR_RESULT ? ROLE_TOP : a->mask == INTR_FSYNC ? ROLE_SYNC : ROLE_MISC;
        wake(boardIndex, r, EPOLLRDHUP);
        return 0;
    }
    case IOCTL_GET_MISC_FACTOR: {
        auto* words = static_cast<std::uint32_t*>(arg);
        words[0] = b.miscFactor;
        // Reading clears the factor. A flash update followed by a verify before the read shows up
        // once as 0x08 | 0x10 = 0x18.
        b.miscFactor = 0;
        return 0;
    }
    case IOCTL_GET_CONFIG: {
        auto* a = static_cast<CommandArgs*>(arg);
        // Nothing has been stored yet. A header length of 0 tells the caller so, and the other
        // header fields stay as they were.
        if (b.config.size() < 16) {
            a->header->length = 0;
            return 0;
        }
        memcpy(a->header, b.config.data(), 16);
        if (a->body)
            memcpy(a->body, b.config.data() + 16, std::min<size_t>(a->length, b.config.size() - 16));
        return 0;
    }
    case IOCTL_SET_CONFIG: {
        auto* a = static_cast<CommandArgs*>(arg);
        // Replaces the stored configuration: 16 header bytes first, then the body, which is the
        // layout IOCTL_GET_CONFIG takes apart again.
        b.config.assign(reinterpret_cast<std::uint8_t*>(a->header),
                        reinterpret_cast<std::uint8_t*>(a->header) + 16);
        if (a->body)
            b.config.insert(b.config.end(), static_cast<std::uint8_t*>(a->body),
                            static_cast<std::uint8_t*>(a->body) + a->length);
        return 0;
    }
    default:
        return fail(EINVAL);
    }
}

// Default answers for commands without a responder. An empty list means no answer and therefore no
// wake-up.
std::vector<Result> AvioDriverDouble::builtInAnswer(const Command& c) {
    const std::uint32_t code = c.header.command & 0xFFFF;
    if ((code & 0xFF00) == 0x0200) {
        // Decoder commands carry the channel in bits 16-23 and keep their own code in the low byte.
        if ((code & 0xFF) == 0x02 && decodeEchoes_)
            return {Result::decodeEcho(c.bytes())};
        if ((code & 0xFF) == 0x04 && terminationEchoes_)
            return {Result::terminationEcho(static_cast<std::uint8_t>(c.word(0)))};
        return {};
    }
    switch (code) {
    case 0x2012:
        // Only a request whose word 5 is 1 is confirmed; the video mask in the report comes from
        // its word 0.
        if (clearAnswers_ && c.word(5) == 1)
            return {Result::clearReport(c.word(0), false)};
        return {};
    case 0x2024:
        // The mode block asks with bit 0 of its second word (beside 0x80), a frame with bit 4 of its first.
        if (clearAnswers_ && (((c.word(1) & 0x81) == 0x81) || (c.word(0) & 0x10)))
            return {Result::clearReport(0, true)};
        return {};
    case 0x2004:
        return {Result::make(0x20, 0x02, 0, versionBody_)};
    case 0x2002:
        return {Result::make(0x20, 0x03, 0, {0, configDoneStatus_})};
    case 0x2007: {
        std::uint32_t candidate = c.word(1);
        std::uint32_t word1 = 0xFF;
        // The value 255 reports 0xFF in the format field and sets neither flag, giving 0x0000FFFF.
        // Otherwise bit 20 is set, and bit 24 too if the candidate matches: format 5 with
        // candidate 5 gives 0x011005FF, with candidate 4 it gives 0x001005FF.
        if (inputFormat_ != 255) {
            word1 |= 1u << 20 | (static_cast<std::uint32_t>(inputFormat_) & 0xFF) << 8;
            if (candidate == static_cast<std::uint32_t>(inputFormat_))
                word1 |= 1u << 24;
        } else {
            word1 |= 0xFFu << 8;
        }
        return {Result::report(8, TAG_RSLT, 0x84000001, word1)};
    }
    case 0x200B:
        return {Result::report(0x20, TAG_RSLT, 0x81000001, 0)};
    default:
        return {};
    }
}

// Register writes with side effects. Most offsets just store the value; the counters and the
// trigger at 0x464 behave differently.
void AvioDriverDouble::registerWrite(int boardIndex, std::uint32_t offset, std::uint32_t value) {
    Board& b = board(boardIndex);
    switch (offset) {
    case 0x4D0:
    case 0x4D8:
    case 0x4A0:
    case 0x4A8:
        // Any write to a counter register adds one, whatever value was written. consumeFrames
        // takes counts off again.
        ++b.regs[offset];
        return;
    case 0x4D4:
    case 0x4DC:
    case 0x4A4:
    case 0x4AC:
        // The register 4 bytes above a counter resets it: a write to 0x4D4 clears 0x4D0. The
        // written value is then stored as usual.
        b.regs[offset - 4] = 0;
        break;
    default:
        break;
    }
    b.regs[offset] = value;
    // Only a write to 0x464 can start a flash operation, so control (0x460), address (0x468) and
    // length (0x46C) have to be in place before it.
    if (offset != 0x464)
        return;
    std::uint32_t control = b.regs[0x460], address = b.regs[0x468], length = b.regs[0x46C];
    // Update: copies from offset 0 of board memory to the flash address. It finishes within the
    // register write, so the factor bit is set before the ioctl returns.
    if (value == 1 && control == 1) {
        const Fault* f = takeFault(OP_FLASH_UPDATE);
        if (f && f->kind == FaultKind::Silence)
            return;
        std::vector<std::uint8_t> image(length);
        b.memory.read(0, image.data(), length);
        // Flips the first byte on its way into flash, so a later read-back differs from the image
        // while board memory keeps the original.
        if (f && f->kind == FaultKind::Corrupt && !image.empty())
            image[0] = static_cast<std::uint8_t>(~image[0]);
        b.flash.write(address, image.data(), length);
        b.miscFactor |= 0x08;
        if (b.enabled & INTR_FLASH_UPDATE)
            wake(boardIndex, ROLE_MISC, EPOLLIN);
    } else if (value == 2 && control == 2) {
        const Fault* f = takeFault(OP_FLASH_VERIFY);
        if (f && f->kind == FaultKind::Silence)
            return;
        // Verify goes the other way, from flash to offset 0 of board memory, overwriting what was
        // there. Nothing is compared here; that is left to whoever reads the memory back.
        std::vector<std::uint8_t> image(length);
        b.flash.read(address, image.data(), length);
        b.memory.write(0, image.data(), length);
        b.miscFactor |= 0x10;
        if (b.enabled & INTR_FLASH_VERIFY)
            wake(boardIndex, ROLE_MISC, EPOLLIN);
    }
}

off_t AvioDriverDouble::lseek(int fd, off_t offset, int whence) {
    std::lock_guard<std::mutex> lock(mutex_);
    Node* n = node(fd);
    if (!n || n->board < 0)
        return fail(EBADF);
    if (const Fault* f = takeFault(OP_LSEEK))
        return fail(f->error);
    // An offset equal to BOARD_MEMORY_SIZE is accepted, but any transfer of at least one byte from
    // there is refused.
    if (whence != SEEK_SET || offset < 0 || static_cast<std::uint64_t>(offset) > BOARD_MEMORY_SIZE)
        return fail(EINVAL);
    // The position belongs to the descriptor, so read and write descriptors of one board move
    // independently.
    n->position = static_cast<std::uint64_t>(offset);
    return offset;
}

ssize_t AvioDriverDouble::read(int fd, void* buffer, size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    Node* n = node(fd);
    if (!n || n->role != ROLE_DMA_READ)
        return fail(EBADF);
    const Fault* f = takeFault(OP_READ);
    if (f && f->kind == FaultKind::Refuse)
        return fail(f->error);
    // The full requested range must fit, even when a Short fault will move only half of it.
    if (n->position + size > BOARD_MEMORY_SIZE)
        return fail(EINVAL);
    // A Short fault moves half, rounded down: 4096 becomes 2048, and 1 becomes 0. The position
    // advances by the moved amount, so a caller can continue from there.
    size_t moved = f && f->kind == FaultKind::Short ? size / 2 : size;
    board(n->board).memory.read(n->position, static_cast<std::uint8_t*>(buffer), moved);
    // Only the caller's buffer is altered; board memory keeps the right byte, so reading again
    // gives good data.
    if (f && f->kind == FaultKind::Corrupt && moved > 0)
        static_cast<std::uint8_t*>(buffer)[0] =
            static_cast<std::uint8_t>(~static_cast<std::uint8_t*>(buffer)[0]);
    n->position += moved;
    return static_cast<ssize_t>(moved);
}

ssize_t AvioDriverDouble::write(int fd, const void* data, size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    Node* n = node(fd);
    if (!n || n->role != ROLE_DMA_WRITE)
        return fail(EBADF);
    // Of the fault kinds, only Refuse and Short change a write; with any other kind the data goes
    // through normally.
    const Fault* f = takeFault(OP_WRITE);
    if (f && f->kind == FaultKind::Refuse)
        return fail(f->error);
    if (n->position + size > BOARD_MEMORY_SIZE)
        return fail(EINVAL);
    size_t moved = f && f->kind == FaultKind::Short ? size / 2 : size;
    board(n->board).memory.write(n->position, static_cast<const std::uint8_t*>(data), moved);
    // Logs the bytes really moved, so a shortened write appears with its shortened size.
    dmaWrites_.push_back({n->board, n->position, moved});
    n->position += moved;
    return static_cast<ssize_t>(moved);
}

int AvioDriverDouble::epollCreate(int size) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const Fault* f = takeFault(OP_EPOLL_CREATE))
        return fail(f->error);
    int ep = ::epoll_create(size);
    if (ep >= 0)
        epolls_.insert(ep);
    return ep;
}

int AvioDriverDouble::epollCtl(int epfd, int op, int fd, epoll_event* event) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const Fault* f = takeFault(OP_EPOLL_CTL))
        return fail(f->error);
    Node* n = node(fd);
    if (n) {
        // A fresh registration starts without stale wake-ups.
        n->pending = 0;
        std::uint64_t drain;
        // The first read resets the eventfd counter and the next one fails because the descriptor
        // is non-blocking, which ends the loop.
        while (fd > 0 && ::read(fd, &drain, sizeof drain) > 0) {
        }
    }
    if (op == EPOLL_CTL_ADD && event)
        epollEvents_.push_back(event->events);
    if (n)
        n->watched = op != EPOLL_CTL_DEL;
    if (op == EPOLL_CTL_DEL)
        return ::epoll_ctl(epfd, op, fd, nullptr);
    // The eventfd signals only readability; the board's event kinds travel in `pending`.
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLET;
    // Replaces the caller's user data, because epollWait finds the node through this field.
    // Callers get the descriptor back in data.fd.
    ev.data.fd = fd;
    return ::epoll_ctl(epfd, op, fd, &ev);
}

// Waits on the real epoll instance and translates each signal into the node's pending mask.
// Signals that carry no mask are swallowed, and the wait resumes with the time left.
int AvioDriverDouble::epollWait(int epfd, epoll_event* events, int maxEvents, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<epoll_event> got(static_cast<size_t>(std::max(maxEvents, 1)));
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // A negative timeout waits without limit, and the deadline is then ignored.
        int wait = timeoutMs < 0 ? -1 : static_cast<int>(std::max<long long>(left.count(), 0));
        int n = ::epoll_wait(epfd, got.data(), maxEvents, wait);
        if (n <= 0)
            return n;
        int out = 0;
        {
            // Locked only after the kernel wait has returned; otherwise no other thread could
            // queue a result or raise an event meanwhile.
            std::lock_guard<std::mutex> lock(mutex_);
            for (int i = 0; i < n; ++i) {
                Node* node = this->node(got[i].data.fd);
                // Descriptors that are not device nodes, such as a caller's own eventfd, are
                // passed through unchanged.
                if (!node) {
                    events[out++] = got[i];
                    continue;
                }
                std::uint32_t mask = node->pending;
                node->pending = 0;
                std::uint64_t drain;
                while (got[i].data.fd > 0 && ::read(got[i].data.fd, &drain, sizeof drain) > 0) {
                }
                // The mask can be empty when an earlier wait already collected the events, for
                // instance.
                if (mask) {
                    events[out].events = mask;
                    events[out].data = got[i].data;
                    ++out;
                }
            }
        }
        if (out > 0)
            return out;
        if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline)
            return 0;
    }
}

// Shortens waits by the divisor but never to zero: with divisor 100, 10000 us becomes 100 us, and
// 50 us becomes 1 us.
std::chrono::microseconds AvioDriverDouble::waitLength(std::chrono::microseconds nominal) {
    auto us = nominal.count() / divisor_.load();
    return std::chrono::microseconds(us < 1 ? 1 : us);
}

std::int64_t AvioDriverDouble::nowMicros() {
    if (manualClock_)
        return clock_.load();
    return DriverPort::nowMicros();
}

namespace {
std::uint32_t counterRegister(int type) {
    static const std::uint32_t regs[4] = {0x4D0, 0x4D8, 0x4A0, 0x4A8};
    // Types outside 0 to 3 use the last register, 0x4A8, so the table is never read out of range.
    return regs[type >= 0 && type < 4 ? type : 3];
}
} // namespace

// When off, commands 0x2012 and 0x2024 get no built-in answer, which lets a caller's timeout path
// run. A responder for them still answers.
void AvioDriverDouble::setClearAnswers(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    clearAnswers_ = on;
}

void AvioDriverDouble::setDecodeEchoes(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    decodeEchoes_ = on;
}

void AvioDriverDouble::setTerminationEchoes(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    terminationEchoes_ = on;
}

std::uint32_t AvioDriverDouble::frameCounter(int boardIndex, int type) const {
    // No lock is taken here because reg takes it, and the mutex cannot be locked twice by one
    // thread.
    return reg(boardIndex, counterRegister(type));
}

void AvioDriverDouble::consumeFrames(int boardIndex, int type, std::uint32_t n) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::uint32_t& c = board(boardIndex).regs[counterRegister(type)];
    // Stops at zero instead of wrapping around: 3 frames less 5 leaves 0.
    c = c > n ? c - n : 0;
}

std::vector<Transfer> AvioDriverDouble::dmaWrites() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dmaWrites_;
}

void AvioDriverDouble::clearDmaWrites() {
    std::lock_guard<std::mutex> lock(mutex_);
    dmaWrites_.clear();
}

} // namespace avio_double
