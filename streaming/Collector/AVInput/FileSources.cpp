/*
 * Delivers raw video and audio from files through one table of source objects keyed by source
 * type. AVSourceFactory builds the table on first use and hands out its objects, which a caller
 * then starts, reads and stops; the mutex in each source keeps these calls apart. YUV, PCM and WAV
 * reads go straight to the file, a bitmap is converted once at start, and RGB, AAC and F4V have a
 * thread working ahead of the reader. Such a thread must be stopped before the file, decoder or
 * converter it uses is released. Reads also sleep a frame period when the configuration asks for
 * it.
 */
#include <streaming_capture/CapturePacing.h>
#include <streaming_capture/CardCapture.h>
#include <streaming_capture/FileSources.h>
#include <streaming_capture/StreamDecoders.h>
#include <streaming_capture/StreamingHelper.h>

#include <streaming_common/ColorspaceConverter.h>
#include <streaming_common/StreamingConfig.h>

#include <mediacodec/frame.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

StreamingConfig& config() {
    return *StreamingConfig::getInstance();
}

// The configuration decides for each side whether to sleep, so that a cycle reading both audio and
// video need not wait twice.
void paceSide(bool audioSide) {
    StreamingConfig* cfg = StreamingConfig::getInstance();
    if (cfg && cfg->needSleep(audioSide))
        capture_pacing::sleepFor(capture_pacing::kFramePeriod);
}

FILE* openOrSay(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        std::printf("%s can't be opened.\n", path.c_str());
    return f;
}

// Reads length bytes at the current place; at the end of the file (or a short read) the next read
// starts again at 'start'.
void readLooping(FILE* f, void* buffer, int length, long start) {
    if (std::feof(f))
        std::fseek(f, start, SEEK_SET);
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(length), f);
    // A short read leaves the rest of the buffer as it was; the missing bytes are not filled from
    // the start of the file. With 1000 bytes left and 4096 asked for, 1000 are delivered and the
    // next call begins at start.
    if (got < static_cast<size_t>(length)) {
        std::clearerr(f);
        std::fseek(f, start, SEEK_SET);
    }
}

// Sleeps in short slices so that a stop is seen at once.
bool sleepUnlessExit(ThreadHelper& t, std::chrono::microseconds period) {
    const auto until = std::chrono::steady_clock::now() + period;
    while (std::chrono::steady_clock::now() < until) {
        if (t.CheckIfShouldExit())
            return false;
        // A slice is 5 ms or the whole period if that is shorter: 33 ms is waited in about seven
        // slices, 500 microseconds in one.
        std::this_thread::sleep_for(
            std::min<std::chrono::microseconds>(period, std::chrono::milliseconds(5)));
    }
    return !t.CheckIfShouldExit();
}

std::mutex gTableMutex;
std::vector<AVSourceItem> gTable;

template <class T> IBase* asBase(T* object) {
    // The conversion goes through ISourceEngine, so each object in the table is reached by the
    // same one of its interfaces.
    return static_cast<ISourceEngine*>(object);
}

// The caller must hold gTableMutex. A filled table is left alone, so each source object exists
// once until cleanAllInstance empties the table. Building only constructs the objects; none is
// started here.
void buildTable() {
    if (!gTable.empty())
        return;
    auto* card = new AVIOProxy;
    auto* f4v = new F4VFileSource;
    // Just one entry per object may own it. The card and the F4V source appear under both a video
    // and an audio type, and a second owning entry would delete them twice.
    auto own = [](long type, IBase* object, std::function<void()> destroy) {
        gTable.push_back(AVSourceItem{type, object, true, std::move(destroy)});
    };
    auto share = [](long type, IBase* object) {
        gTable.push_back(AVSourceItem{type, object, false, nullptr});
    };
    own(AV_SOURCE_ZQM_VIDEO, asBase(card), [card] { delete card; });
    // The video I/O card's own inputs have no source behind them: no object, so nothing is switched.
    share(AV_SOURCE_PXD304_VIDEO, nullptr);
    auto* rgb = new RGBFileSource;
    own(AV_SOURCE_RGB_FILE, asBase(static_cast<BaseVideoFileSource*>(rgb)), [rgb] { delete rgb; });
    auto* yuv = new YUVFileSource;
    own(AV_SOURCE_YUV_FILE, asBase(yuv), [yuv] { delete yuv; });
    auto* bmp = new BMPFileSource;
    own(AV_SOURCE_BMP_FILE, asBase(bmp), [bmp] { delete bmp; });
    own(AV_SOURCE_F4V_VIDEO, asBase(f4v), [f4v] { delete f4v; });
    share(AV_SOURCE_ZQM_AUDIO, asBase(card));
    share(AV_SOURCE_PXD304_AUDIO, nullptr);
    auto* pcm = new PCMFileSource;
    own(AV_SOURCE_PCM_FILE, asBase(pcm), [pcm] { delete pcm; });
    auto* aac = new AACFileSource;
    own(AV_SOURCE_AAC_FILE, asBase(static_cast<BaseAudioFileSource*>(aac)), [aac] { delete aac; });
    auto* mp3 = new MP3FileSource;
    own(AV_SOURCE_MP3_FILE, asBase(mp3), [mp3] { delete mp3; });
    auto* wav = new WAVFileSource;
    own(AV_SOURCE_WAV_FILE, asBase(static_cast<PCMFileSource*>(wav)), [wav] { delete wav; });
    share(AV_SOURCE_F4V_AUDIO, asBase(f4v));
    share(AV_SOURCE_NONE, nullptr);
}

} // namespace

// ---------------------------------------------------------------------------------------------------

void AVSourceFactory::createInstance(long type, void** out) {
    if (!out)
        return;
    std::lock_guard<std::mutex> lock(gTableMutex);
    buildTable();
    *out = nullptr;
    // An unknown type and a type without an object both give null. The pointer stored is an IBase
    // pointer, so the caller must take it back as exactly that type. The table keeps ownership.
    for (const AVSourceItem& item : gTable)
        if (item.type == type) {
            *out = item.object;
            return;
        }
}

void AVSourceFactory::initialize() {
    std::lock_guard<std::mutex> lock(gTableMutex);
    buildTable();
}

void AVSourceFactory::cleanAllInstance() {
    std::vector<AVSourceItem> table;
    {
        std::lock_guard<std::mutex> lock(gTableMutex);
        // The table is emptied under the lock but the objects are destroyed after it is released,
        // so a destructor that waits for its thread does not hold up the factory. Pointers handed
        // out earlier are dead from here on; the next createInstance builds new objects.
        table.swap(gTable);
    }
    for (AVSourceItem& item : table)
        if (item.owned && item.destroy)
            item.destroy();
}

// ---------------------------------------------------------------------------------------------------

int BaseAudioFileSource::getInterface(long id, void** out) {
    if (!out)
        return -1;
    *out = id == ID_ENGINE  ? static_cast<void*>(static_cast<ISourceEngine*>(this))
           : id == ID_AUDIO ? static_cast<void*>(static_cast<IAudioSource*>(this))
                            : nullptr;
    return *out ? 0 : -1;
}

BaseAudioFileSource::~BaseAudioFileSource() {
    // Closes a file that was never stopped. The stopSource methods set mFile to null after
    // closing, so it is not closed twice.
    if (mFile)
        std::fclose(mFile);
}

void BaseAudioFileSource::pace() {
    paceSide(true);
}

int BaseVideoFileSource::getInterface(long id, void** out) {
    if (!out)
        return -1;
    *out = id == ID_ENGINE  ? static_cast<void*>(static_cast<ISourceEngine*>(this))
           : id == ID_VIDEO ? static_cast<void*>(static_cast<IVideoSource*>(this))
                            : nullptr;
    return *out ? 0 : -1;
}

BaseVideoFileSource::~BaseVideoFileSource() {
    if (mFile)
        std::fclose(mFile);
}

void BaseVideoFileSource::pace() {
    paceSide(false);
}

// ---------------------------------------------------------------------------------------------------

void YUVFileSource::startSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStarted)
        return;
    // When the file can't be opened mStarted stays false, so a later start tries again.
    mFile = openOrSay(config().getVideoInput());
    mStarted = mFile != nullptr;
}

void YUVFileSource::stopSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mStarted)
        return;
    std::fclose(mFile);
    mFile = nullptr;
    mStarted = false;
}

void YUVFileSource::getVideoData(void* buffer, int& length, int) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mFile || !buffer || length <= 0)
        return;
    // The file is delivered without conversion, and a frame is simply as many bytes as the caller
    // asks for. Readers must keep to one length, or the frame boundaries shift.
    readLooping(mFile, buffer, length, 0);
    pace();
}

// ---------------------------------------------------------------------------------------------------

BMPFileSource::BMPFileSource()
    : mConverter(new ColorspaceConverter(mc::fourcc("BGR3"), mc::fourcc("UYVY"), 960, 540)) {}

BMPFileSource::~BMPFileSource() = default;

void BMPFileSource::startSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStarted)
        return;
    mFile = openOrSay(config().getVideoInput());
    if (!mFile)
        return;
    // The source counts as started even when load fails: reads then deliver zeros, and stopSource
    // still closes the file.
    mStarted = true;
    mWidth = config().getRawVideoWidthSize();
    mHeight = config().getRawVideoHeightSize();
    mBgr.assign(static_cast<size_t>(mWidth) * mHeight * 3, 0);
    mPicture.clear();
    if (load())
        return;
    mPicture.clear();
}

// Only 24-bit bitmaps are read. Rows and pixels beyond the capture size are skipped; a smaller
// picture stays padded with black, so nothing is ever written outside the picture buffer.
bool BMPFileSource::load() {
    uint8_t file[14], info[40];
    if (std::fread(file, 1, 14, mFile) != 14 || file[0] != 'B' || file[1] != 'M') {
        std::printf("File type is not BMP!");
        return false;
    }
    if (std::fread(info, 1, 40, mFile) != 40)
        return false;
    // Puts the number together byte by byte, lowest first, so the result depends neither on the
    // host's byte order nor on alignment.
    auto s32 = [](const uint8_t* p) {
        return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                    uint32_t(p[3]) << 24);
    };
    // Width and height may be negative in the header. Widening before taking the absolute value
    // matters for the smallest 32-bit number, whose positive counterpart does not fit in 32 bits.
    const long long width = std::llabs(static_cast<long long>(s32(info + 4)));
    const long long height = std::llabs(static_cast<long long>(s32(info + 8)));
    const int bits = info[14] | info[15] << 8;
    // The upper limit keeps the row buffer at 196608 bytes at most, whatever the header says.
    if (bits != 24 || width == 0 || height == 0 || width > 65536 || height > 65536) {
        std::printf("File type is not BMP!");
        return false;
    }
    if (std::fseek(mFile, static_cast<long>(uint32_t(s32(file + 10))), SEEK_SET) != 0)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    // Rows in the file are filled up to a multiple of 4 bytes. With 3 bytes a pixel the filler
    // equals width % 4: a width of 5 gives 15 bytes and 1 of filler, a width of 6 gives 18 and 2.
    const long padding = static_cast<long>(width % 4);
    std::vector<uint8_t> row(rowBytes);
    for (long long r = 0; r < height && r < mHeight; ++r) {
        // A file that ends early keeps the rows read so far; the rest stays black and the picture
        // is still converted.
        if (std::fread(row.data(), 1, rowBytes, mFile) != rowBytes)
            break;
        // The whole row is read even when it is wider than the capture size, so that the file
        // position stays right for the next row; only the copy is cut.
        const size_t keep = static_cast<size_t>(std::min<long long>(width, mWidth)) * 3;
        std::memcpy(mBgr.data() + static_cast<size_t>(r) * mWidth * 3, row.data(), keep);
        std::fseek(mFile, padding, SEEK_CUR);
    }
    mPicture.assign(static_cast<size_t>(mWidth) * mHeight * 2, 0);
    return mConverter->convert(mBgr.data(), mPicture.data());
}

void BMPFileSource::stopSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mStarted)
        return;
    std::fclose(mFile);
    mFile = nullptr;
    mBgr.clear();
    mPicture.clear();
    mStarted = false;
}

void BMPFileSource::getVideoData(void* buffer, int& length, int) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!buffer || length <= 0)
        return;
    std::memset(buffer, 0, static_cast<size_t>(length));
    // The picture is copied only when the caller's length matches it exactly, for example 1036800
    // bytes at 960 x 540. Otherwise the zeros stay.
    if (!mPicture.empty() && static_cast<size_t>(length) == mPicture.size())
        std::memcpy(buffer, mPicture.data(), mPicture.size());
    pace();
}

// ---------------------------------------------------------------------------------------------------

RGBFileSource::RGBFileSource() = default;

RGBFileSource::~RGBFileSource() {
    // The thread has to end before the members it uses are destroyed; the base destructor would
    // only close the file.
    stopSource();
}

void RGBFileSource::startSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStarted)
        return;
    const std::string path = config().getVideoInput();
    // A path needs at least one character besides a four-character extension.
    if (path.size() <= 4)
        return;
    mFile = openOrSay(path);
    if (!mFile)
        return;
    const int w = config().getRawVideoWidthSize(), h = config().getRawVideoHeightSize();
    const std::string ext = StreamingHelper::getFileExt(path);
    if (ext == ".RGB")
        mConverter.reset(new ColorspaceConverter(mc::fourcc("RGB3"), mc::fourcc("UYVY"), w, h));
    else if (ext == ".BGR")
        mConverter.reset(new ColorspaceConverter(mc::fourcc("BGR3"), mc::fourcc("UYVY"), w, h));
    if (!mConverter) {
        std::fclose(mFile);
        mFile = nullptr;
        return;
    }
    mFrame.assign(static_cast<size_t>(w) * h * 3, 0);
    // UYVY takes 2 bytes a pixel against 3 in the file: at 960 x 540 a frame shrinks from 1555200
    // to 1036800 bytes.
    mUyvyBytes = static_cast<size_t>(w) * h * 2;
    mStarted = true;
    // The thread starts last, because fnRoutine reads the file, frame buffer and converter without
    // taking mMutex.
    ThreadRun();
}

int RGBFileSource::fnRoutine() {
    while (true) {
        WaitForThreadToActivate();
        if (CheckIfShouldExit() || !mFile || mFrame.empty() || !mConverter)
            return 0;
        if (std::feof(mFile)) {
            std::clearerr(mFile);
            std::rewind(mFile);
        }
        if (std::fread(mFrame.data(), 1, mFrame.size(), mFile) < mFrame.size()) {
            std::clearerr(mFile);
            std::rewind(mFile);
        }
        // Each frame gets its own buffer. A successful push passes ownership to the queue and from
        // there to whoever pops it; after a failed push it is still ours to free.
        auto* frame = new unsigned char[mUyvyBytes];
        mConverter->convert(mFrame.data(), frame);
        if (mQueue.push(frame) != 0)
            delete[] frame;
        if (!sleepUnlessExit(*this, std::chrono::milliseconds(33)))
            return 0;
    }
}

void RGBFileSource::releaseQueued() {
    unsigned char* frame = nullptr;
    while (mQueue.pop(frame, false) == 0)
        delete[] frame;
}

void RGBFileSource::stopSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mStarted)
        return;
    // Comes before everything else here: the thread uses the file and the converter, and it could
    // still push a frame after the queue was drained.
    ThreadStop(true);
    std::fclose(mFile);
    mFile = nullptr;
    mFrame.clear();
    mConverter.reset();
    releaseQueued();
    mStarted = false;
}

void RGBFileSource::getVideoData(void* buffer, int& length, int) {
    std::lock_guard<std::mutex> lock(mMutex);
    unsigned char* frame = nullptr;
    if (!buffer || mQueue.pop(frame, true) != 0)
        return;
    // Copies no more than the smaller of the frame and the caller's buffer. The popped frame is
    // used up even if only part of it fits, and length is not changed.
    std::memcpy(buffer, frame, std::min(mUyvyBytes, static_cast<size_t>(std::max(length, 0))));
    delete[] frame;
    pace();
}

// ---------------------------------------------------------------------------------------------------

void PCMFileSource::startSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mFile)
        return;
    mFile = openOrSay(config().getAudioInput());
    // The place where readLooping starts again. Raw PCM has no header, so it is the start of the
    // file; WAVFileSource sets its own.
    mDataStart = 0;
}

void PCMFileSource::stopSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mFile)
        std::fclose(mFile);
    mFile = nullptr;
}

void PCMFileSource::getAudioData(void* buffer, int& length, int) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mFile || !buffer || length <= 0)
        return;
    readLooping(mFile, buffer, length, mDataStart);
    pace();
}

void WAVFileSource::startSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mFile)
        return;
    const std::string path = config().getAudioInput();
    if (!StreamingHelper::isValidWav(path)) {
        std::printf("File type is not WAV!");
        return;
    }
    mFile = openOrSay(path);
    if (!mFile)
        return;
    mHeader.assign(44, 0);
    if (std::fread(mHeader.data(), 1, 44, mFile) != 44) {
        std::fclose(mFile);
        mFile = nullptr;
        return;
    }
    // The header has just been read, so the first read begins at byte 44, and looping returns
    // there too. Going back to 0 would play the header as sound.
    mDataStart = 44;
}

void MP3FileSource::getAudioData(void*, int&, int) {
    std::lock_guard<std::mutex> lock(mMutex);
    pace();
}

// ---------------------------------------------------------------------------------------------------

AACFileSource::AACFileSource() = default;

AACFileSource::~AACFileSource() {
    stopSource();
}

// Fills mBlock with the next piece and starts over at the end of the file. A 5000-byte file gives
// 2048, 2048 and 904 bytes, then 2048 from the start again. False means that even the start gave
// nothing, as with an empty file.
bool AACFileSource::readFile() {
    mValid = std::fread(mBlock.data(), 1, mBlock.size(), mFile);
    if (mValid == 0) {
        std::clearerr(mFile);
        std::rewind(mFile);
        mValid = std::fread(mBlock.data(), 1, mBlock.size(), mFile);
    }
    return mValid > 0;
}

void AACFileSource::startSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mFile)
        return;
    mFile = openOrSay(config().getAudioInput());
    if (!mFile)
        return;
    mBlock.assign(2048, 0);
    readFile();
    // The decoder gets this source as its flow control, so its cache level switches mReading
    // through startReading and stopReading.
    mDecoder.reset(new AACStreamDecoder(this));
    mDecoder->parseAacHead(mBlock.data(), static_cast<int>(mValid));
    // The first block holds audio too; it is decoded like the ones that follow.
    mDecoder->decode(mBlock.data(), static_cast<int>(mValid));
    startReading();
    // The thread starts only now, since the block and the decoder are used above without a lock
    // against it.
    ThreadRun();
}

bool AACFileSource::reading() {
    std::lock_guard<std::mutex> lock(mReadingMutex);
    return mReading;
}

void AACFileSource::startReading() {
    // The flag has its own mutex because getAudioData calls the decoder while holding mMutex, and
    // the decoder may call back here. Taking mMutex again would lock the reader out for good.
    std::lock_guard<std::mutex> lock(mReadingMutex);
    mReading = true;
}

void AACFileSource::stopReading() {
    std::lock_guard<std::mutex> lock(mReadingMutex);
    mReading = false;
}

int AACFileSource::fnRoutine() {
    if (!sleepUnlessExit(*this, std::chrono::milliseconds(500)))
        return 0;
    while (true) {
        WaitForThreadToActivate();
        if (CheckIfShouldExit())
            return 0;
        // The flag is tested before readFile, so a pause leaves the file position alone and no
        // block is skipped.
        if (reading() && mFile && mDecoder && readFile())
            mDecoder->decode(mBlock.data(), static_cast<int>(mValid));
        if (!sleepUnlessExit(*this, std::chrono::microseconds(500)))
            return 0;
    }
}

void AACFileSource::getAudioData(void* buffer, int& length, int) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mDecoder)
        return;
    mDecoder->getRawData(static_cast<signed char*>(buffer), length);
    pace();
}

void AACFileSource::stopSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    stopReading();
    // fnRoutine uses the decoder, the block and the file without mMutex, so it must have ended
    // before they are released below.
    ThreadStop(true);
    mDecoder.reset();
    if (mFile)
        std::fclose(mFile);
    mFile = nullptr;
    mBlock.clear();
}

// ---------------------------------------------------------------------------------------------------

int F4VFileSource::getInterface(long id, void** out) {
    if (!out)
        return -1;
    *out = id == ID_ENGINE  ? static_cast<void*>(static_cast<ISourceEngine*>(this))
           : id == ID_AUDIO ? static_cast<void*>(static_cast<IAudioSource*>(this))
           : id == ID_VIDEO ? static_cast<void*>(static_cast<IVideoSource*>(this))
                            : nullptr;
    return *out ? 0 : -1;
}

F4VFileSource::~F4VFileSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    mDemuxer.reset();
}

int F4VFileSource::startCount() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mStartCount;
}

void F4VFileSource::startSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    // Video and audio sides share this object and each starts it. Only the first start opens the
    // demuxer; a second just adds to the count.
    if (++mStartCount > 1)
        return;
    mStartCount = 1;
    // The old demuxer goes first, so that two of them never run side by side.
    mDemuxer.reset();
    mDemuxer.reset(new MP4StreamDemuxer);
    if (mDemuxer->isInitialized())
        mDemuxer->startReading();
}

void F4VFileSource::stopSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStartCount > 0)
        --mStartCount;
    // While the other side still reads, the demuxer stays. The count does not go below zero, so a
    // surplus stop cannot cancel a later start.
    if (mStartCount > 0)
        return;
    if (mDemuxer)
        mDemuxer->stopReading();
    mDemuxer.reset();
}

void F4VFileSource::getVideoData(void* buffer, int& length, int) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mDemuxer)
        return;
    // mMutex is held during the read so that stopSource cannot delete the demuxer under it.
    mDemuxer->getVideoRawData(static_cast<signed char*>(buffer), length);
    paceSide(false);
    const int audioType = config().getAudioSourceType();
    // Nobody reads this file's audio: its cache is kept from filling, or the demuxer would stall.
    if (audioType != AV_SOURCE_F4V_AUDIO && audioType != AV_SOURCE_VINPUT)
        mDemuxer->dropFrontAudioRawData();
}

void F4VFileSource::getAudioData(void* buffer, int& length, int) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mDemuxer)
        return;
    mDemuxer->getAudioRawData(static_cast<signed char*>(buffer), length);
    paceSide(true);
    // The same in the other direction: with the video taken from elsewhere, one video block is
    // dropped for each audio read.
    if (config().getVideoSourceType() != AV_SOURCE_F4V_VIDEO)
        mDemuxer->dropFrontVideoRawData();
}
