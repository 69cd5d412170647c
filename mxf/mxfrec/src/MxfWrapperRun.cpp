#include "DataSource.h"
#include "MxfWrapper.h"

#include <mxfrec/WTQXWriterFilter.h>
#include <mxfutil/MxfUtil.h>
#include <wtqx/FileDevice.h>
#include <wtqx/WTQXDriver.h>
#include <wtqx/WTQXWriter.h>
#include <wtqxutil/Path.h>

#include <j4sys.h>

#include <boost/iostreams/stream.hpp>
#include <boost/make_shared.hpp>
#include <boost/thread/locks.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <ios>

MxfWrapper::MxfWrapper() : startTimecode_(cmn::frame_mode(cmn::FRAME_MODE_30)) {
    startTimecode_.frame = -1;
    createDefaultMeta();
}

MxfWrapper::~MxfWrapper() {
    deinitialize();
}

void MxfWrapper::record(int level, int code, std::string const& text) {
    if (log_)
        log_->set(level, code, text);
}

boost::shared_ptr<DataSource> MxfWrapper::source() {
    boost::lock_guard<boost::mutex> lock(sourceLock_);
    return source_;
}

int MxfWrapper::setBuffers(boost::shared_ptr<MXfBufferControl> video,
                           boost::shared_ptr<MXfBufferControlArray> audio,
                           boost::shared_ptr<MXfBufferControl> anc) {
    boost::lock_guard<boost::mutex> lock(lock_);
    video_ = std::move(video);
    audio_ = std::move(audio);
    anc_ = std::move(anc);
    return 0;
}

void MxfWrapper::closeFile() {
    if (file_) {
        if (file_->is_open())
            file_->close();
        file_.reset();
    }
    if (lockFd_ >= 0) {
        ::fsync(lockFd_);
        ::flock(lockFd_, LOCK_UN);
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

int MxfWrapper::initialize(std::string const& path) {
    boost::unique_lock<boost::mutex> lock(lock_);
    try {
        stopRequest_ = false;
        terminateRequest_ = false;
        state_ = Initialising;
        fullPath_ = path.empty() ? std::string() : util::path::combine(util::path::cwd(), path);
        // A clip that exists is never replaced; the file is held under an exclusive lock while written.
        int fd =
            fullPath_.empty() ? -1 : ::open(fullPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            ::unlink(fullPath_.c_str());
            fd = -1;
        }
        if (fd >= 0) {
            lockFd_ = fd;
            file_ =
                boost::make_shared<std::fstream>(fullPath_, std::ios::in | std::ios::out | std::ios::binary);
        }
        if (fd < 0 || !file_ || !file_->is_open() || !file_->good()) {
            closeFile();
            record(3, -10, "Cannot open file " + fullPath_);
            state_ = Failed;
            return -10;
        }
        state_ = Opened;
        try {
            thread_.reset(new boost::thread([this] { threadWrt(); }));
        } catch (...) {
            record(3, -30, "Cannot start thread");
            state_ = Failed;
            closeFile();
            return -30;
        }
        return 0;
    } catch (...) {
        record(2, -31, "Exception while initialize.");
        return -31;
    }
}

void MxfWrapper::threadWrt() {
    j4sys_syslog(6, "MxfRec 002:Thread start %s", "MxfWrapper::threadWrt");
    if (threadEntryHook_)
        threadEntryHook_();
    bool run = false;
    {
        boost::unique_lock<boost::mutex> lock(lock_);
        // A start that came before this thread waited is kept (the state is already 4).
        if (state_ == Opened)
            state_ = Waiting;
        try {
            while (!stopRequest_ && state_ == Waiting)
                startCondition_.wait(lock);
            // A start that was accepted is recorded even when its stop came before this thread
            // looked: the caller was told the recording began, and a stopped recording leaves a
            // whole file (start refuses once a stop came first, so state 4 means start won).
            run = state_ == Started && file_ && file_->is_open();
        } catch (...) {
        }
    }
    if (run)
        worker();
    boost::lock_guard<boost::mutex> lock(lock_);
    state_ = Finished;
    completion_.notify_all();
    closeFile();
}

void MxfWrapper::worker() {
    cmn::timecode start;
    boost::shared_ptr<WTQXDefaultMetadata> md;
    {
        boost::lock_guard<boost::mutex> lock(lock_);
        start = startTimecode_;
        md = runMeta_;
        runMeta_.reset();
    }
    std::int64_t const startFrame = start.get_frame();
    bool const drop = start.get_mode().get_drop();
    std::int64_t durationBefore = 0, startBefore = 0;
    bool dropBefore = false;
    bool noted = false; // the values before the write were taken
    try {
        boost::shared_ptr<DataSource> src = source();
        if (!src) {
            src = boost::make_shared<DataSource>();
            src->setLog(log_);
            boost::lock_guard<boost::mutex> lock(sourceLock_);
            source_ = src;
        }
        src->setBuffers(video_, audio_, anc_);
        if (!md)
            md = recordingMeta();
        md->startTimecode = startFrame;
        md->dropFrame = drop;
        src->setMasterMetadata(md);
        src->initialize();
        bool ended = false;
        {
            boost::lock_guard<boost::mutex> lock(lock_);
            ended = terminateRequest_;
        }
        if (ended)
            src->terminate();
        // The essence goes out through the kit's own file device, whose stream hands the kernel a
        // mebibyte per write: the file stream passed every element of 1 KiB or more (each audio
        // element of every edit unit) to the kernel in a call of its own. The file stream keeps the
        // rewrites after the write. With the sequential hint the device starts the file's write-back
        // as it goes, on a thread of its own; the closing fsync writes the rest.
        wtqx::file_device sink;
        sink.open(fullPath_, std::ios::out, wtqx::file_device::sequentialAccess);
        auto device = boost::make_shared<boost::iostreams::stream<wtqx::file_device>>(sink);
        boost::shared_ptr<std::ostream> out = device;
        boost::shared_ptr<WTQXWriter> kit = createWTQXWriter(out);
        auto chain = boost::make_shared<WTQXFooterPartitionOffsetRewriter>(kit, out);
        boost::shared_ptr<WTQXMasterMetadata> m = src->getMasterMetadata();
        boost::shared_ptr<WTQXDriver> driver = createWTQXDriver(src);
        startBefore = m->getStartTimecode();
        durationBefore = m->getDuration();
        dropBefore = m->isDropFrame();
        noted = true;
        driver->write(chain);
        device->flush();
        bool const written = device->good();
        device->close();
        if (!written)
            throw std::ios_base::failure("bad write");
        src->terminate();
        boost::lock_guard<boost::mutex> lock(lock_);
        stopRequest_ = true;
    } catch (std::ios_base::failure const& e) {
        record(3, -11, std::string("I/O error: ") + e.what());
    } catch (std::exception const& e) {
        record(2, -12, std::string("WTQX Exception: ") + e.what());
    } catch (...) {
        record(2, -12, "WTQX Exception: Other");
    }
    if (auto src = source())
        src->terminate();
    {
        boost::lock_guard<boost::mutex> lock(lock_);
        stopRequest_ = true;
    }
    if (!md || !noted)
        return;
    try {
        file_->clear();
        file_->flush();
        MxfUtil util;
        if (md->getDuration() != durationBefore)
            util.changeDuration(file_, static_cast<std::uint64_t>(md->getDuration()));
        if (md->getStartTimecode() != startBefore)
            util.changeStart(file_, static_cast<std::uint64_t>(md->getStartTimecode()));
        if (md->isDropFrame() != dropBefore)
            util.changeDF(file_, md->isDropFrame() ? 1 : 0);
        file_->flush();
    } catch (...) {
    }
}

int MxfWrapper::start(cmn::timecode const& timecode) {
    boost::lock_guard<boost::mutex> lock(lock_);
    try {
        if (stopRequest_) {
            record(1, -4, "Start failed. Already stopped.");
            return -4;
        }
        if (state_ == Opened || state_ == Waiting) {
            cmn::timecode_mode const* mode = timecode.mode.mode;
            bool valid = timecode.frame != -1 && mode != nullptr;
            if (valid) {
                cmn::bcd_tc const tc = mode->frame_to_tc(timecode.frame);
                valid = tc.value != -1 && mode->is_valid_tc(tc);
            }
            if (valid) {
                startTimecode_ = timecode;
            } else {
                startTimecode_.frame = 0;
            }
            runMeta_ = recordingMeta();
            state_ = Started;
            startCondition_.notify_all();
        }
        return 0;
    } catch (...) {
        record(1, -31, "Exception while start.");
        return -31;
    }
}

int MxfWrapper::stop(bool terminateSource) {
    try {
        boost::lock_guard<boost::mutex> lock(lock_);
        stopRequest_ = true;
        if (terminateSource) {
            // A run that has not made or fed its source yet ends it as soon as it has.
            terminateRequest_ = true;
            if (auto src = source())
                src->terminate();
        }
        startCondition_.notify_all();
        // A started run, under way or about to be, writes the file to its end and closes it on its
        // own thread.
        if (state_ != Started)
            closeFile();
        return 0;
    } catch (...) {
        return -1;
    }
}

int MxfWrapper::waitCompletion(int timeoutMs, int* state) {
    boost::unique_lock<boost::mutex> lock(lock_);
    int result = 0;
    try {
        int const half = timeoutMs > 0 ? timeoutMs / 2 : 0;
        int timeout = timeoutMs;
        int expiries = 0;
        for (;;) {
            if (state_ == Finished) {
                result = 0;
                break;
            }
            // A thread told to stop before its start ends at once without writing: it is waited for
            // like a recording, so that state 5 means the file is closed.
            bool const ending = (state_ == Opened || state_ == Waiting) && stopRequest_ && thread_;
            if (state_ != Started && !ending) {
                result = 0;
                break;
            }
            if (timeout < 0) {
                completion_.wait(lock);
                continue;
            }
            if (timeout == 0) {
                result = 1;
                break;
            }
            if (completion_.wait_for(lock, boost::chrono::milliseconds(half)) == boost::cv_status::timeout)
                if (++expiries >= 2)
                    timeout = 0;
        }
    } catch (...) {
        record(1, -31, "Exception while waitCompletion.");
        result = -31;
    }
    if (state)
        *state = state_;
    return result;
}

int MxfWrapper::deinitialize() {
    stop(true);
    int result = 0;
    if (thread_) {
        for (int round = 0; round < 2 && thread_->joinable(); ++round) {
            if (thread_->try_join_for(boost::chrono::seconds(5)))
                break;
            {
                boost::lock_guard<boost::mutex> lock(lock_);
                stopRequest_ = true;
            }
            if (auto src = source())
                src->terminate();
            thread_->interrupt();
        }
        if (thread_->joinable()) {
            // The thread uses this object: it is never left running.
            result = -1;
            j4sys_syslog(6, "MxfRec 003:Writer thread still running, waiting for it");
            thread_->join();
        }
        boost::lock_guard<boost::mutex> lock(lock_);
        thread_.reset();
    }
    boost::lock_guard<boost::mutex> lock(lock_);
    closeFile();
    state_ = Idle;
    return result;
}

int MxfWrapper::getCurrentTime(cmn::timecode& timecode) {
    auto src = source();
    return src ? src->getCurrentTime(timecode) : -1;
}

int MxfWrapper::waitFrame(cmn::timecode& timecode, int& value) {
    auto src = source();
    return src ? src->waitFrame(timecode, value) : -1;
}
