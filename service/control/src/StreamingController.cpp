#include <svccontrol/StreamingController.h>

#include <svccontrol/ClipNames.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/XMLLoader.h>
#include <netanalyzer/INetworkAnalyzer.h>
#include <netanalyzer/UrlMask.h>
#include <ptc/PTC.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IEncodePresetDataManager.h>
#include <svcdata/IStreamingSetting.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/IVODDataManager.h>
#include <svcdata/MediaItemReaders.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace {
const char kModule[] = "StreamingController";

// Every ideographic space (U+3000) and no-break space (U+00A0) of a typed URL becomes a plain space.
std::string plainSpaces(std::string text) {
    const std::pair<std::string, std::string> wide[] = {{"\xE3\x80\x80", " "}, {"\xC2\xA0", " "}};
    for (const auto& w : wide)
        for (size_t at = text.find(w.first); at != std::string::npos; at = text.find(w.first, at + 1))
            text.replace(at, w.first.size(), w.second);
    return text;
}

// The registration trace goes to the back-end's standard output, a line at a time.
void consoleLine(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}
} // namespace

StreamingController::StreamingController(const Parts& parts)
    : mRegistry(parts.registry), mVodFolder(parts.vodFolder), mSettingFolder(parts.settingFolder),
      mFreeSpaceKb(parts.freeSpaceKb), mMakeAnalyzer(parts.makeAnalyzer), mWorker(new ControlWorker) {
    if (mRegistry) {
        mPresets = mRegistry->getEncodePresetDataInstance();
        mSetup = mRegistry->getSystemSetupInstance();
        mSettings = mRegistry->getStreamSettingInstance();
        mVODs = mRegistry->getVODDataManager();
        LOG_EVENT(6, "Initialize", 101, "StreamingController DataListManager::getInstance  success");
    } else {
        LOG_EVENT(3, "Initialize", 101, "StreamingController DataListManager::getInstance is NULL");
    }
    if (parts.factory) {
        void* p = nullptr;
        parts.factory->createInstance(107, &p);
        mService = static_cast<IStreamingService*>(p);
        LOG_EVENT(6, "Initialize", 101, " Creat StreamingService  Instance success");
    } else {
        LOG_EVENT(3, "Initialize", 101, "StreamingController D Creat StreamingService  Instance failed");
    }
    if (IPathManagerEx* paths = IPathManagerEx::getInstance()) {
        if (mVodFolder.empty())
            mVodFolder = paths->getVODsPath();
        if (mSettingFolder.empty())
            mSettingFolder = paths->getStreamKeyPath();
        LOG_EVENT(6, "Initialize", 101, " StreamingController   IPathManagerEx::getInstance() is not NULL");
    } else {
        LOG_EVENT(3, "Initialize", 101, "StreamingController   IPathManagerEx::getInstance() is NULL");
    }
    mRegistration.setCounter(parts.serviceConnections ? parts.serviceConnections
                                                      : WorkerRegistration::connectionsOf(mService));
    if (!mFreeSpaceKb)
        mFreeSpaceKb = [](const std::wstring& path) {
            return SystemUtility::getInstance()->getDiskRemainSize(path);
        };
    if (!mMakeAnalyzer)
        mMakeAnalyzer = [] { return INetworkAnalyzer::createInstance(); };
    LOG_EVENT(6, "Initialize", 101, "StreamingController Initialize finish");
}

StreamingController::~StreamingController() {
    mWorker.reset(); // a destination check in progress ends before the object goes
}

IStreamingControllerCallBack* StreamingController::callbackOf(int clientID) {
    return static_cast<IStreamingControllerCallBack*>(mClients.getCurrentMethod(clientID));
}

template <class F> void StreamingController::eachNotify(F f) {
    for (const auto& entry : mClients.getNotifyClients())
        if (auto* n = static_cast<IStreamingControllerNotify*>(entry.second))
            f(entry.first, n);
}

// ---- registration

void StreamingController::registerCallBack(IStreamingControllerCallBack* callback) {
    consoleLine("Register call back is call");
    if (callback) {
        mLastCallBack = callback;
        callback->getClientID(mClients.registerClient(callback));
    }
    registerAtService();
}

void StreamingController::registerAtService() {
    // Once on the first panel, and again after the service restarted (its new process knows no client).
    if (!mService || (mRegistration.done() && !mRegistration.needsAgain()))
        return;
    if (mRegistration.done())
        LOG_EVENT(6, kModule, 101, "the streaming service was restarted: registering again");
    mService->registerCallBack(static_cast<IStreamingServiceCallBack*>(this));
    _tagStreamingServiceNotify n;
    n.notify = static_cast<IStreamingServiceNotify*>(this);
    n.clientID = mServiceClientID;
    mService->registerNotify(n);
    mRegistration.registered();
    if (mSetup)
        mService->setSystemFormat(static_cast<int>(mSetup->getSystemFormat()));
}

void StreamingController::registerNotify(_tagStreamingNotify record) {
    consoleLine("Register notify is enter");
    if (record.notify)
        mClients.registerNotifyClient(record.clientID, record.notify);
    consoleLine("Register notify is leave");
}

void StreamingController::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

void StreamingController::unregisterNotify(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}

// ---- names

bool StreamingController::nameVOD(int clientID, const std::wstring& name,
                                  LAStreamingDefine::_tagStreamingName& reply) {
    reply = LAStreamingDefine::_tagStreamingName();
    reply.iClientID = clientID;
    std::wstring tail;
    if (!ClipNames::acceptableBase(name, kModule) || !ClipNames::chooseTail(mVodFolder, name, tail))
        return false;
    reply.VODFileName = name;
    reply.fileTail = tail;
    return true;
}

void StreamingController::setStreamingName(LAStreamingDefine::_tagSetStreamingName name) {
    IStreamingControllerCallBack* cb = callbackOf(name.iClientID);
    if (!cb)
        return;
    LAStreamingDefine::_tagStreamingName reply;
    if (nameVOD(name.iClientID, name.VODFileName, reply) && mSettings) {
        mSettings->setVODFileName(reply.VODFileName);
        mSettings->setFileTail(reply.fileTail);
        mSettings->save();
    } else {
        reply.VODFileName.clear();
        reply.fileTail.clear();
    }
    cb->setStreamingInfoCallBack(reply);
}

// ---- preparation

LAStreamingDefine::_tagEncodeParam StreamingController::presetParam(int presetId) {
    LAStreamingDefine::_tagEncodeParam p;
    if (!MediaItemReaders::readEncodePreset(mPresets, presetId, p)) {
        // No such preset: the stream gets the prepared defaults, not an encoder set to zeros.
        LOG_EVENT(4, kModule, 300, "setStreamingInfo: no encode preset %d, using the defaults", presetId);
        p.mWstrContainer = L"Flash";
        p.miTotalBitRate = 896000;
        p.miVideoBitRate = 800000;
        p.miFrameRate = 30;
        p.miFrameSizeWide = 960;
        p.miFrameSizeHeight = 540;
        p.miAudioBitRate = 96000;
        p.miSampleRate = 48000;
    }
    const int format = mSetup ? static_cast<int>(mSetup->getSystemFormat()) : -1;
    if (format == 0)
        p.miFrameRate = 25;
    else if (format == 1)
        p.miFrameRate = 30;
    return p;
}

std::string StreamingController::joinURL(const std::string& url, const std::string& key) {
    std::string joined;
    if (key.empty())
        joined = url;
    else if (!url.empty() && url.back() == '/')
        joined = url + key;
    else
        joined = url + "/" + key;
    return plainSpaces(joined);
}

void StreamingController::setStreamingInfo(LAStreamingDefine::_tagSetStreamingInfo info) {
    if (!mClients.isEnableID(info.iClientID))
        return;
    registerAtService();
    IStreamingControllerCallBack* cb = callbackOf(info.iClientID);
    if (!cb || !mService)
        return;
    const LAStreamingDefine::_tagEncodeParam preset = presetParam(info.encodePresets);

    if (info.isVODRecord) {
        LAStreamingDefine::_tagStreamingName name;
        if (!nameVOD(info.iClientID, info.VODFileName, name)) {
            LAStreamingDefine::_tagStreamingName empty;
            empty.iClientID = info.iClientID;
            cb->setStreamingInfoCallBack(empty);
            return;
        }
        name.hasTail = true;
        if (mFreeSpaceKb(mVodFolder) <= kReserveKb) {
            eachNotify([](int, IStreamingControllerNotify* n) {
                n->startVODRecordNotify(LAStreamingDefine::VOD_NO_SPACE);
            });
            return;
        }
        const std::wstring clip = name.VODFileName + name.fileTail;
        if (mVODs) {
            LAStreamingDefine::_tagEncodeParam p = preset;
            mVODs->creatVOD(clip, p);
        }
        StreamingServiceDefine::_tagFileName file;
        file.iClientID = mServiceClientID;
        file.fileName = clip;
        file.filePath = mVodFolder + L"/" + clip;
        mService->setFileName(file);
        cb->setStreamingInfoCallBack(name);
        if (mSettings) {
            mSettings->setVODFileName(name.VODFileName);
            mSettings->setFileTail(name.fileTail);
            mSettings->save();
        }
    }

    StreamingServiceDefine::_tagFlashConfig config;
    config.container = preset.mWstrContainer;
    config.totalBitRate = preset.miTotalBitRate;
    config.videoBitRate = preset.miVideoBitRate;
    config.frameRate = preset.miFrameRate;
    config.frameSizeWide = preset.miFrameSizeWide;
    config.frameSizeHeight = preset.miFrameSizeHeight;
    config.audioBitRate = preset.miAudioBitRate;
    config.sampleRate = preset.miSampleRate;
    // The service knows one video and one audio codec, numbered 0.
    config.videoCodecType = StreamingServiceDefine::VIDEO_CODEC_H264;
    config.audioCodec = StreamingServiceDefine::AUDIO_CODEC_AAC;
    config.iClientID = mServiceClientID;
    mService->configFlash(config);

    const std::string key =
        info.isFull ? std::string() : CommonFunction::wstringToStringType(info.streamingKey);
    const std::string url = joinURL(CommonFunction::wstringToStringType(info.streamingURL), key);
    std::lock_guard<std::mutex> lock(mUrlLock);
    mDestinationURL = url;
    mIsFull = info.isFull;
}

std::string StreamingController::destinationURL() {
    std::lock_guard<std::mutex> lock(mUrlLock);
    return mDestinationURL;
}

// ---- live and VOD

int StreamingController::checkResultCode(int result) {
    static const unsigned codes[] = {0x80010002u, 0x80010003u, 0x80010004u, 0x80010005u,
                                     0x80010006u, 0x80010007u, 0x80010008u, 0x80010009u,
                                     0x80010010u, 0x80010011u, 0x80010012u};
    if (result >= 1 && result <= 11)
        return static_cast<int>(codes[result - 1]);
    return LAStreamingDefine::NETWORK_CHECK_OTHER;
}

void StreamingController::startStreaming(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    registerAtService();
    std::string url = destinationURL();
    std::unique_ptr<INetworkAnalyzer> analyzer(mMakeAnalyzer());
    if (analyzer && analyzer->isUstream(url) && mSettings)
        url += CommonFunction::wstringToStringType(mSettings->getAddKey());
    LOG_EVENT(6, kModule, 101, "startStreaming: checking %s", maskStreamURL(url).c_str());
    // The check may take its network time-outs: it runs beside the port-1000 worker.
    mWorker->post([this, url] { checkAndStart(url); });
}

void StreamingController::checkAndStart(std::string url) {
    std::unique_ptr<INetworkAnalyzer> analyzer(mMakeAnalyzer());
    if (analyzer) {
        const int result = analyzer->netWorkAnalyzer(url);
        analyzer.reset();
        if (result != 0) {
            const int code = checkResultCode(result);
            LOG_EVENT(4, kModule, 300, "startStreaming: destination %s refused, check result %d",
                      maskStreamURL(url).c_str(), result);
            eachNotify([code](int, IStreamingControllerNotify* n) { n->networkStatusNotify(code); });
            eachNotify([](int, IStreamingControllerNotify* n) {
                n->startStreamingNotify(LAStreamingDefine::STREAMING_START_REFUSED);
            });
            return;
        }
    }
    if (!mService)
        return;
    StreamingServiceDefine::_tagStreamingURL target;
    target.iClientID = mServiceClientID;
    target.streamingURL = CommonFunction::stringToWstring(url);
    mService->configStreamingURL(target);
    mService->startStreaming(mServiceClientID);
}

void StreamingController::stopStreaming(int clientID) {
    if (mClients.isEnableID(clientID) && mService)
        mService->stopStreaming(mServiceClientID);
}

void StreamingController::startVODRecord(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    registerAtService();
    if (mFreeSpaceKb(mVodFolder) <= kReserveKb) {
        eachNotify([](int, IStreamingControllerNotify* n) {
            n->startVODRecordNotify(LAStreamingDefine::VOD_NO_SPACE);
        });
        return;
    }
    if (mService)
        mService->startVODRecord(mServiceClientID);
}

void StreamingController::stopVODRecord(int clientID) {
    if (mClients.isEnableID(clientID) && mService)
        mService->stopVODRecord(mServiceClientID);
}

// ---- notices

void StreamingController::throughputStatusNotify(int throughput) {
    eachNotify([throughput](int, IStreamingControllerNotify* n) { n->getThroughput(throughput); });
}

void StreamingController::startStreamingNotify(int code) {
    eachNotify([code](int, IStreamingControllerNotify* n) { n->startStreamingNotify(code); });
}

void StreamingController::startVODRecordNotify(int code) {
    eachNotify([code](int, IStreamingControllerNotify* n) { n->startVODRecordNotify(code); });
}

void StreamingController::stopStreamingNotify(int code) {
    eachNotify([code](int, IStreamingControllerNotify* n) { n->stopStreamingNotify(code); });
}

void StreamingController::vodStatusNotify(int code) {
    eachNotify([code](int, IStreamingControllerNotify* n) { n->stopVODRecordNotify(code); });
}

void StreamingController::liveStatusNotify(int code) {
    if (code != LAStreamingDefine::NETWORK_LIVE_LOST) {
        eachNotify([code](int, IStreamingControllerNotify* n) { n->liveStatusNotify(code); });
        return;
    }
    eachNotify([code](int, IStreamingControllerNotify* n) { n->networkStatusNotify(code); });
    eachNotify([](int, IStreamingControllerNotify* n) {
        n->stopStreamingNotify(LAStreamingDefine::STREAMING_START_REFUSED);
    });
}

void StreamingController::stopVODRecordNotify(int code) {
    const bool renew = code == LAStreamingDefine::VOD_RECORD_STOPPED;
    const std::wstring base = mSettings ? mSettings->getVODFileName() : std::wstring();
    eachNotify([&](int clientID, IStreamingControllerNotify* n) {
        n->stopVODRecordNotify(code);
        if (!renew)
            return;
        // A client without a callback gets no new name; the others still do.
        IStreamingControllerCallBack* cb = callbackOf(clientID);
        if (!cb)
            return;
        LAStreamingDefine::_tagStreamingName reply;
        if (nameVOD(clientID, base, reply) && mSettings) {
            mSettings->setVODFileName(reply.VODFileName);
            mSettings->setFileTail(reply.fileTail);
            mSettings->save();
        } else {
            reply.VODFileName.clear();
            reply.fileTail.clear();
        }
        cb->setStreamingInfoCallBack(reply);
    });
}

// ---- setting files

void StreamingController::import(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    mXMLList.clear();
    const std::string folder = CommonFunction::wstringToStringType(mSettingFolder);
    if (DIR* d = opendir(folder.c_str())) {
        int index = 0;
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            LAStreamingDefine::_tagXMLInfo item;
            item.ID = index++;
            item.fileName = CommonFunction::stringToWstring(name);
            struct {
                int32_t y = 0, m = 0, d = 0;
            } date;
            CommonFunction::analysisDateString(folder + "/" + name, date);
            item.year = date.y;
            item.month = date.m;
            item.day = date.d;
            mXMLList.push_back(item);
        }
        closedir(d);
    }
    LAStreamingDefine::_tagImportXMLList list;
    list.items = mXMLList;
    list.count = static_cast<int32_t>(mXMLList.size());
    if (IStreamingControllerCallBack* cb = callbackOf(clientID))
        cb->importCallBack(list);
}

void StreamingController::importXMLID(LAStreamingDefine::_tagImportXMLIDParam param) {
    if (!mClients.isEnableID(param.iClientID))
        return;
    const std::string path = CommonFunction::wstringToStringType(param.xmlID);
    // Only setting files of the import folder or of the mounted USB drive (the sub panel's import
    // dialog reads them there) are opened; any other path is answered as a missing file, so a panel
    // cannot probe or read the rest of the file system through this request.
    const bool inside =
        PathGuard::isWithin(CommonFunction::wstringToStringType(mSettingFolder), path) ||
        PathGuard::isWithin(CommonFunction::wstringToStringType(SystemUtility::mediaMountDirectory()), path);
    if (!inside)
        LOG_EVENT(3, kModule, 102, "importXMLID: the path lies outside the setting folder, refused");
    std::string url, key;
    XMLLoader loader;
    if (inside && loader.load(path)) {
        loader.selectRootNode();
        if (loader.selectNode("output")) {
            // Files brought on USB carry element texts; attributes of "rtmp" are read when they do not.
            const std::string attrUrl = loader.getAttribute("rtmp", "url");
            const std::string attrKey = loader.getAttribute("rtmp", "stream");
            loader.selectNode("rtmp");
            url = loader.getText("url");
            key = loader.getText("stream");
            if (url.empty() && key.empty()) {
                url = attrUrl;
                key = attrKey;
            }
        }
    }
    LAStreamingDefine::_tagImportXML reply;
    reply.streamingURL = CommonFunction::stringToWstring(url);
    reply.streamingKey = CommonFunction::stringToWstring(key);
    struct stat st;
    reply.result = !url.empty() ? 0 : (inside && stat(path.c_str(), &st) == 0 ? 1 : 2);
    if (IStreamingControllerCallBack* cb = callbackOf(param.iClientID))
        cb->importXMLIDCallBack(reply);
}
