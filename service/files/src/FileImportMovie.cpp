// The movie import of the import job: a client of the media service's importer and discoverer,
// turning their one-way requests into bounded blocking requests.
#include <svcfiles/FileImportThread.h>

#include "FileManagerParts.h"

#include <svcfiles/FileJobLink.h>
#include <svcfiles/FileManagerController.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IMPMovieDataManager.h>

#include <boost/thread/thread.hpp>

#include <cstring>
#include <filesystem>

using namespace FileManagerDefine;

namespace {
const char* const kModule = "FileManager";
const char* const kThreadModule = "FileImportThread";
// One import job at a time holds the media service's connection.
std::atomic<bool> sMediaServiceIPC_open{false};

using fileparts::exists;
using fileparts::narrow;
// Boost's sleep is an interruption point: interrupting the thread makes it throw
// boost::thread_interrupted, which importMovie passes on.
void sleepMs(int ms) {
    boost::this_thread::sleep_for(boost::chrono::milliseconds(ms));
}
} // namespace

// Turns a media service error code into the message type shown to the user. Several codes share a
// type: 1, 4, 5 and 6 all give 4. Code 0 has no case of its own, so a failure that left no code
// becomes 25.
int MovieMedia::messageTypeOf(int errorCode) {
    switch (errorCode) {
    case 1:
        return 4;
    case 2:
        return 1;
    case 3:
        return 13;
    case 4:
    case 5:
    case 6:
        return 4;
    case 100:
        return 21;
    case 101:
        return 22;
    case 102:
        return 23;
    case 103:
        return 24;
    case 104:
        return 25;
    case 110:
        return 26;
    case 111:
        return 27;
    case 112:
        return 28;
    case 120:
        return 29;
    case 121:
        return 30;
    default:
        return 25; // an unknown failure is an unusable movie, never an ordinary notice
    }
}

// ---- callbacks ----

void FileImportThread::setImporterClientID(int id) {
    // The id is stored before the flag is raised, because openMediaService waits for the flag and
    // then uses the id. Import notices are registered under that id, so this cannot be done any
    // earlier.
    mImporterID = id;
    mImporterArrived = true;
    if (mEnv.media)
        mEnv.media->registerImporterNotify(id, this);
}
// Like the other answers below, this one only fills its slot: 0 means not answered yet, 1 success,
// 2 failure. The job's thread polls the slot in blocking().
void FileImportThread::initializeImporterCallBack(int r) {
    LOG_EVENT(6, kThreadModule, 128, "initializeImporterCallBack() iResult = %d", r);
    mInitSlot = r == 0 ? 1 : 2;
}
void FileImportThread::importCallBack(int r) {
    LOG_EVENT(6, kThreadModule, 129, "importCallBack() iResult = %d", r);
    mImportSlot = r == 0 ? 1 : 2;
}
void FileImportThread::cancelCallBack(int r) {
    LOG_EVENT(6, kThreadModule, 130, "cancelCallBack() iResult = %d", r);
    mCancelSlot = r == 0 ? 1 : 2;
}
void FileImportThread::getImporterStatusCallBack(MovieMedia::ImporterStatus status) {
    // A duration of 0 counts as complete instead of being divided by. Otherwise 25 done of 100
    // gives 0.25, with the casts keeping the division from being a whole-number one.
    if (status.duration == 0) {
        LOG_EVENT(4, kThreadModule, 315, "%s", "getImporterStatusCallBack.(status.duration: 0 division).");
        mFraction = 1.0f;
    } else {
        mFraction =
            static_cast<float>(static_cast<double>(status.done) / static_cast<double>(status.duration));
    }
    // The slot is set last, so mFraction already belongs to this answer when blocking() returns.
    mStatusSlot = status.result == 0 ? 1 : 2;
}
// This notice ends the conversion: importMovie loops until mNotifySlot leaves 0. The details are
// stored first, so that the code is there when the loop sees a failure. A success leaves mDetails
// as it was.
void FileImportThread::mediaImporterNotify(MovieMedia::ImporterNotice notice) {
    LOG_EVENT(6, kThreadModule, 132, "mediaImporterNotify() notify.error_code = %d", notice.errorCode);
    if (notice.errorCode != 0) {
        std::lock_guard<std::mutex> lock(mDetailLock);
        mDetails = notice;
    }
    mNotifySlot = notice.errorCode == 0 ? 1 : 2;
}
void FileImportThread::setDiscovererClientID(int id) {
    mDiscovererID = id;
    mDiscovererArrived = true;
}
void FileImportThread::initializeDiscovererCallBack(int r) {
    LOG_EVENT(6, kThreadModule, 133, "initializeDiscovererCallBack() iResult = %d", r);
    mDInitSlot = r == 0 ? 1 : 2;
}
void FileImportThread::openDiscovererCallBack(int r) {
    LOG_EVENT(6, kThreadModule, 134, "openDiscovererCallBack() iResult = %d", r);
    {
        // The whole record is replaced, so a failed open is not reported with the codecs and size
        // of the file before it. The result itself becomes the error code that messageTypeOf maps
        // later.
        std::lock_guard<std::mutex> lock(mDetailLock);
        mDetails = MovieMedia::ImporterNotice();
        mDetails.errorCode = r;
    }
    mOpenSlot = r == 0 ? 1 : 2;
}
void FileImportThread::closeDiscovererCallBack(int r) {
    LOG_EVENT(6, kThreadModule, 135, "closeDiscovererCallBack() iResult = %d", r);
    mCloseSlot = r == 0 ? 1 : 2;
}
void FileImportThread::getMetaDataCallBack(MovieMedia::MetaInfo info) {
    LOG_EVENT(6, kThreadModule, 136, "getMetaDataCallBack() metaInfo.result = %d", info.result);
    {
        // The first video and first audio stream stand for the file. A missing stream clears its
        // fields, so a file without sound shows no audio codec left over from an earlier one.
        std::lock_guard<std::mutex> lock(mDetailLock);
        mDetails.errorCode = info.errorCode;
        if (info.video.empty()) {
            mDetails.videoCodec.clear();
            mDetails.width = mDetails.height = mDetails.frameRateNum = mDetails.frameRateDen = 0;
        } else {
            mDetails.videoCodec = info.video[0].type;
            mDetails.width = info.video[0].width;
            mDetails.height = info.video[0].height;
            mDetails.frameRateNum = info.video[0].framerate_num;
            mDetails.frameRateDen = info.video[0].framerate_denom;
        }
        if (info.audio.empty()) {
            mDetails.audioCodec.clear();
            mDetails.sampleRate = 0;
        } else {
            mDetails.audioCodec = info.audio[0].type;
            mDetails.sampleRate = info.audio[0].sample_rate;
        }
    }
    // info.result decides success, while info.errorCode only feeds the report.
    mMetaSlot = info.result == 0 ? 1 : 2;
}
void FileImportThread::getImageCallBack(int r) {
    LOG_EVENT(6, kThreadModule, 137, "getImageCallBack() imageInfo.result = %d", r);
    mImageSlot = r == 0 ? 1 : 2;
}

// ---- requests ----

namespace {

// The log lines of one blocking request: the service proxy and operation it names, and the codes of
// its enter, exec and success lines (0: the request logs nothing on its way in and on success) and of
// its failed and leave-failed lines.
struct BlockingProcLog {
    // This is the key that blockingProcLog looks up; it must match the name passed to blocking()
    // letter for letter.
    const char* proc;
    const char* service;
    const char* operation;
    int enter, exec, success, failed, leave;
};

// importMovie asks for the status about every 20 ms, so the zeros of that entry spare the log
// three lines a poll during a long conversion.
const BlockingProcLog kBlockingProcLogs[] = {
    {"MPImportInitialBlockingProc", "mpMediaImporterService", "initializeImporter", 101, 102, 103, 414, 415},
    {"MPImportImportBlockingProc", "mpMediaImporterService", "import", 104, 105, 106, 416, 417},
    {"MPImportCancelBlockingProc", "mpMediaImporterService", "cancel", 107, 108, 109, 418, 419},
    {"MPImportGetStatusBlockingProc", "mpMediaImporterService", "getImporterStatus", 0, 0, 0, 420, 421},
    {"MPDiscovererInitialBlockingProc", "mpMediaDiscovererService", "initializeDiscoverer", 113, 114, 115,
     422, 423},
    {"MPDiscovererOpenBlockingProc", "mpMediaDiscovererService", "openDiscoverer", 116, 117, 118, 424, 425},
    {"MPDiscovererCloseBlockingProc", "mpMediaDiscovererService", "closeDiscoverer", 119, 120, 121, 426, 427},
    {"MPDiscovererGetImageBlockingProc", "mpMediaDiscovererService", "getImage", 122, 123, 124, 428, 429},
    {"MPDiscovererGetMetadataBlockingProc", "mpMediaDiscovererService", "getMetadata", 125, 126, 127, 430,
     431},
};

const BlockingProcLog& blockingProcLog(const char* proc) {
    for (const BlockingProcLog& entry : kBlockingProcLogs)
        if (std::strcmp(entry.proc, proc) == 0)
            return entry;
    // A name that is not in the table still gets a usable entry: its request runs as usual,
    // without the enter, exec and success lines. Being static, the entry stays valid after the
    // return.
    static const BlockingProcLog unknown{"", "", "", 0, 0, 0, 0, 0};
    return unknown;
}

} // namespace

// Sends one request and polls its slot until the answer comes or the tries run out. The longest
// wait is about stepMs times tries: 200 and 100 give 20 seconds, as do 2 and 10000. Clearing
// mRunning does not shorten it. On false the slot keeps its value, so a caller can tell a refusal
// (2) from no answer (0).
bool FileImportThread::blocking(std::atomic<int>& slot, const std::function<void()>& call, int stepMs,
                                int tries, const char* proc) {
    const BlockingProcLog& log = blockingProcLog(proc);
    if (log.enter)
        LOG_EVENT(6, kThreadModule, log.enter, "FileImportThread::%s Enter.", proc);
    // The slot has to be cleared before the call, since the answer may arrive while call() is
    // still running and a later reset would wipe it out.
    slot = 0;
    if (log.exec)
        LOG_EVENT(6, kThreadModule, log.exec, "%s->%s, Exec.", log.service, log.operation);
    call();
    // The slot is tested before each sleep, so an answer given during call() costs no wait.
    for (int i = 0; slot.load() == 0 && i < tries; ++i)
        sleepMs(stepMs);
    if (slot.load() == 1) {
        slot = 0;
        if (log.success)
            LOG_EVENT(6, kThreadModule, log.success, "FileImportThread::%s Leave, Success.", proc);
        return true;
    }
    LOG_EVENT(3, kThreadModule, log.failed, "%s->%s, Failed!!!!", log.service, log.operation);
    LOG_EVENT(3, kThreadModule, log.leave, "FileImportThread::%s Leave, Failed.", proc);
    return false;
}

// Connects the job to the media service in a fixed order: wait for the claim, register both
// callbacks, wait for both ids, initialize both sides with them, then take the claim. Held means
// that another job has the connection, after a wait of at most about 500 times 20 ms, or 10
// seconds. Failed covers a missing service, a missing id and a refused or unanswered
// initialization.
FileImportThread::MediaOpen FileImportThread::openMediaService() {
    // A job that has just sent its last notice may still be letting the media service go: a job asked for
    // right after it waits for that (bounded) instead of ending unheard.
    for (int i = 0; sMediaServiceIPC_open.load() && mRunning.load() && i < 500; ++i)
        sleepMs(20);
    // The wait above also ends when the job is stopped, so the claim has to be looked at again
    // here.
    if (sMediaServiceIPC_open.load()) {
        LOG_EVENT(3, kModule, 432,
                  "Exit %s (MediaServiceIPC is under use by another FileImportThread instance)",
                  "FileImportThread");
        return MediaOpen::Held;
    }
    MovieMedia::Service* media = mEnv.media;
    if (!media)
        return MediaOpen::Failed;
    // Ends the whole job, not just this attempt: the queue is emptied under its lock and mRunning
    // is cleared. It serves the two missing-id cases; a failed initialization returns without it.
    // The text is a format string whose %s takes the thread's name.
    auto giveUp = [this](int code, const char* text) {
        LOG_EVENT(3, kModule, code, text, "FileImportThread");
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.clear();
        mClientID = 0;
        mRunning = false;
    };
    // Each flag is lowered before its registration, because the id may come back during that very
    // call and would otherwise be forgotten.
    mImporterArrived = false;
    media->registerImporterCallBack(this);
    mDiscovererArrived = false;
    media->registerDiscovererCallBack(this);
    // Each id comes with the service's answer to a registration; a service kept busy (a loaded box)
    // answers later than a quiet one, so the wait has the bound of the other requests.
    const long steps = std::max<long>(1, static_cast<long>(mEnv.clientIdBound.count() / 2));
    // Waits in sleeps of 2 ms, at least one: a clientIdBound count of 5000 gives 2500 of them.
    // Each id gets the full bound for itself, and stopping the job ends the wait early. The flag
    // is read once more at the end, so an id that came during the last sleep still counts.
    auto arrives = [&](const std::atomic<bool>& arrived) {
        for (long i = 0; !arrived.load() && mRunning.load() && i < steps; ++i)
            sleepMs(2);
        return arrived.load();
    };
    if (!arrives(mImporterArrived)) {
        giveUp(433, "Exit %s (Failed to get MediaImporterService Instance)");
        return MediaOpen::Failed;
    }
    if (!arrives(mDiscovererArrived)) {
        giveUp(434, "Exit %s: (Failed to get MediaDiscovererService Instance)");
        return MediaOpen::Failed;
    }
    if (!blocking(
            mInitSlot, [&] { media->initializeImporter(mImporterID.load()); }, 200, 100,
            "MPImportInitialBlockingProc")) {
        LOG_EVENT(3, kModule, 435, "Exit %s (Failed MediaService initializeImporter)", "FileImportThread");
        return MediaOpen::Failed;
    }
    if (!blocking(
            mDInitSlot, [&] { media->initializeDiscoverer(mDiscovererID.load()); }, 200, 100,
            "MPDiscovererInitialBlockingProc")) {
        LOG_EVENT(3, kModule, 436, "Exit %s: (Failed MediaService initializeDiscoverer)", "FileImportThread");
        return MediaOpen::Failed;
    }
    // Claimed only now: a second job refused above leaves the first one's claim alone.
    bool expected = false;
    // Test and claim are one atomic step. Two jobs can both have found the flag free at the top,
    // but only one of them changes it from false to true; the other gets Held.
    if (!sMediaServiceIPC_open.compare_exchange_strong(expected, true)) {
        LOG_EVENT(3, kModule, 432,
                  "Exit %s (MediaServiceIPC is under use by another FileImportThread instance)",
                  "FileImportThread");
        return MediaOpen::Held;
    }
    // Remembers that the claim is this job's own, which closeMediaService checks before it gives
    // the claim up.
    mHoldsMediaService = true;
    return MediaOpen::Open;
}

void FileImportThread::closeMediaService() {
    if (MovieMedia::Service* media = mEnv.media) {
        media->unregisterImporterCallBack(mImporterID.load());
        media->unregisterImporterNotify(mImporterID.load());
        media->unregisterDiscovererCallBack(mDiscovererID.load());
    }
    // A job that was refused as Held comes through here without the claim and must not free the
    // one that another job is using.
    if (mHoldsMediaService)
        sMediaServiceIPC_open = false;
    mHoldsMediaService = false;
    releaseMediaCallbacks();
}

// After this no answer of the media service reaches the job (a late one is dropped by the service).
void FileImportThread::releaseMediaCallbacks() {
    if (mEnv.media)
        mEnv.media->releaseCallbacks(this);
}

// Tells whether the user has made any choice that stands for all files. notifyMovieError stays
// silent on any one of them, whatever error it was made for: a standing name skip also mutes a
// failed conversion.
bool FileImportThread::anyAllFilesChoice() const {
    return mOverwriteAll.load() || mDiskFullSkipAll.load() || mSizeSkipAll.load() || mIllegalSkipAll.load() ||
           mMovieErrorSkipAll.load() || mNameSkipAll.load() || mLogoOverSizeAccepted.load();
}

// An open the service has not answered within the bound may still be under way there; once done, the
// service would keep that clip open and refuse every later open of this job as a busy discoverer
// (code 5, a generic error to the user), so it is closed at once.
bool FileImportThread::openDiscoverer(MovieMedia::Service* media, int id, const std::wstring& path) {
    // Stays true after a successful open. A failed open clears it below, and checkIllegalMovie
    // clears it just before it closes the clip.
    mDiscovererOpen = true;
    if (blocking(
            mOpenSlot, [&] { media->openDiscoverer(id, path); }, 200, 100, "MPDiscovererOpenBlockingProc"))
        return true;
    mDiscovererOpen = false;
    // 0 means that the wait ran out. A refused open leaves 2 here and skips the close.
    if (mOpenSlot.load() == 0) {
        LOG_EVENT(4, kModule, 319, "%s: open of %s not answered, closed", "FileImportThread",
                  narrow(path).c_str());
        blocking(
            mCloseSlot, [&] { media->closeDiscoverer(id); }, 200, 100, "MPDiscovererCloseBlockingProc");
    }
    return false;
}

// The probe: open, metadata, close. A failure reports the mapped type with the probe's details.
bool FileImportThread::checkIllegalMovie() {
    // The result is true only when open, metadata and close have all succeeded. A missing service
    // counts as a failure and goes through the same reporting below.
    MovieMedia::Service* media = mEnv.media;
    bool ok = false;
    if (media) {
        const int id = mDiscovererID.load();
        const std::wstring path = mCurrent.path;
        if (!openDiscoverer(media, id, path)) {
            LOG_EVENT(4, kModule, 313, "%s: ERROR: checkIllegalMovie.(DiscovererOpen err).",
                      "FileImportThread");
        } else if (!blocking(
                       mMetaSlot, [&] { media->getMetadata(id); }, 200, 100,
                       "MPDiscovererGetMetadataBlockingProc")) {
            // The clip is open at this point, so it is closed although its metadata could not be
            // read; otherwise the next file would find the discoverer busy.
            mDiscovererOpen = false;
            blocking(
                mCloseSlot, [&] { media->closeDiscoverer(id); }, 200, 100, "MPDiscovererCloseBlockingProc");
            LOG_EVENT(4, kModule, 314, "%s: ERROR: checkIllegalMovie.(DiscovererGetMetadata err).",
                      "FileImportThread");
        } else {
            mDiscovererOpen = false;
            // The close decides the result: a movie whose metadata was read well is still turned
            // down if its close fails.
            ok = blocking(
                mCloseSlot, [&] { media->closeDiscoverer(id); }, 200, 100, "MPDiscovererCloseBlockingProc");
            if (!ok)
                LOG_EVENT(3, kModule, 413, "%s: ERROR: checkIllegalMovie.(DiscovererClose err).",
                          "FileImportThread");
        }
    }
    if (ok)
        return true;
    // Copied under the lock that the callbacks write under, so the report is built from one
    // consistent record and the lock is not held during ask().
    MovieMedia::ImporterNotice details;
    {
        std::lock_guard<std::mutex> lock(mDetailLock);
        details = mDetails;
    }
    const int type = MovieMedia::messageTypeOf(details.errorCode);
    // Picks the skip-all choice that fits the error. Code 110 maps to type 26 and looks at
    // mSizeSkipAll, code 5 maps to 4 and looks at mIllegalSkipAll, and code 101 maps to 22 and
    // looks at mMovieErrorSkipAll.
    const bool standing = (type == 4 || type == 25) ? mIllegalSkipAll.load()
                          : type == 26              ? mSizeSkipAll.load()
                                                    : mMovieErrorSkipAll.load();
    // With a standing choice the movie is turned down without asking again. A stopped job or a
    // missing link has nobody to ask.
    if (standing || !mRunning.load() || !mLink)
        return false;
    _tagFileManagerErrorMsgParam report;
    report.wstrName = mStem + mExtension;
    report.msgType = type;
    report.iFileWidth = details.width;
    report.iFileHeight = details.height;
    report.wstrVideoCodec = details.videoCodec;
    report.wstrAudioCodec = details.audioCodec;
    report.iFrameRateNum = details.frameRateNum;
    report.iFrameRateDen = details.frameRateDen;
    report.iSampleRate = details.sampleRate;
    ask(report);
    return false;
}

void FileImportThread::removeFile(const std::wstring& path) {
    // With an error code passed in, remove does not throw when the file is missing or locked, so
    // callers can name an output that was perhaps not written.
    std::error_code ec;
    std::filesystem::remove(narrow(path), ec);
}

void FileImportThread::notifyMovieProgress(float fraction) {
    // The source is checked on each progress step, since its device can be pulled out during a
    // conversion. Its loss is reported as a gone device and stops the whole job; importMovie then
    // leaves its loop when it sees mRunning cleared.
    if (!exists(mCurrent.path)) {
        LOG_EVENT(4, kModule, 305, "%s: %s is not exist", "notifyImportInfoMovieProgress",
                  narrow(mCurrent.path).c_str());
        _tagFileManagerErrorMsgParam report;
        report.msgType = MSG_TYPE_DEVICE_GONE;
        sendReport(report);
        mStop = true;
        mRunning = false;
        return;
    }
    // Read once, so the test for 0 and the division below use the same number.
    const int content = mContentSize.load();
    if (content == 0)
        LOG_EVENT(4, kThreadModule, 306, "%s", "notifyImportInfoMovieProgress.(miContentSize: 0 division).");
    // Progress covers the whole job, with the current movie counted as a part of one file. With 2
    // files processed, a fraction of 0.5 and a content size of 4, it is 2.5 / 4 = 0.625.
    const float progress = content == 0 ? 1.0f : (static_cast<float>(mProcessed) + fraction) / content;
    // A full 1.0 is not sent from here. This also keeps a content size of 0 quiet, since that
    // yields 1.0.
    if (progress == 1.0f)
        return;
    _tagImportNotify n = notice(MSG_TYPE_MOVIE_PROGRESS, progress);
    n.path = mCurrent.path;
    if (mLink)
        mLink->with([&](FileManagerController& s) { s.importInfoNotify(n, false); });
}

// Reports a movie that failed during or after its conversion, with the stream details last stored.
// If the source file is gone, the device is reported as gone and the job stops, because no answer
// about this single movie would help then.
void FileImportThread::notifyMovieError(int msgType) {
    if (anyAllFilesChoice())
        return;
    if (!exists(mCurrent.path)) {
        LOG_EVENT(4, kModule, 308, "%s: %s is not exist", "notifyImportInfoMovieError",
                  narrow(mCurrent.path).c_str());
        _tagFileManagerErrorMsgParam report;
        report.msgType = MSG_TYPE_DEVICE_GONE;
        report.wstrName = mCurrent.path;
        sendReport(report);
        mStop = true;
        mRunning = false;
        return;
    }
    MovieMedia::ImporterNotice details;
    {
        std::lock_guard<std::mutex> lock(mDetailLock);
        details = mDetails;
    }
    _tagFileManagerErrorMsgParam report;
    report.wstrName = mCurrent.path;
    report.msgType = msgType;
    report.iFileWidth = details.width;
    report.iFileHeight = details.height;
    report.wstrVideoCodec = details.videoCodec;
    report.wstrAudioCodec = details.audioCodec;
    report.iFrameRateNum = details.frameRateNum;
    report.iFrameRateDen = details.frameRateDen;
    report.iSampleRate = details.sampleRate;
    ask(report);
    // The movie stays out of the library whatever the reply; the file counts as handled.
    mChoicePending = false;
}

// Takes the current file from source to library entry. The service converts it to the destination
// while this thread polls progress, then the discoverer draws a thumbnail from the converted clip,
// and last the library takes the pair in under the stem. A failure or cancel after the import
// request was accepted removes the outputs that may exist by then, so no half-made movie stays in
// the folder.
void FileImportThread::importMovie() {
    MovieMedia::Service* media = mEnv.media;
    if (!media)
        return;
    try {
        mMovieImportSeq = 5;
        const std::wstring folder = mEnv.moviesFolder;
        // Both outputs share the stem: "trip" gives trip.j4m and trip.rgb in the movies folder.
        const std::wstring destination = folder + L"/" + mStem + L".j4m";
        const std::wstring thumbnail = folder + L"/" + mStem + L".rgb";
        // Cleared before the import is requested, because the closing notice may follow quickly
        // and a later reset would lose it.
        mNotifySlot = 0;
        {
            // Starts each movie with empty details, so a failure is not reported with the data of
            // the previous one.
            std::lock_guard<std::mutex> lock(mDetailLock);
            mDetails = MovieMedia::ImporterNotice();
        }
        MediaServiceDefine::_tagImportParam param;
        param.iClientID = mImporterID.load();
        param.wstrSourcePath = mCurrent.path;
        param.wstrDestinationPath = destination;
        // Bounded like every other request; the conversion itself is followed by the status polls.
        if (!blocking(
                mImportSlot, [&] { media->import(param); }, 2, kImportReplyMs / 2,
                "MPImportImportBlockingProc"))
            return;
        // Keeps the cancel request to one, although the loop passes this way every 20 ms until the
        // service sends its closing notice.
        bool cancelSent = false;
        mFraction = 0;
        // The loop ends on the closing notice, on a status request that fails or goes unanswered,
        // or when the job is stopped without a cancel. The last two leave mNotifySlot at 0 unless
        // the notice arrives in the meantime.
        while (mNotifySlot.load() == 0) {
            if (mMovieCancel.load()) {
                if (!cancelSent) {
                    LOG_EVENT(6, kModule, 206, "Cancel: MPImportCancelBlockingProc. (%s)",
                              narrow(mCurrent.path).c_str());
                    cancelSent = true;
                    blocking(
                        mCancelSlot, [&] { media->cancel(mImporterID.load()); }, 200, 100,
                        "MPImportCancelBlockingProc");
                }
                sleepMs(20);
                // Once cancelled, no more status is asked for and no progress is sent; the loop
                // just waits for the service to report the end.
                continue;
            }
            if (!blocking(
                    mStatusSlot, [&] { media->getImporterStatus(mImporterID.load()); }, 2, 10000,
                    "MPImportGetStatusBlockingProc"))
                break;
            notifyMovieProgress(mFraction.load());
            // mMovieCancel is tested as well, so that a job stopped by a cancel goes round once
            // more and passes the cancel on to the service.
            if (!mRunning.load() && !mMovieCancel.load())
                break;
            sleepMs(20);
        }
        if (mNotifySlot.load() == 1) {
            LOG_EVENT(6, kModule, 208, "Import Finished. (%s)", narrow(mCurrent.path).c_str());
            mNotifySlot = 0;
            mFraction = 0;
            // The cancel came too late to stop the conversion, so the finished clip is thrown
            // away. There is no thumbnail yet.
            if (mMovieCancel.load()) {
                if (mLink)
                    mLink->with([](FileManagerController& s) { s.cancelOptionCallBackMovieImport(); });
                LOG_EVENT(6, kModule, 236, "%s", "cancelOptionCallBackMovieImport <importSingleMovieImage>.");
                removeFile(destination);
                return;
            }
            const int did = mDiscovererID.load();
            MovieMedia::ImageRequest image;
            image.clientID = did;
            image.width = 240;
            image.height = 135;
            image.position = 10000000000LL;
            image.output = thumbnail;
            // The converted clip is opened, not the source, so this also shows that the result can
            // be read.
            if (!openDiscoverer(media, did, destination)) {
                LOG_EVENT(3, kModule, 408, "%s: ERROR: Import Finished.(DiscovererOpen err).",
                          "FileImportThread");
                notifyMovieError(MSG_TYPE_ILLEGAL_FILE);
                removeFile(destination);
                return;
            }
            if (!blocking(
                    mImageSlot, [&] { media->getImage(image); }, 200, 100,
                    "MPDiscovererGetImageBlockingProc")) {
                // The clip is closed even though the picture failed, so that it does not block the
                // discoverer for the next movie. The answer is ignored because the movie has
                // already failed.
                blocking(
                    mCloseSlot, [&] { media->closeDiscoverer(did); }, 200, 100,
                    "MPDiscovererCloseBlockingProc");
                LOG_EVENT(4, "FileManger", 301, "%s: ERROR: Import Finished.(GetImage err).",
                          "FileImportThread");
                notifyMovieError(MSG_TYPE_ILLEGAL_FILE);
                removeFile(thumbnail);
                removeFile(destination);
                return;
            }
            if (!blocking(
                    mCloseSlot, [&] { media->closeDiscoverer(did); }, 200, 100,
                    "MPDiscovererCloseBlockingProc")) {
                LOG_EVENT(3, kModule, 409, "%s: ERROR: Import Finished.(DiscovererClose err).",
                          "FileImportThread");
                notifyMovieError(MSG_TYPE_ILLEGAL_FILE);
                removeFile(thumbnail);
                removeFile(destination);
                return;
            }
            // A good answer to getImage is not enough: the picture must really be on disk before
            // the library hears of the movie.
            if (!exists(thumbnail)) {
                notifyMovieError(MSG_TYPE_ILLEGAL_FILE);
                removeFile(destination);
                return;
            }
            // The last look at the cancel flag. From here on the movie goes into the library, and
            // a later cancel no longer undoes it here.
            if (mMovieCancel.load()) {
                if (mLink)
                    mLink->with([](FileManagerController& s) { s.cancelOptionCallBackMovieImport(); });
                LOG_EVENT(6, kModule, 237, "%s", "cancelOptionCallBackMovieImport <importSingleMovieImage>.");
                removeFile(thumbnail);
                removeFile(destination);
                return;
            }
            // Stays -1 unless the library hands out an id, so a missing registry or movie manager
            // ends in the same clean-up below as a refused import.
            int id = -1;
            _tagFileInfo record;
            const std::wstring stem = mStem;
            bool existed = false;
            // The lambda writes id, existed and record by reference and they are read right
            // afterwards, so this relies on onService being done with it when it returns.
            onService([&](FileManagerController& s) {
                IDataListManager* registry = IDataListManager::getInstance();
                IMPMovieDataManager* movies = registry ? registry->getMPMovieDataManagerInstance() : nullptr;
                if (!movies)
                    return;
                std::wstring f;
                movies->import(stem, f, id, existed);
                if (id >= 0)
                    s.libraryRecord(INFO_TYPE_MOVIE, id, record);
            });
            // Without a library entry the two files would belong to nothing, so both are removed.
            if (id < 0) {
                removeFile(thumbnail);
                removeFile(destination);
                notifySkipped();
                return;
            }
            // A clip that took the place of one of the same name: the projects that play it follow.
            notifyImported(record, existed, mCurrent.path);
            sleepMs(static_cast<int>(mEnv.afterImport.count()));
            return;
        }
        // The slot is 2 after a failed conversion and normally 0 when the loop was left without a
        // notice.
        const int slot = mNotifySlot.load();
        LOG_EVENT(4, kModule, 300, "%s: WARNING: Import Finished.(Notify err). (%s) mMPImportNotifyRet = %d",
                  "FileImportThread", narrow(mCurrent.path).c_str(), slot);
        // A cancelled conversion also ends here. It is answered as a cancel and not shown to the
        // user as a movie error.
        if (mMovieCancel.load()) {
            if (mLink)
                mLink->with([](FileManagerController& s) { s.cancelOptionCallBackMovieImport(); });
            LOG_EVENT(6, kModule, 235, "%s", "cancelOptionCallBackMovieImport <importSingleMovieImage>.");
        } else {
            int code = 0;
            {
                // Only the code is needed here, since notifyMovieError takes its own copy of the
                // details. A code of 2 is reported as type 1, for example.
                std::lock_guard<std::mutex> lock(mDetailLock);
                code = mDetails.errorCode;
            }
            notifyMovieError(MovieMedia::messageTypeOf(code));
        }
        // The service may have written part of the clip before it stopped.
        removeFile(destination);
    } catch (const boost::thread_interrupted&) {
        // Passed on so that the catch-all below does not swallow an interruption and let the
        // thread carry on with the next step.
        throw;
    } catch (...) {
        LOG_EVENT(3, kModule, 447, "%s: ERROR: Unexpected exception was thrown.",
                  "void FileImportThread::importSingleMovieImage(std::wstring)");
    }
}
