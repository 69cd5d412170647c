/*
 * Serves the import views: it lists resources, starts import jobs, passes on the user's answers to
 * import errors and fetches a still and metadata for a chosen clip. Lists, jobs and answers go
 * through the receivers in mLink, whose signals are forwarded. The still takes its own path:
 * getThumbnailImage asks the discoverer for an image and a timer polls a notice file until the
 * service has written it or the wait runs out. signalGetMetaData is held back while that wait
 * lasts, so views find the metadata and the still together.
 */
#include <subpanelcommon/SubImportController.h>

#include <subpanelcommon/FileManagerControllerCallBack.h>
#include <subpanelcommon/FileManagerControllerNotify.h>

#include <subpanelshell/ShowTitlerController.h>
#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/Singleton.h>
#include <cmnfw/Utf8.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using namespace FileManagerDefine;

namespace {
LazySingleton<ISubImportController> gImport;

// Size requested for the still, 240 by 135, which is a 16:9 frame.
constexpr int kStillWidth = 240;
constexpr int kStillHeight = 135;
// Passed as request.position. The value exceeds the 32-bit maximum of 2147483647, so it needs the
// 64-bit type.
constexpr int64_t kStillPosition = 10000000000LL;
constexpr int kCheckIntervalMs = 200;
// Limits the wait for a still: 100 checks at 200 ms each come to about 20 seconds.
constexpr int kChecks = 100;

std::string narrow(const std::wstring& text) {
    // The file calls used here, such as stat, mkstemp and unlink, take byte strings, while the
    // controller's interface uses wide ones.
    return utf8::ws2sOrReplace(text);
}

// A new empty file of mode 0600 named from pattern ("<folder>/x.XXXXXX"); empty on failure.
std::string makeTempFile(const std::string& folder, const char* stem) {
    std::string name = folder + "/" + stem + ".XXXXXX";
    // mkstemp overwrites the six X characters in place, so it needs the writable buffer of name.
    // With folder "/tmp/a" and stem "still", the template is "/tmp/a/still.XXXXXX" and name
    // afterwards holds the file really created.
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return {};
    // Only the name is needed, as the service writes the file itself. The file stays, which keeps
    // the name taken.
    close(fd);
    return name;
}

// The media service writes the six bytes "notice" when the still is in place.
bool noticeWritten(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char text[6] = {};
    // An empty or half-written file yields fewer than six bytes: with "noti" on disk n is 4, the
    // test fails and the next tick looks again. Bytes after the sixth are not read.
    const size_t n = std::fread(text, 1, sizeof text, f);
    std::fclose(f);
    // Compared with memcmp because text has no terminating zero.
    return n == sizeof text && std::memcmp(text, "notice", sizeof text) == 0;
}
} // namespace

ISubImportController* ISubImportController::getInstance() {
    return gImport.get([] { return new SubImportController(); });
}

ISubImportController* ISubImportController::peekInstance() {
    return gImport.peek();
}

void ISubImportController::clearInstance() {
    // A pending still is abandoned by unInitialize before the destructor removes its files.
    if (ISubImportController* c = gImport.peek())
        c->unInitialize();
    gImport.reset();
}

SubImportController::SubImportController() {
    mNoticeTimer.setInterval(kCheckIntervalMs);
    // Connected once for the life of the object, so initialize and unInitialize can alternate
    // without touching it. The timer itself starts only with a still request.
    connect(&mNoticeTimer, &VXTickTimer::timeout, this, &SubImportController::slotCheckNotice);
}

SubImportController::~SubImportController() {
    // Stops the timer and drops the stub first, so no check is running when the files go.
    unInitialize();
    removeOwnFiles();
    // rmdir removes only an empty directory, which is why the files are deleted before it.
    if (!mStillFolder.empty())
        rmdir(mStillFolder.c_str());
}

void SubImportController::initialize(SubPanelFactory* factory) {
    // Sets up mLink so that the two pointers read from it next can be connected.
    mLink.initialize(factory);
    FileManagerControllerCallBack* cb = mLink.callBack.get();
    FileManagerControllerNotify* n = mLink.notify.get();
    using CB = FileManagerControllerCallBack;
    using N = FileManagerControllerNotify;
    using I = ISubImportController;
    const auto u = Qt::UniqueConnection;
    connect(cb, &CB::signalsGetTitleResourceOK, this, &I::signalsGetTitleResourceOK, u);
    connect(cb, &CB::signalsGetMovieResourceOK, this, &I::signalsGetMovieResourceOK, u);
    connect(cb, &CB::signalsGetLogoResourceOK, this, &I::signalsGetLogoResourceOK, u);
    connect(cb, &CB::signalsGetProjectResourceOK, this, &I::signalsGetProjectResourceOK, u);
    connect(cb, &CB::signalsGetFontResourceOK, this, &I::signalsGetFontResourceOK, u);
    connect(cb, &CB::signalsGetTitlerTemplateResourceOK, this, &I::signalsGetTitlerTemplateResourceOK, u);
    connect(cb, &CB::signalsImportErrorCallBack, this, &I::signalsImportErrorCallBack, u);
    connect(cb, &CB::signalsDoCancelOK, this, &I::signalsDoCancelOK, u);
    // Leads to slotsClientID, which registers for the notices connected below.
    connect(cb, &CB::signalsClientID, this, &SubImportController::slotsClientID, u);
    connect(n, &N::signalsImportTitlesNotify, this, &I::signalsImportTitlesNotify, u);
    connect(n, &N::signalsImportMoviesNotify, this, &I::signalsImportMoviesNotify, u);
    connect(n, &N::signalsImportLogosNotify, this, &I::signalsImportLogosNotify, u);
    connect(n, &N::signalsImportFontsNotify, this, &I::signalsImportFontsNotify, u);
    connect(n, &N::signalsImportTitlerTemplatesNotify, this, &I::signalsImportTitlerTemplatesNotify, u);
    connect(n, &N::signalsUpdateFolderNameNotify, this, &I::signalsUpdateFolderNameNotify, u);
    connect(n, &N::signalsFolderOpenStatusNotify, this, &I::signalsFolderOpenStatusNotify, u);
    connect(n, &N::signalsFolderCloseStatusNotify, this, &I::signalsFolderCloseStatusNotify, u);
    connect(n, &N::signalsUpdateTitlerStatusNotify, this, &I::signalsUpdateTitlerStatusNotify, u);
    // A stub already held is kept, so the callback is registered once per stub. Both
    // getMetaDataCallBack and getSupportedExtensionsCallBack arrive by this registration.
    if (factory && !mDiscoverer) {
        mDiscoverer.reset(factory->createStub<IMediaDiscovererService>(51));
        if (mDiscoverer)
            mDiscoverer->registerCallBack(this);
    }
}

void SubImportController::unInitialize() {
    if (mLink.callBack)
        disconnect(mLink.callBack.get(), nullptr, this, nullptr);
    if (mLink.notify)
        disconnect(mLink.notify.get(), nullptr, this, nullptr);
    mLink.release();
    // Stopping the timer and clearing the flag ends a wait without finishStill, so no metadata
    // signal is sent for it. The temporary files stay until the next accepted request or the
    // destructor removes them.
    mNoticeTimer.stop();
    mStillPending = false;
    mDiscoverer.reset();
}

void SubImportController::slotsClientID(int32_t id) {
    mLink.registerNotice(id);
}

// ---- lists, jobs and choices: the shared receivers ----

#define IMPORT_LIST(Resource, List, Data)                                                                    \
    void SubImportController::Resource() {                                                                   \
        if (mLink.callBack)                                                                                  \
            mLink.callBack->List();                                                                          \
    }                                                                                                        \
    _tagFileParam* SubImportController::Data() {                                                             \
        return mLink.callBack ? mLink.callBack->Data() : nullptr;                                            \
    }
// Defines getTitleResource(), which calls getTitleList() on the receiver, and getTitleData(),
// which reads the result. The names differ between controller and receiver, hence three arguments,
// whereas the job and choice macros reuse one name on both sides.
IMPORT_LIST(getTitleResource, getTitleList, getTitleData)
IMPORT_LIST(getMovieResource, getMovieList, getMovieData)
IMPORT_LIST(getLogoResource, getLogoList, getLogoData)
IMPORT_LIST(getProjectResource, getProjectList, getProjectData)
IMPORT_LIST(getFontResource, getFontList, getFontData)
IMPORT_LIST(getTitlerTemplateResource, getTitlerTemplateList, getTitlerTemplateData)
#undef IMPORT_LIST

#define IMPORT_JOB(Name, Data)                                                                               \
    void SubImportController::Name(_tagImportInfo* entries, int count) {                                     \
        if (mLink.callBack)                                                                                  \
            mLink.callBack->Name(entries, count);                                                            \
    }                                                                                                        \
    _tagImportNotify* SubImportController::Data() {                                                          \
        return mLink.notify ? mLink.notify->Data() : nullptr;                                                \
    }
IMPORT_JOB(importTitles, getImportTitlesData)
IMPORT_JOB(importMovies, getImportMoviesData)
IMPORT_JOB(importLogos, getImportLogosData)
IMPORT_JOB(importFonts, getImportFontsData)
IMPORT_JOB(importTitlerTemplates, getImportTitlerTemplatesData)
#undef IMPORT_JOB

#define IMPORT_CHOICE(Name)                                                                                  \
    void SubImportController::Name() {                                                                       \
        if (mLink.callBack)                                                                                  \
            mLink.callBack->Name();                                                                          \
    }
IMPORT_CHOICE(importPause)
IMPORT_CHOICE(importResume)
IMPORT_CHOICE(importExistErrorOverWriteOne)
IMPORT_CHOICE(importExistErrorOverWriteAll)
IMPORT_CHOICE(importExistErrorSkipOne)
IMPORT_CHOICE(importExistErrorSkipAll)
IMPORT_CHOICE(importDiskFullErrorSkipOne)
IMPORT_CHOICE(importDiskFullErrorSkipAll)
IMPORT_CHOICE(importTitleOverSizeSkipOne)
IMPORT_CHOICE(importTitleOverSizeSkipAll)
IMPORT_CHOICE(importIllegalFileSkipOne)
IMPORT_CHOICE(importIllegalFileSkipAll)
IMPORT_CHOICE(importNameOverLenthSkipOne)
IMPORT_CHOICE(importNameOverLenthSkipAll)
IMPORT_CHOICE(importLogoErrorSizeSkipOne)
IMPORT_CHOICE(importLogoErrorSizeSkipAll)
IMPORT_CHOICE(importDiskAlreadyFullStop)
IMPORT_CHOICE(importLogoOverSizeSkipAll)
IMPORT_CHOICE(importTitlerTemplateFileAtMax)
IMPORT_CHOICE(importUnsupportedVideoCodecSkipOne)
IMPORT_CHOICE(importUnsupportedVideoCodecSkipAll)
IMPORT_CHOICE(importUnsupportedAudioCodecSkipOne)
IMPORT_CHOICE(importUnsupportedAudioCodecSkipAll)
IMPORT_CHOICE(importOutOfRangeVideoFrameRateSkipOne)
IMPORT_CHOICE(importOutOfRangeVideoFrameRateSkipAll)
IMPORT_CHOICE(importOutOfRangeAudioSampleRateSkipOne)
IMPORT_CHOICE(importOutOfRangeAudioSampleRateSkipAll)
#undef IMPORT_CHOICE

_tagFileManagerErrorMsgParam* SubImportController::getImportErrorCallBack() {
    // Errors are kept by the request receiver, which also takes the skip and overwrite answers;
    // the notice records of the jobs come from mLink.notify.
    return mLink.callBack ? mLink.callBack->getImportErrorCallBack() : nullptr;
}

void SubImportController::doCancel() {
    // The answer comes as signalsDoCancelOK, after which getDoCancelData holds its details.
    if (mLink.callBack)
        mLink.callBack->doCancel();
}

_tagCancelCallbackInfo* SubImportController::getDoCancelData() {
    return mLink.callBack ? mLink.callBack->getDoCancelData() : nullptr;
}

void SubImportController::showTitler() {
    if (mLink.showTitler)
        mLink.showTitler->showTitler();
}

// ---- the media discoverer ----

void SubImportController::setDiscovererClientID(int clientID) {
    // Remembered before the stub test because all later discoverer calls use it. Calling this
    // before initialize stores the id but sends nothing to the service.
    mDiscovererClientID = clientID;
    if (!mDiscoverer)
        return;
    mDiscoverer->initializeDiscoverer(clientID);
    // Asked for right after the client is set up; the answer arrives in
    // getSupportedExtensionsCallBack.
    mDiscoverer->getSupportedExtensions(clientID);
}

void SubImportController::getSupportedExtensionsCallBack(
    MediaServiceDefine::_tagSupportedExtensions extensions) {
    // Both fields are taken from the same reply, so the list and its count belong together. No
    // signal follows.
    mExtensions.extensions = extensions.extensions;
    mExtensions.extensionCount = extensions.count;
}

std::wstring SubImportController::stillFolder() {
    // The folder is created on first use and then reused for the life of the controller. If
    // creation fails, mStillFolder stays empty, the caller gets an empty string and the next call
    // tries again.
    if (mStillFolder.empty()) {
        const std::string tmp = narrow(IPathManagerEx::getInstance()->getTmpPath());
        if (tmp.empty())
            return {};
        std::string pattern = tmp + "/stills.XXXXXX";
        // mkdtemp replaces the X characters inside pattern, so the name is copied only after it
        // has succeeded.
        if (mkdtemp(pattern.data())) // mode 0700
            mStillFolder = pattern;
    }
    return utf8::s2wsOrReplace(mStillFolder);
}

void SubImportController::removeOwnFiles() {
    // Deletes only files this controller created: an image name supplied by the caller is not
    // recorded in mOwnImageFile. Clearing each name afterwards makes a second call do nothing.
    if (!mNoticeFile.empty())
        unlink(mNoticeFile.c_str());
    mNoticeFile.clear();
    if (!mOwnImageFile.empty())
        unlink(mOwnImageFile.c_str());
    mOwnImageFile.clear();
}

void SubImportController::getThumbnailImage(std::wstring path, std::wstring imageFile) {
    struct stat st;
    // A missing path or a folder returns before any state changes, so a wait already running for
    // another clip continues.
    if (stat(narrow(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return;
    // Asking for the same path twice in a row is ignored, which leaves a running wait and its
    // files as they are.
    if (path == mLastStillPath)
        return;
    mLastStillPath = path;
    if (!mDiscoverer)
        return;
    if (mStillPending) {
        // A newer clip replaces the one still waited for.
        mNoticeTimer.stop();
        mStillPending = false;
        // finishStill will not run for the replaced clip, so its discoverer session is closed here
        // before a new one is opened.
        mDiscoverer->closeDiscoverer(mDiscovererClientID);
    }
    // The still made for the previous clip is kept until this point, so that views could read it
    // in the meantime.
    removeOwnFiles();
    const std::wstring folder = stillFolder();
    if (folder.empty()) {
        LOG_EVENT(L"[SubImportController][getThumbnailImage]", 200, L" no private still folder", 3);
        return;
    }
    std::string image;
    // The caller's file name is accepted only if it lies within the still folder. Otherwise, or
    // when it is empty, a new file is made and noted in mOwnImageFile, so that removeOwnFiles
    // deletes it later.
    if (!imageFile.empty() && PathGuard::isWithin(folder, imageFile)) {
        image = narrow(imageFile);
    } else {
        image = makeTempFile(mStillFolder, "still");
        mOwnImageFile = image;
    }
    // The notice file exists, empty, from the start: it counts only once the service wrote it, so a
    // file left from an earlier request cannot end this wait early.
    mNoticeFile = makeTempFile(mStillFolder, "notice");
    // One of the two files may have been created although the other failed, so the cleanup runs
    // before leaving.
    if (image.empty() || mNoticeFile.empty()) {
        LOG_EVENT(L"[SubImportController][getThumbnailImage]", 200, L" no private still file", 3);
        removeOwnFiles();
        return;
    }
    MediaFileText::reset(mFileInfo, path);
    // Set after the reset, which prepares the record for the new path and must not come later than
    // this assignment.
    mFileInfo.thumbnailFile = utf8::s2wsOrReplace(image);
    LOG_USER_OPERATE(L"SubPanel", 101, L"SubImportController::getThumbnailImage.(openDiscoverer)" + path);
    // The flags are set before the service is called. If the metadata arrived during the calls
    // below, getMetaDataCallBack would already see a pending still and hold its signal; clearing
    // mMetaArrived afterwards would lose that arrival.
    mMetaArrived = false;
    mStillPending = true;
    mChecks = 0;
    mDiscoverer->openDiscoverer(MediaServiceDefine::_tagFileName{mDiscovererClientID, path});
    mDiscoverer->getMetadata(mDiscovererClientID);
    MediaServiceDefine::_tagImageParam request;
    request.iClientID = mDiscovererClientID;
    request.width = kStillWidth;
    request.height = kStillHeight;
    request.position = kStillPosition;
    // Two files go into the request: the image is written to dstfile_name, and auxName receives
    // the notice that the image is complete. Polling the image itself could catch it half written.
    request.dstfile_name = mFileInfo.thumbnailFile;
    request.auxName = utf8::s2wsOrReplace(mNoticeFile);
    mDiscoverer->getImage(request);
    // The first check follows one interval later, after about 200 ms.
    mNoticeTimer.start();
}

void SubImportController::slotCheckNotice() {
    // Covers a tick that comes when no still is awaited any more.
    if (!mStillPending) {
        mNoticeTimer.stop();
        return;
    }
    ++mChecks;
    // Tested before the limit, so a notice found on the 100th check still counts as success. A
    // notice written 450 ms after the start is found on the third tick, at about 600 ms.
    if (noticeWritten(mNoticeFile)) {
        finishStill();
        return;
    }
    // Giving up also goes through finishStill, so metadata that has arrived is announced even
    // though the still is not confirmed.
    if (mChecks >= kChecks) {
        LOG_EVENT(L"[SubImportController][getThumbnailImage]", 200, L" Timeout", 6);
        finishStill();
    }
}

void SubImportController::finishStill() {
    // Shared end of a successful and a timed-out wait. Only the notice file is deleted here; the
    // image stays for the view to read.
    mNoticeTimer.stop();
    mStillPending = false;
    if (!mNoticeFile.empty())
        unlink(mNoticeFile.c_str());
    mNoticeFile.clear();
    // Closes the session opened in getThumbnailImage, which had to stay open while the image was
    // being made.
    if (mDiscoverer)
        mDiscoverer->closeDiscoverer(mDiscovererClientID);
    // The view reads the still once the metadata signal comes, so it waits for both.
    if (mMetaArrived)
        emit signalGetMetaData();
}

void SubImportController::getMetaDataCallBack(MediaServiceDefine::_tagMediaMetaInfo meta) {
    // Stored before any signal, and also while the still is pending, so finishStill has only to
    // announce it.
    MediaFileText::fill(mFileInfo, meta);
    mMetaArrived = true;
    // Whichever comes last sends the signal. With metadata at 300 ms and the notice seen at 600
    // ms, finishStill emits it; with metadata at 700 ms, the wait is over and it is emitted here.
    if (!mStillPending)
        emit signalGetMetaData();
}
