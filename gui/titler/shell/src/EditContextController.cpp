#include <titler/EditContextController.h>

#include <titler/ArchiveController.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Utf8.h>
#include <payload/AddSourceDef.h>
#include <ptc/DropLog.h>
#include <ptc/MsgPack.h>
#include <ptc/Proxy.h>

#include <algorithm>

#include <syslog.h>

TITLER_SINGLETON(EditContextController)

// How the main panel's creates end, for a result that never came: a peer may ask for creates and end
// them without end, so one line a second of each kind, with the count of the others.
namespace {
PTC::DropLog& createLines() {
    static PTC::DropLog* lines = new PTC::DropLog;
    return *lines;
}
} // namespace

EditContextController::EditContextController() : mArchives(new ArchiveController()) {
    qRegisterMetaType<titler_paramter>("titler_paramter");
}

EditContextController::~EditContextController() = default;

void EditContextController::showTitlerCreate(_CALL_TITLER_TYPE type) {
    mTarget = type;
    mCreate = true;
    mNames.clear();
    emit signalShowTitlerParameter(titler_paramter{0, std::wstring()});
}

void EditContextController::showTitlerEdit(_SHOW_TITLER_PARAMTER parameter) {
    if (mCreate) {
        // The main panel asks to edit a title while its create waits for an end: that create gets none.
        static const char kTakenByEdit[] = "an edit was asked for";
        createLines().logAs("Titler", kTakenByEdit, -1, LOG_INFO, 203,
                            "create request ended without a result (%s)", kTakenByEdit);
    }
    mCreate = false;
    mTarget = parameter.type;
    if (!parameter.path.empty())
        emit signalShowTitlerParameter(titler_paramter{0, parameter.path});
}

void EditContextController::resultCallBack(ITitlerCallBack* callback) {
    if (callback != mCallback.get())
        mCallback.reset(callback);
    static const char kRegistered[] = "client registered for create results";
    createLines().logAs("Titler", kRegistered, -1, LOG_INFO, 205, kRegistered);
}

bool EditContextController::isCreateNew() const {
    return mCallback && mCreate;
}

bool EditContextController::isMainNeedMsg() const {
    return mCallback && !mCreate && !mNames.empty();
}

void EditContextController::insertFilePath(std::wstring name) {
    if (!isNewCreateFile(name))
        mNames.push_back(name);
}

void EditContextController::deleteFilePath(std::wstring name) {
    mNames.remove(name);
}

bool EditContextController::isNewCreateFile(std::wstring name) const {
    return std::find(mNames.begin(), mNames.end(), name) != mNames.end();
}

void EditContextController::orderFilePathList(QString folder) {
    if (!mArchives)
        return;
    std::list<std::wstring> ordered;
    for (ArchiveOrder* entry : mArchives->getFileOrder(folder)) {
        std::wstring name = utf8::s2wsOrReplace(entry->getArchivePath());
        if (isNewCreateFile(name) && std::find(ordered.begin(), ordered.end(), name) == ordered.end())
            ordered.push_back(name);
    }
    if (ordered.size() == mNames.size())
        mNames.swap(ordered);
}

std::string EditContextController::packData(const std::vector<std::wstring>& names) {
    simplebuffer buffer;
    CSimpleBuffer::simplebuffer_init(&buffer, nullptr, 0);
    for (const std::wstring& name : names)
        CPack_Simplebuffer::pack_simplebuffer_wstring(&buffer, name);
    std::string out(reinterpret_cast<const char*>(buffer.data), buffer.size);
    CSimpleBuffer::simplebuffer_destroy(&buffer);
    return out;
}

_CALLBACK_TITLER_PARAMTER EditContextController::packSendData(_CALL_TITLER_TYPE type, std::wstring path,
                                                              const std::vector<std::wstring>& names) {
    _CALLBACK_TITLER_PARAMTER p;
    p.type = type;
    p.path = path;
    p.files.data = packData(names);
    p.files.size = static_cast<int32_t>(p.files.data.size());
    p.files.count = static_cast<int32_t>(names.size());
    return p;
}

void EditContextController::sentITitlerCallBack(std::wstring folder) {
    if (mCreate && !mCallback) {
        // A create whose requester never registered (or was refused): say so, as nothing else will.
        static const char kNoClient[] = "create ended with no client registered for its result";
        createLines().logAs("Titler", kNoClient, -1, LOG_WARNING, 202, kNoClient);
        mCreate = false;
        mNames.clear();
        return;
    }
    if (!mCallback || !mCreate)
        return;
    orderFilePathList(QString::fromStdWString(folder));
    const std::vector<std::wstring> names = newFileNames();
    _CALLBACK_TITLER_PARAMTER p = packSendData(static_cast<_CALL_TITLER_TYPE>(mTarget), folder, names);
    // The stub packs the names block from the list itself (and writes its true size and count).
    std::vector<AddSourceDef::_tagName> list;
    for (const std::wstring& name : names)
        list.push_back(AddSourceDef::_tagName{name});
    mCallback->finishTitlerCreateCallback(p.type, p.path, list, p.files.size, p.files.count);
    // The framework drops a call to a client whose connection it found lost (on this call or an earlier
    // one) with a line of its own: the result did not go, and the line here must not say it did.
    const auto* proxy = dynamic_cast<const PTC::CallbackProxy*>(mCallback.get());
    if (proxy && proxy->peerGone()) {
        static const char kDropped[] =
            "create result of %d titles not sent: the connection to its client is gone";
        createLines().logAs("Titler", kDropped, -1, LOG_WARNING, 206, kDropped, p.files.count);
    } else {
        static const char kSent[] = "create result sent: %d titles";
        createLines().logAs("Titler", kSent, -1, LOG_INFO, 204, kSent, p.files.count);
    }
    mCreate = false;
    mNames.clear();
}

void EditContextController::setITitlerNoCallBack(const char* why) {
    if (mCreate)
        // Cancelled, or taken over by the sub panel's own opening: the requester gets no result.
        createLines().logAs("Titler", why, -1, LOG_INFO, 203, "create request ended without a result (%s)",
                            why);
    mCreate = false;
    mNames.clear();
}
