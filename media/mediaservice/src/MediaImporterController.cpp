/*
 * Probes a source, starts its import and passes the importer's notifications on as signals.
 * import() stores the probed properties in mLastNotify, and importNotify() later fills in the
 * type, error and text of each notification and emits a copy of the whole. mLock is held only
 * while shared fields are copied, not during library calls or emits.
 */
#include "MediaImporterController.h"

#include "MediaServiceMain.h"

#include <cmnfw/ILogManager.h>

namespace {
const std::string kModule = "MediaImporterController";
} // namespace

MediaImporterController::MediaImporterController()
    : mImporter(LibPlayCore::InterfaceFactory::createImporter()),
      mProbe(LibPlayCore::InterfaceFactory::createDiscoverer()) {
    // Notifications are emitted on the library's thread and queued to the main one, which requires
    // a registered type.
    qRegisterMetaType<MediaServiceDefine::_tagMediaImporterNotify>();
    if (mImporter)
        mImporter->registerNotify([this](LibPlayCore::MediaImporterNotify& n) { importNotify(n); });
}

// Members are destroyed in reverse order of declaration, so mImporter goes before the mutex,
// mSource and mLastNotify that its handler uses. Keep that order in the class.
MediaImporterController::~MediaImporterController() = default;

void MediaImporterController::setPaths(const std::wstring& source, const std::wstring& destination) {
    std::lock_guard<std::mutex> lock(mLock);
    mSource = source;
    mDestination = destination;
}

MediaServiceDefine::_tagMediaImporterStatus MediaImporterController::status() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mStatus;
}

void MediaImporterController::setStatusRequester(int clientID) {
    std::lock_guard<std::mutex> lock(mLock);
    mStatusRequester = clientID;
}

int MediaImporterController::statusRequester() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mStatusRequester;
}

int MediaImporterController::initialize() {
    return 0;
}

int MediaImporterController::import() {
    std::wstring source, destination;
    {
        std::lock_guard<std::mutex> lock(mLock);
        source = mSource;
        destination = mDestination;
    }
    const std::string named = "import " + MediaServiceMain::wstringToStringType(source) + " iRet: ";
    // Stays -1 without a probe, which then counts as a failed source.
    int result = -1;
    LibPlayCore::MediaMetaInfo info;
    if (mProbe) {
        result = mProbe->open(source);
        if (result != 0)
            LOG_EVENT(kModule, 310, named + std::to_string(result), 4);
        // Asked even after a failed open, so both codes get logged. Open 3 with metadata 0 gives
        // 3, open 3 with metadata 5 gives 5, and 0 is left only when both are 0.
        const int meta = mProbe->getMetadata(&info);
        if (meta != 0)
            LOG_EVENT(kModule, 311, named + std::to_string(meta), 4);
        // A source that did not open is not imported, whatever the metadata call then answers.
        if (meta != 0 || result == 0)
            result = meta;
        // The same probe is opened again for the next import, so it is closed on failure too.
        mProbe->close();
    }
    {
        std::lock_guard<std::mutex> lock(mLock);
        mLastNotify.detailText2 = info.video[0].type;
        mLastNotify.detailText3 = info.audio[0].type;
        mLastNotify.detailValue1 = info.video[0].width;
        mLastNotify.detailValue2 = info.video[0].height;
        mLastNotify.detailValue3 = info.video[0].framerate_num;
        mLastNotify.detailValue4 = info.video[0].framerate_denom;
        mLastNotify.detailValue5 = info.audio[0].sample_rate;
    }
    if (result != 0) {
        LibPlayCore::MediaImporterNotify failed;
        failed.type = LibPlayCore::MessageError;
        failed.error_code = result;
        // Takes mLock itself, so it must be called after the block above has released it.
        importNotify(failed);
        return result;
    }
    return mImporter ? mImporter->import(source, destination) : -1;
}

int MediaImporterController::cancel() {
    LOG_EVENT(6, kModule.c_str(), 101, "cancel() called. ");
    const int result = mImporter ? mImporter->cancel() : -1;
    LOG_EVENT(6, kModule.c_str(), 102, "cancel() finished. ");
    return result;
}

int MediaImporterController::getStatus() {
    LibPlayCore::MediaImporterStatus got;
    const int result = mImporter ? mImporter->getStatus(&got) : -1;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mStatus.result = result;
        mStatus.position = mImporter ? got.position : 0;
        mStatus.duration = mImporter ? got.duration : 0;
    }
    // Emitted after the lock is released: the service's slot runs directly inside this emit and
    // calls statusRequester() and status(), which lock mLock again.
    emit retImporterStatus_signal();
    return result;
}

void MediaImporterController::importNotify(LibPlayCore::MediaImporterNotify& notify) {
    MediaServiceDefine::_tagMediaImporterNotify notice;
    std::wstring source;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mLastNotify.notifyType = notify.type;
        mLastNotify.error_code = notify.error_code;
        mLastNotify.detailText1 = notify.error_string;
        // The detail values and the other two texts still hold what import() probed, so each
        // notification carries the source's properties.
        notice = mLastNotify;
        source = mSource;
    }
    if (notify.error_code != 0)
        LOG_EVENT(kModule, 312,
                  "importNotify " + MediaServiceMain::wstringToStringType(source) +
                      " iRet: " + std::to_string(notify.error_code),
                  4);
    emit importNotify_signal(notice);
}
