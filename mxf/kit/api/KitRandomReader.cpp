// The kit's random reader.
#include "KitRandomReader.h"

#include "KitMetadataCoding.h"
#include "MXFStructure.h"

#include <wtqx/WTQXWriter.h>
#include <wtqx/util/assertion.h>

#include <boost/make_shared.hpp>

#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

WTQXRandomReader::~WTQXRandomReader() = default;

// ---- essence stream filter ----

WTQXEssenceStreamFilter::~WTQXEssenceStreamFilter() = default;

[[gnu::hot]] void WTQXEssenceStreamFilter::setLocator(Locator const&) {}

[[gnu::hot]] void WTQXEssenceStreamFilter::startStream(bool accurate) {
    if (started_)
        return;
    target_.startStream(accurate);
    started_ = true;
}

[[gnu::hot]] void WTQXEssenceStreamFilter::endStream(bool) {}

[[gnu::hot]] void WTQXEssenceStreamFilter::finish() {
    if (!started_)
        return;
    started_ = false;
    target_.endStream(false);
}

// ---- initialiser ----

WTQXRandomReaderImplInitializer::~WTQXRandomReaderImplInitializer() = default;

void WTQXRandomReaderImplInitializer::runIn(unsigned long offset) {
    structure_.runIn(offset);
}

void WTQXRandomReaderImplInitializer::startStream() {
    structure_.startStream();
    initialized_ = true;
}

void WTQXRandomReaderImplInitializer::endStream(bool aborted) {
    structure_.endStream(aborted);
}

void WTQXRandomReaderImplInitializer::startPartition(KLVKey const& key, MXFPartitionValue const& value,
                                                     unsigned long size) {
    structure_.startPartition(key, value, size);
}

void WTQXRandomReaderImplInitializer::endPartition(KLVKey const& key) {
    structure_.endPartition(key);
}

void WTQXRandomReaderImplInitializer::randomIndex(MXFRandomIndex const& index) {
    structure_.randomIndex(index);
}

void WTQXRandomReaderImplInitializer::startIndex() {
    index_.startIndex();
    initialized_ = true;
}

void WTQXRandomReaderImplInitializer::endIndex() {
    index_.endIndex();
}

void WTQXRandomReaderImplInitializer::handle(MXFIndexTableSegment const& segment) {
    index_.handle(segment);
}

// ---- reader ----

namespace {

// pread made in the frame that asks for it, without a frame of the C library's around the system
// call: after the kernel's work the processor mispredicts the return to every frame made before the
// call, and the request's own return to its caller is one already. The sanitizers' builds keep the
// library's, whose interceptors see the read.
[[gnu::always_inline]] inline ssize_t preadHere(int fd, char* data, std::size_t n, off_t at) {
#if defined(__x86_64__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    long got;
    register long offset asm("r10") = at;
    asm volatile("syscall"
                 : "=a"(got)
                 : "0"(long(SYS_pread64)), "D"(long(fd)), "S"(data), "d"(n), "r"(offset)
                 : "rcx", "r11", "memory");
    if (got < 0) {
        errno = int(-got);
        return -1;
    }
    return got;
#else
    return ::pread(fd, data, n, at);
#endif
}

} // namespace

[[gnu::hot]] std::size_t WTQXFileDeviceRanges::readAt(uint64_t offset, char* data, std::size_t n) {
    // A request's range is one pread of the descriptor: the device's checks and calls around it cost
    // about as much as the kit's own bookkeeping of the read. A range read short, or a failed read, is
    // left to the device from where the pread stopped, which reads on, retries or fails as ever.
    int const fd = device_.read_descriptor();
    if (fd != -1 && n != 0 && offset <= uint64_t(INT64_MAX)) {
        ssize_t const got = ::pread(fd, data, n, off_t(offset));
        if (got == ssize_t(n) || got == 0)
            return std::size_t(got);
        return readOn(offset, data, n, got > 0 ? std::size_t(got) : 0);
    }
    return readOn(offset, data, n, 0);
}

[[gnu::hot]] int WTQXFileDeviceRanges::descriptor() {
    return device_.read_descriptor();
}

std::size_t WTQXFileDeviceRanges::readRest(uint64_t offset, char* data, std::size_t n, std::size_t done) {
    return readOn(offset, data, n, done);
}

std::size_t WTQXFileDeviceRanges::readOn(uint64_t offset, char* data, std::size_t n, std::size_t done) {
    while (done < n) {
        std::streamsize const got =
            device_.read_at(std::streamoff(offset + done), data + done, std::streamsize(n - done));
        if (got <= 0)
            break;
        done += std::size_t(got);
    }
    return done;
}

int64_t WTQXFileDeviceRanges::size() {
    // The device's logical position stays where the stream left it.
    std::streampos const here = device_.seek(0, std::ios_base::cur);
    std::streampos const end = device_.seek(0, std::ios_base::end);
    device_.seek(std::streamoff(here), std::ios_base::beg);
    return int64_t(std::streamoff(end));
}

WTQXRandomReaderImpl::WTQXRandomReaderImpl(boost::shared_ptr<std::istream> in) : in_(std::move(in)) {
    inState_ = in_.get();
    reader_.setStream(*in_);
    // The essence splitter takes each element from the request's memory (setInPlaceValues below).
    reader_.setWholeValues(true);
    if (auto* fam = dynamic_cast<velmo::fam_istream*>(in_.get())) {
        if ((*fam)->device().is_open()) {
            ranges_.reset(new WTQXFileDeviceRanges((*fam)->device()));
            reader_.setRangeSource(ranges_.get());
        }
    }
}

WTQXRandomReaderImpl::~WTQXRandomReaderImpl() = default;

void WTQXRandomReaderImpl::setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> f) {
    factory_ = std::move(f);
}
void WTQXRandomReaderImpl::setEssenceKeyClassifier(boost::shared_ptr<EssenceKeyClassifier> c) {
    classifier_ = std::move(c);
    passCurrent_ = false;
}
void WTQXRandomReaderImpl::setStructureHandler(boost::shared_ptr<MXFStructureHandler> h) {
    structure_ = std::move(h);
}
void WTQXRandomReaderImpl::setMetadataHandler(boost::shared_ptr<WTQXMetadataHandler> h) {
    metadata_ = std::move(h);
}
void WTQXRandomReaderImpl::setIndexHandler(boost::shared_ptr<MXFIndexHandler> h) {
    index_ = std::move(h);
}
void WTQXRandomReaderImpl::setGCStructureHandler(boost::shared_ptr<MXFGCStructureHandler> h) {
    gcStructure_ = std::move(h);
    passCurrent_ = false;
}
void WTQXRandomReaderImpl::setSDTICPSystemHandler(boost::shared_ptr<MXFSDTICPSystemHandler> h) {
    sdtiCP_ = std::move(h);
    passCurrent_ = false;
}
void WTQXRandomReaderImpl::setZKProxySystemHandler(boost::shared_ptr<MXFZKProxySystemHandler> h) {
    proxy_ = std::move(h);
    passCurrent_ = false;
}
void WTQXRandomReaderImpl::setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler> h) {
    essence_ = std::move(h);
    passCurrent_ = false;
}
void WTQXRandomReaderImpl::setErrorHandler(boost::shared_ptr<ErrorHandler> h) {
    errorHandler_ = std::move(h);
    passCurrent_ = false;
}

[[gnu::hot]] void WTQXRandomReaderImpl::detach() {
    reader_.resetStructureHandler();
    reader_.resetMetadataHandler();
    reader_.resetIndexHandler();
    reader_.resetEssenceHandler();
    reader_.resetDirectEssenceHandler();
    reader_.resetErrorHandler();
}

void WTQXRandomReaderImpl::scan(bool deepScan) {
    // Only the kit's own file source is switched to small reads: a scan touches a few bytes here and
    // there, and a 1 MiB read per partition pack would dominate it.
    wtqx::file_device* device = nullptr;
    if (auto* fam = dynamic_cast<velmo::fam_istream*>(in_.get()))
        device = &(*fam)->device();
    if (device)
        device->hints(wtqx::file_device::smallReads, wtqx::file_device::smallReads);
    try {
        in_->clear();
        reader_.clear();
        ++scans_;
        reader_.initialize(deepScan);
        initialized_ = true;
    } catch (...) {
        if (device)
            device->hints(0, wtqx::file_device::smallReads);
        throw;
    }
    if (device)
        device->hints(0, wtqx::file_device::smallReads);
}

void WTQXRandomReaderImpl::prepare(bool force, bool deepScan, bool withStructure) {
    detach();
    std::unique_ptr<KitValidation> validation;
    if (withStructure) {
        if (errorHandler_)
            reader_.setErrorHandler(errorHandler_.get());
        validation.reset(
            new KitValidation(errorHandler_.get(), structure_.get(), nullptr, nullptr, nullptr, 0));
        if (structure_)
            reader_.setStructureHandler(validation->structure());
    }
    try {
        if (initialized_ && !force) {
            in_->clear();
            reader_.readStructure();
        } else {
            scan(deepScan);
        }
    } catch (...) {
        detach();
        throw;
    }
    detach();
}

void WTQXRandomReaderImpl::ensureInitialized() {
    if (!initialized_)
        prepare(false, false, false);
    detach();
    // A stream left good needs no clearing (a call into the library, every request).
    if (!inState_->good())
        in_->clear();
}

void WTQXRandomReaderImpl::initialize(bool deepScan) {
    boost::shared_ptr<MXFStructureHandler> hold = structure_;
    boost::shared_ptr<ErrorHandler> holdErrors = errorHandler_;
    prepare(true, deepScan, true);
    detach();
}

void WTQXRandomReaderImpl::readStructure() {
    boost::shared_ptr<MXFStructureHandler> hold = structure_;
    boost::shared_ptr<ErrorHandler> holdErrors = errorHandler_;
    prepare(false, false, true);
    detach();
}

void WTQXRandomReaderImpl::readMetadata(int partition) {
    ensureInitialized();
    boost::shared_ptr<WTQXMetadataHandler> metadata = metadata_;
    boost::shared_ptr<ErrorHandler> errors = errorHandler_;
    if (errors)
        reader_.setErrorHandler(errors.get());
    boost::shared_ptr<MXFMetadataFactory> factory = factory_;
    std::unique_ptr<WTQXMetadataParser> parser;
    KitValidation validation(errors.get(), nullptr, metadata.get(), nullptr, nullptr, 0);
    if (metadata) {
        if (!factory) {
            factory = boost::make_shared<WTQXMetadataFactory>();
            if (errors)
                factory->setErrorHandler(errors);
        }
        parser.reset(new WTQXMetadataParser(*validation.metadata(), factory.get()));
        if (errors)
            parser->setErrorHandler(errors.get());
        reader_.setMetadataHandler(parser.get());
    }
    try {
        reader_.readMetadata(partition);
    } catch (...) {
        detach();
        throw;
    }
    detach();
}

void WTQXRandomReaderImpl::readIndex(int indexSID, bool fileOffsets) {
    ensureInitialized();
    boost::shared_ptr<MXFIndexHandler> index = index_;
    boost::shared_ptr<ErrorHandler> errors = errorHandler_;
    if (errors)
        reader_.setErrorHandler(errors.get());
    KitValidation validation(errors.get(), nullptr, nullptr, index.get(), nullptr, 0);
    if (index)
        reader_.setIndexHandler(validation.index());
    try {
        reader_.readIndex(static_cast<uint32_t>(indexSID), fileOffsets);
    } catch (...) {
        detach();
        throw;
    }
    detach();
}

void WTQXRandomReaderImpl::readEditUnits(int bodySID) {
    readEditUnits(bodySID, 0, -1);
}

[[gnu::hot]] void WTQXRandomReaderImpl::readEditUnit(int bodySID, std::uint64_t position) {
    readEditUnits(bodySID, position, 1);
}

[[gnu::hot]] void WTQXRandomReaderImpl::readEditUnits(int bodySID, std::uint64_t start, std::int64_t count) {
    reader_.prefetchEditUnit(start);
    ensureInitialized();
    // Without system items to parse the chain holds no state from one request to the next, and the
    // one made for the request before serves again until a handler of it is set (passCurrent_); it
    // holds them for the request, as the copies below do for a new chain (a handler may replace
    // itself, or another, from a callback).
    EssencePass* const pass = passCurrent_ ? pass_.get() : nullptr;
    if (pass && plainReads_ && readPlain(*pass, bodySID, start, count))
        return;
    readEvents(pass, bodySID, start, count);
}

// The request through the reader's events, with the pass of the request before (null: one is made).
void WTQXRandomReaderImpl::readEvents(EssencePass* pass, int bodySID, std::uint64_t start,
                                      std::int64_t count) {
    bool const reusable = !sdtiCP_ && !proxy_;
    // Held for the request, as the pass holds its own (a callback may replace a handler).
    boost::shared_ptr<MXFSDTICPSystemHandler> sdtiCP;
    boost::shared_ptr<MXFZKProxySystemHandler> proxy;
    std::unique_ptr<KitValidation> validation;
    std::unique_ptr<EssencePass> made;
    if (!pass) {
        pass_.reset();
        sdtiCP = sdtiCP_;
        proxy = proxy_;
        made = makePass(sdtiCP.get(), proxy.get(), reusable, static_cast<std::int64_t>(start), validation);
        pass = made.get();
        // A setter called from a callback of this request clears it again.
        passCurrent_ = reusable;
    }
    if (pass->errors)
        reader_.setErrorHandler(pass->errors.get());
    if (pass->filter) {
        reader_.setEssenceHandler(pass->filter.get());
        // The stream filter passes every element's events on unchanged: the splitter takes them
        // from the reader directly.
        if (directPath_)
            reader_.setDirectEssenceHandler(pass->chain->splitter.get());
    }
    try {
        reader_.readEditUnits(static_cast<uint32_t>(bodySID), start, count);
    } catch (...) {
        // A pass cut short leaves its parts mid-stream: the next request makes new ones.
        detach();
        pass_.reset();
        throw;
    }
    detach();
    if (pass->filter)
        pass->filter->finish();
    if (reusable && made)
        pass_ = std::move(made);
}

// A plain read (MXFGCSplitter::readPlain): the pass's splitter takes the request's bytes in one pass
// of its own, where it has no system item to parse, no classifier to ask and no report to make, and
// gives its handlers what the memory reader's events would have; the stream filter in front of it
// passes the stream's start on, and ignores the locator and the stream's end, which the memory
// reader would give it. Declined, the request's bytes, read once, go the events' way.
bool WTQXRandomReaderImpl::readPlain(EssencePass& pass, int bodySID, std::uint64_t start,
                                     std::int64_t count) {
    if (!(directPath_ && pass.plain))
        return false;
    uint64_t o = 0, stop = 0;
    std::size_t size = 0;
    char const* bytes = nullptr;
    // Its final class: the calls below are made to it directly.
    WTQXEssenceSplitter& splitter = *pass.plain;
    if (!reader_.editUnitRange(static_cast<uint32_t>(bodySID), start, count, o, stop))
        return false;
    // The read is made here, in the request's own frame (MXFRandomReader::beginRange).
    MXFRandomReader::RangeRead read;
    int const fd = reader_.beginRange(o, stop, read);
    if (fd != -1)
        bytes = reader_.endRange(read, o, preadHere(fd, read.data, read.want, off_t(o)), size);
    else
        bytes = reader_.fetchRange(o, stop, size);
    // The stream's start and end, which the stream filter in front of the splitter would pass on
    // (it starts the splitter's stream once a request, and every request ends it), the splitter
    // makes itself.
    bool plain = false;
    try {
        plain = bytes && size >= stop - o &&
                splitter.readPlain(bytes, std::size_t(stop - o), &isPartitionPackKey);
    } catch (...) {
        // As a pass cut short by its events.
        pass_.reset();
        throw;
    }
    if (!plain) {
        reader_.keepFetched();
        return false;
    }
    ++plainReadCount_;
    return true;
}

std::unique_ptr<WTQXRandomReaderImpl::EssencePass>
WTQXRandomReaderImpl::makePass(MXFSDTICPSystemHandler* sdtiCP, MXFZKProxySystemHandler* proxy, bool reusable,
                               std::int64_t start, std::unique_ptr<KitValidation>& validation) {
    std::unique_ptr<EssencePass> made(new EssencePass);
    made->classifier = classifier_;
    made->gcStructure = gcStructure_;
    made->essence = essence_;
    made->errors = errorHandler_;
    ErrorHandler* const errors = made->errors.get();
    if (!reusable)
        validation.reset(new KitValidation(errors, nullptr, nullptr, nullptr, sdtiCP, start));
    made->chain.reset(new KitEssenceChain(made->classifier, made->gcStructure.get(), sdtiCP, proxy,
                                          made->essence.get(), errors,
                                          validation ? validation->systemValidator.get() : nullptr));
    if (made->chain->splitter) {
        made->chain->splitter->lendBuffer(&elementBuffer_);
        made->chain->splitter->setInPlaceValues(true);
        made->filter.reset(new WTQXEssenceStreamFilter(made->chain->splitter.get()));
        if (!errors && !made->classifier)
            made->plain = made->chain->splitter.get();
    }
    return made;
}

WTQXRandomReaderImplInitializer& WTQXRandomReaderImpl::initializer() {
    if (!initializer_)
        initializer_ = boost::make_shared<WTQXRandomReaderImplInitializer>(
            *reader_.getInitializingStructureHandler(), *reader_.getInitializingIndexHandler(), initialized_);
    return *initializer_;
}

MXFStructureHandler* WTQXRandomReaderImpl::getInitializingStructureHandler() {
    return &initializer();
}

MXFIndexHandler* WTQXRandomReaderImpl::getInitializingIndexHandler() {
    return &initializer();
}

boost::shared_ptr<WTQXRandomReader> createWTQXRandomReader(boost::shared_ptr<std::istream> in) {
    util::assertion_check(bool(in), "input stream is present");
    return boost::make_shared<WTQXRandomReaderImpl>(std::move(in));
}
