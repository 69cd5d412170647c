/*
 * Answers remote clients that read, change, save and load the streaming settings, and that start
 * or stop the capture, live and VOD lines. A client registers a callback and gets an ID; reads
 * look the callback up by that ID and answer it alone, while changes and line commands report a
 * status through rccBroadcastNotify to the registered notify objects. Values live in the
 * StreamingConfig singleton, and the apply* methods check a value before storing it, so single
 * commands and LOAD share the same rules. Line commands go through mpCentre, which
 * registerStreamingControlCenter must set first; until then they return without a notification.
 * SAVE turns the configuration into text for a file, and LOAD reads such a file, stops capture,
 * applies the values and restarts the lines marked as on.
 */
#include <streaming_rcc/Command.h>
#include <streaming_rcc/RccServer.h>
#include <streaming_rcc/RccSetting.h>
#include <streaming_rcc/RemoteControlServiceImpl.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/PathGuard.h>
#include <payload/LAStreamingDefine.h>
#include <streaming_capture/AVCollector.h>
#include <streaming_capture/StreamingHelper.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>
#include <streaming_common/StringTool.h>
#include <streaming_control/StreamingControlCenter.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <thread>

using namespace LAStreamingDefine;

namespace {
// These values select the line in StreamingControlCenter::toggle, whose second argument is true to
// start and false to stop.
constexpr int LIVE = 1, VOD = 2, CAPTURE = 3;
// The literal is unsigned because it does not fit a 32-bit int, so the cast makes it a negative
// status. Codes written as 0x2000.... stay positive, which is why they need no cast.
constexpr int kFileNotExist = static_cast<int>(0x80000009);

StreamingConfig* config() {
    return StreamingConfig::getInstance();
}
// Asks the monitor afresh on each call, and a missing monitor counts as off. Callers can therefore
// use the result without a null check, but two calls within one command may give different
// answers.
bool liveOn() {
    StreamingMonitor* m = StreamingMonitor::getInstance();
    return m && m->getLiveStatus();
}
bool captureOn() {
    StreamingMonitor* m = StreamingMonitor::getInstance();
    return m && m->getCaptureStatus();
}
// Gives an empty string for a bare file name with no folder. SAVE and LOAD treat that as a
// refusal, so a path without a parent never widens where they may read or write.
std::string folderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}
// Used while a loaded list is applied: one refused value is logged and the remaining ones are
// still tried. Pass a mask instead of the value when the text can hold a secret.
void logRefused(const char* what, const std::string& value) {
    LOG_EVENT(3, "StreamingController", 301, "LOAD: %s %s refused, current value kept", what, value.c_str());
}
} // namespace

RemoteControlService::~RemoteControlService() {
    // The text server outlives the centre that made this service: its commands must not reach a
    // destroyed service.
    ExtControllerFactory::releaseService(this);
    mConnections.clear();
}

// Keeps just the low byte of each wide character. Text that came from widen() therefore returns
// byte for byte, while a character above 0xFF loses its upper part; this is no UTF-8 conversion.
std::string RemoteControlService::narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w)
        s.push_back(static_cast<char>(c));
    return s;
}
// The step through unsigned char matters where char is signed: byte 0xE9 becomes 0x00E9 rather
// than a sign-extended value, so narrow() can restore it.
std::wstring RemoteControlService::widen(const std::string& s) {
    std::wstring w;
    for (char c : s)
        w.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return w;
}

// Finds the callback of the client that sent the request, or null when its ID is not enabled, in
// which case callers drop the request. The client table holds void pointers, so this cast is valid
// only because registerCallback stores exactly an IRemoteControlServiceCallBack pointer.
template <typename R> IRemoteControlServiceCallBack* RemoteControlService::reader(const R& r) {
    if (!mClients.isEnableID(r.clientID))
        return nullptr;
    return static_cast<IRemoteControlServiceCallBack*>(mClients.getCurrentMethod(r.clientID));
}

// The new ID is handed back through the callback itself, so the client must wait for getClientID
// before sending requests, as reader() looks up the clientID they carry. A null callback is
// ignored.
void RemoteControlService::registerCallback(IRemoteControlServiceCallBack* callback) {
    if (!callback)
        return;
    const int id = mClients.registerClient(static_cast<void*>(callback));
    callback->getClientID(id);
}

// Stores the bare pointer without taking ownership, so the object must stay alive while broadcasts
// can reach it. There is no check for duplicates: an object registered twice is called twice for
// one broadcast.
void RemoteControlService::registerNotify(IRemoteControlServiceNotify* notify) {
    if (notify)
        mNotifies.push_back(notify);
}

// The centre is stored before init() publishes this service to the RemoteControlCenter, so a
// command arriving through it at once already finds mpCentre set.
void RemoteControlService::registerStreamingControlCenter(StreamingControlCenter* centre) {
    if (!centre)
        return;
    mpCentre = centre;
    if (RemoteControlCenter* rcc = RemoteControlCenter::getInstance())
        rcc->init(this);
}

// Sends one status to all registered notify objects, not just to the requester; originID and
// commandID are what let a receiver match the result to its request. The clientID is fixed at 1,
// and the command ID is cut to its low 32 bits.
void RemoteControlService::rccBroadcastNotify(unsigned kind, int status, uint64_t commandID, int originID) {
    using N = IRemoteControlServiceNotify;
    // Maps a kind to the notify method to call, so a new kind needs a row here. The map is built
    // once, on first use.
    static const std::map<unsigned, void (N::*)(N::E)> ops = {
        {1, &N::setLoadNotify},
        {2, &N::setSaveNotify},
        {3, &N::startLiveNotify},
        {4, &N::startVODNotify},
        {5, &N::startCaptureNotify},
        {6, &N::stopLiveNotify},
        {7, &N::stopVODNotify},
        {8, &N::stopCaptureNotify},
        {9, &N::setProtocolNotify},
        {10, &N::setURLNotify},
        {11, &N::setVODFileNotify},
        {12, &N::setAudioInputNotify},
        {13, &N::setAudioCodecNotify},
        {14, &N::setMaxAudioBitrateNotify},
        {15, &N::setCurrentAudioBitrateNotify},
        {16, &N::setAudioSampleRateNotify},
        {17, &N::setVideoInputNotify},
        {18, &N::setVideoCodecNotify},
        {19, &N::setMaxVideoBitrateNotify},
        {20, &N::setCurrentVideoBitrateNotify},
        {21, &N::setMaxVideoFrameRateNotify},
        {22, &N::setCurrentVideoFrameRateNotify},
        {23, &N::setCurrentVideoWidthNotify},
    };
    // A kind without a row is dropped silently, and no receiver learns of the command's result.
    const auto op = ops.find(kind);
    if (op == ops.end())
        return;
    for (N* n : mNotifies) {
        _tagRCCErrorCode e;
        e.clientID = 1;
        e.originID = originID;
        e.commandID = static_cast<uint32_t>(commandID);
        e.value = status;
        (n->*op->second)(e);
    }
}

// ---------------------------------------------------------------------------------------------------
// Reads

#define RCC_READ(op, R, cb, expr)                                                                            \
    void RemoteControlService::op(V r) {                                                                     \
        IRemoteControlServiceCallBack* c = reader(r);                                                        \
        StreamingConfig* cfg = config();                                                                     \
        if (!c || !cfg)                                                                                      \
            return;                                                                                          \
        auto a = answer<V, R>(r);                                                                            \
        a.value = (expr);                                                                                    \
        c->cb(a);                                                                                            \
    }

// Each RCC_READ row expands to a method that finds the caller's callback, evaluates the last
// argument and sends it back in an answer built from the request. Nothing is sent when the client
// is not enabled or there is no configuration, even for the status reads that do not use cfg. The
// expression is pasted into the method body, so it may use cfg and r.
RCC_READ(getLiveStatus, _tagRCCBool, getLiveStatusCallBack, liveOn())
RCC_READ(getVODStatus, _tagRCCBool, getLiveStatusCallBack,
         StreamingMonitor::getInstance() && StreamingMonitor::getInstance()->getVodRecordStatus())
RCC_READ(getCaptureStatus, _tagRCCBool, getStreamingServerStatusCallBack, captureOn())
RCC_READ(getProtocol, _tagRCCWstring, getProtocolCallBack, cfg->getProtocol())
RCC_READ(getURL, _tagRCCWstring, getURLCallBack, widen(cfg->getStreamUrlAndKey()))
RCC_READ(getVODFile, _tagRCCWstring, getVODFileCallBack, widen(cfg->getFileName()))
RCC_READ(getAudioInput, _tagRCCWstring, getAudioInputCallBack, widen(cfg->getAudioInput()))
RCC_READ(getAudioCodec, _tagRCCWstring, getVideoCodecCallBack,
         cfg->getAudioCodecType() == 0   ? L"AAC"
         : cfg->getAudioCodecType() == 1 ? L"MP3"
                                         : L"Unknown")
RCC_READ(getVideoInput, _tagRCCWstring, getVideoInputCallBack, widen(cfg->getVideoInput()))
RCC_READ(getVideoCodec, _tagRCCWstring, getVideoCodecCallBack,
         cfg->getVideoCodecType() == 0   ? L"H264"
         : cfg->getVideoCodecType() == 1 ? L"H263"
                                         : L"Unknown")
RCC_READ(getMaxAudioBitrate, _tagRCCInt32_t, getMaxAudioBitrateCallBack, cfg->getMaxAudioBitRate())
RCC_READ(getCurrentAudioBitrate, _tagRCCInt32_t, getCurrentAudioBitrateCallBack, cfg->getAudioBitRate())
RCC_READ(getAudioSampleRate, _tagRCCInt32_t, getAudioSampleRateCallBack, cfg->getAudioSampleRate())
RCC_READ(getMaxVideoBitrate, _tagRCCInt32_t, getVideoBitrateCallBack, cfg->getMaxVideoBitRate())
RCC_READ(getCurrentVideoBitrate, _tagRCCInt32_t, getCurrentVideoBirateCallBack, cfg->getVideoBitRate())
RCC_READ(getMaxVideoFrameRate, _tagRCCDouble, getMaxVideoFrameRateCallBack, cfg->getMaxVideoFrameRate())
RCC_READ(getCurrentVideoFrameRate, _tagRCCDouble, getCurrentVideoFrameRateCallBack, cfg->getVideoFrameRate())
RCC_READ(getVVideoRate, _tagRCCInt32_t, getVVideoRateCallBack, cfg->getVVideoRate())
RCC_READ(getCurrentVideoWidth, _tagRCCInt32_t, getCurrentVideoWidthCallBack, cfg->getWidthSize())
RCC_READ(getCurrentVESpeed, _tagRCCInt32_t, getCurrentVESpeedCallBack, cfg->getCurrentThoughPut())
RCC_READ(getCurrentVEBufferSize, _tagRCCInt32_t, getCurrentVESpeedCallBack, cfg->getCurrentBufferSize())
#undef RCC_READ

void RemoteControlService::getConnectionsList(V r) {
    IRemoteControlServiceCallBack* c = reader(r);
    if (!c)
        return;
    std::string text;
    // The entries are joined without a separator, so each must already contain whatever divides it
    // from the next.
    for (const auto& n : mConnections)
        text += n;
    if (RemoteControlCenter* rcc = RemoteControlCenter::getInstance())
        text += rcc->getAllUsers(!mConnections.empty());
    auto a = answer<V, _tagRCCConnectionsList>(r);
    a.value = widen(text);
    c->getConnectionsListCallBack(a);
}

void RemoteControlService::getCommandValueList(V r) {
    IRemoteControlServiceCallBack* c = reader(r);
    if (!c)
        return;
    auto list = answer<V, _tagRCCCommandValueList>(r);
    std::string text;
    // The call fills the structure and the text together. Just the structure is sent here; the
    // text form serves SAVE.
    rccGetCommandValueList(list, text);
    c->getCommandValueListCallBack(list);
}

// ---------------------------------------------------------------------------------------------------
// Changes

bool RemoteControlService::isValidFrameRate(double d) {
    // Takes the distance between a requested rate and a standard one, not a rate. It accepts a
    // distance of about 0, or of about 0.03, each within 0.001, the second being what NTSC-style
    // rates such as 29.97 need.
    return std::fabs(d - static_cast<double>(0.03f)) < static_cast<double>(0.001f) ||
           std::fabs(d) < static_cast<double>(0.001f);
}

// Tries the distance to each standard rate. For 29.97 the distance to 30 is 0.03, so it passes;
// for 29.5 it is 0.5, so it fails. The distance has no sign, so 30.03 passes too. Zero fails,
// which also refuses text that LOAD could not read as a number.
bool RemoteControlService::validFrameRate(double x) {
    for (double c : {5.0, 10.0, 15.0, 20.0, 25.0, 30.0})
        if (isValidFrameRate(std::fabs(c - x)))
            return true;
    return false;
}

// With current false it sets the maximum, with current true the rate in use. Both must be in the
// table, and the rate in use must not exceed the stored maximum: with a maximum of 96, a current
// rate of 112 returns -1, and 100 is refused either way because it is not listed. On -1 nothing is
// stored.
int RemoteControlService::applyAudioBitrate(int n, bool current) {
    static const int rates[] = {8,  10, 12, 14, 16,  20,  24,  28,  32,  40,  48,
                                56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    bool listed = false;
    for (int v : rates)
        listed |= v == n;
    StreamingConfig* cfg = config();
    if (!cfg || !listed || (current && n > cfg->getMaxAudioBitRate()))
        return -1;
    current ? cfg->setAudioBitRate(n) : cfg->setMaxAudioBitRate(n);
    return 0;
}

// Accepts exact table values without rounding to the nearest one: 44100 is stored, 44000 returns
// -1 and leaves the old rate.
int RemoteControlService::applyAudioSampleRate(int n) {
    static const int rates[] = {8000,  11025, 12000, 16000, 22050, 24000,
                                32000, 44100, 48000, 64000, 88200, 96000};
    for (int v : rates) {
        if (v == n && config()) {
            config()->setAudioSampleRate(n);
            return 0;
        }
    }
    return -1;
}

int RemoteControlService::applyVideoBitrate(int n, bool current) {
    StreamingConfig* cfg = config();
    if (!cfg)
        return -1;
    // A maximum may be 100 to 10000, both included. Lowering it pulls the current rate down so
    // that current never stays above maximum: with a current rate of 1200, a new maximum of 800
    // makes both 800.
    if (!current) {
        if (n < 100 || n > 10000)
            return -1;
        cfg->setMaxVideoBitRate(n);
        if (n < cfg->getVideoBitRate())
            cfg->setVideoBitRate(n);
        return 0;
    }
    // The current rate has no lower limit of 100 as the maximum has; any value from 1 up to the
    // maximum is accepted.
    if (n <= 0 || n > cfg->getMaxVideoBitRate())
        return -1;
    cfg->setVideoBitRate(n);
    // The centre is told after the new rate is stored, and just while live is running. Otherwise
    // the value simply waits in the configuration.
    if (liveOn() && mpCentre)
        mpCentre->onUpdate(1);
    return 0;
}

// Follows the same pattern as applyVideoBitrate, with validFrameRate in place of a range. The rate
// is checked before either branch, so an unlisted maximum is refused as well.
int RemoteControlService::applyFrameRate(double x, bool current) {
    StreamingConfig* cfg = config();
    if (!cfg || !validFrameRate(x))
        return -1;
    if (!current) {
        cfg->setMaxVideoFrameRate(x);
        // Keeps the current rate within the new maximum: at 30 frames, a maximum of 25 also makes
        // the current rate 25, while a current rate of 15 is left alone.
        if (cfg->getVideoFrameRate() > x)
            cfg->setVideoFrameRate(x);
        return 0;
    }
    // The comparison is exact, without the tolerance used above: with a maximum of 29.97, a
    // request for 30 is refused.
    if (x > cfg->getMaxVideoFrameRate())
        return -1;
    cfg->setVideoFrameRate(x);
    if (liveOn() && mpCentre)
        mpCentre->onUpdate(1);
    return 0;
}

// Accepts 0 to 7, both included; any other value returns -1 and leaves the setting unchanged.
int RemoteControlService::applyVVideoRate(int n) {
    if (n < 0 || n > 7 || !config())
        return -1;
    config()->setVVideoRate(n);
    return 0;
}

// Sets the height along with the width, so a client never sends a height. The range check comes
// first and also keeps n * 9 far from overflow.
int RemoteControlService::applyWidth(int n) {
    if (n < 16 || n > 10000 || !config())
        return -1;
    config()->setWidthSize(n);
    // The height is nine sixteenths of the width, rounded down and then raised to an even number.
    // Width 1280 gives 720; width 720 gives 405, which becomes 406.
    const int h = (n * 9) >> 4;
    config()->setHeightSize(h + (h & 1));
    return 0;
}

// Stores the name only if the path lies inside the VOD folder and the file name passes the
// validity check. When the folder is unknown, because there is no path manager or it returns an
// empty path, every file is refused.
int RemoteControlService::applyVODFile(const std::string& path) {
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    const std::string vod = paths ? StringTool::ws2s(paths->getVODsPath()) : std::string();
    if (path.empty() || vod.empty() || !PathGuard::isWithin(vod, path) ||
        !StreamingHelper::checkVodFileNameValidity(path) || !config())
        return -1;
    config()->setFileName(path);
    return 0;
}

// Builds a command that changes one setting. The expression runs while the broadcast's arguments
// are evaluated, so the value is already stored or refused when receivers are called. A request
// that known() rejects changes nothing and sends no notification.
#define RCC_SET(op, T, kind, expr)                                                                           \
    void RemoteControlService::op(T r) {                                                                     \
        if (!known(r))                                                                                       \
            return;                                                                                          \
        rccBroadcastNotify(kind, (expr), r.commandID, r.originID);                                           \
    }

RCC_SET(setMaxAudioBitrate, I, 14, applyAudioBitrate(r.value, false))
RCC_SET(setCurrentAudioBitrate, I, 15, applyAudioBitrate(r.value, true))
RCC_SET(setAudioSampleRate, I, 16, applyAudioSampleRate(r.value))
RCC_SET(setMaxVideoBitrate, I, 19, applyVideoBitrate(r.value, false))
RCC_SET(setCurrentVideoBitrate, I, 20, applyVideoBitrate(r.value, true))
RCC_SET(setMaxVideoFrameRate, D, 21, applyFrameRate(r.value, false))
RCC_SET(setCurrentVideoFrameRate, D, 22, applyFrameRate(r.value, true))
RCC_SET(setVVideoRate, I, 22, applyVVideoRate(r.value))
RCC_SET(setCurrentVideoWidth, I, 23, applyWidth(r.value))
RCC_SET(setVODFile, W, 11, applyVODFile(narrow(r.value)))
#undef RCC_SET

void RemoteControlService::setProtocol(W r) {
    if (!known(r))
        return;
    int status = -1;
    // The protocol name is stored without comparing it to a list of known ones; only an empty
    // string is refused.
    if (!r.value.empty() && config()) {
        config()->setProtocol(r.value);
        status = 0;
    }
    rccBroadcastNotify(9, status, r.commandID, r.originID);
}

void RemoteControlService::setURL(W r) {
    if (!known(r))
        return;
    int status = -1;
    StreamingServiceDefine::_tagStreamingURL url;
    url.iClientID = 0;
    url.streamingURL = r.value;
    // The configuration does its own check of the URL, and its refusal is reported as -1, just
    // like an empty string.
    if (!r.value.empty() && config() && config()->setURL(url))
        status = 0;
    rccBroadcastNotify(10, status, r.commandID, r.originID);
}

void RemoteControlService::setAudioCodec(W r) {
    if (!known(r))
        return;
    int status = -1;
    // The codec cannot be changed while live is running; that case has its own status, so a client
    // can tell it from an unsupported name. Otherwise AAC, in any letter case, is the only name
    // accepted, although the reading side can also report MP3.
    if (liveOn())
        status = static_cast<int>(0x80000007);
    else if (StringTool::upper(narrow(r.value)) == "AAC" && config()) {
        config()->setAudioCodecType(0);
        status = 0;
    }
    rccBroadcastNotify(13, status, r.commandID, r.originID);
}

void RemoteControlService::setVideoCodec(W r) {
    if (!known(r))
        return;
    int status = -1;
    // Same order as setAudioCodec: a running live stream is refused first with its own code, then
    // H264 in any letter case is accepted and stored as type 0.
    if (liveOn())
        status = static_cast<int>(0x80000008);
    else if (StringTool::upper(narrow(r.value)) == "H264" && config()) {
        config()->setVideoCodecType(0);
        status = 0;
    }
    rccBroadcastNotify(18, status, r.commandID, r.originID);
}

// Turns the text into a source kind, checks it, and only then stores name and type together. Every
// refusal returns before the first write, so a failed call leaves the previous input whole. Video
// and audio share this path but use different kind numbers, and the two conversions must keep them
// apart, as one table serves both.
int RemoteControlService::applyInput(const std::string& text, bool video) {
    StreamingConfig* cfg = config();
    if (!cfg || text.empty())
        return -1;
    std::string t = text;
    const int kind = video ? StreamingHelper::wstring2VideoSourceType(widen(t))
                           : StreamingHelper::wstring2AudioSourceType(widen(t));
    if (kind == 14)
        return -1;
    // For these kinds the text is a name and not a path, so looking for a file would wrongly
    // refuse them.
    const bool named = video ? (kind == 0 || kind == 1) : (kind == 6 || kind == 7 || kind == 13);
    if (!named && !StreamingHelper::fileExists(text))
        return kFileNotExist;
    using Check = bool (*)(std::string);
    // Pairs a kind with its check and the status returned when the check fails, so a client learns
    // which format was wrong. Supporting a further kind means adding a row; without one the lookup
    // below refuses it.
    static const std::map<int, std::pair<Check, int>> checks = {
        {0, {&StreamingHelper::isValidAvio, static_cast<int>(0x80000020)}},
        {6, {&StreamingHelper::isValidAvio, static_cast<int>(0x80000020)}},
        {2, {&StreamingHelper::isValidRgb, static_cast<int>(0x80000017)}},
        {3, {&StreamingHelper::isValidYuv, static_cast<int>(0x80000018)}},
        {4, {&StreamingHelper::isValidBmp, static_cast<int>(0x80000016)}},
        {5, {&StreamingHelper::isValidF4v, static_cast<int>(0x80000019)}},
        {8, {&StreamingHelper::isValidPcm, static_cast<int>(0x80000011)}},
        {9, {&StreamingHelper::isValidAac, static_cast<int>(0x80000013)}},
        {11, {&StreamingHelper::isValidWav, static_cast<int>(0x80000012)}},
        {12, {&StreamingHelper::isValidF4v, static_cast<int>(0x80000014)}},
    };
    // Kind 13 is the audio kind stored as VINPUT. It has no file of its own to check, so it skips
    // the table.
    if (kind != 13) {
        const auto check = checks.find(kind);
        // A kind without a format check (the I/O card's inputs, MP3 files) cannot be used: it is
        // refused with the row's error rather than left without any answer.
        if (check == checks.end())
            return kind == 10 ? static_cast<int>(0x80000021) : -1;
        if (!check->second.first(text))
            return check->second.second;
    }
    if (video) {
        // When video and audio both come from F4V files (kinds 5 and 12), they must be the same
        // file. With audio set to a.f4v, choosing b.f4v for video returns 0x80000010, so to change
        // files the client must first move one side to another kind of source.
        if (kind == 5 && cfg->getAudioSourceType() == 12 && cfg->getAudioInput() != text &&
            cfg->getAudioInput() != "VINPUT")
            return static_cast<int>(0x80000010);
        // Input names are stored in upper case, while a file path keeps its case because changing
        // it could name a different file.
        cfg->setVideoInput(kind <= 1 ? StringTool::upper(text) : text);
        cfg->setVideoSourceType(kind);
    } else {
        // The same rule seen from the audio side: an F4V audio file must match the F4V file
        // already chosen for video.
        if (kind == 12 && cfg->getVideoSourceType() == 5 && cfg->getVideoInput() != text)
            return static_cast<int>(0x80000010);
        // Stores the fixed word whatever spelling the client sent, because the video branch above
        // compares the stored name with exactly this text.
        if (kind == 13)
            cfg->setAudioInput("VINPUT");
        else
            cfg->setAudioInput(kind == 6 || kind == 7 ? StringTool::upper(text) : text);
        cfg->setAudioSourceType(static_cast<_tagAVSourceType>(kind));
    }
    // Must follow the writes, so that the collector is asked to update once both the name and the
    // type are in the configuration.
    if (AVCollector* c = AVCollector::getInstance())
        c->updateSource();
    return 0;
}

void RemoteControlService::setVideoInput(W r) {
    if (known(r))
        rccBroadcastNotify(17, applyInput(narrow(r.value), true), r.commandID, r.originID);
}

void RemoteControlService::setAudioInput(W r) {
    if (known(r))
        rccBroadcastNotify(12, applyInput(narrow(r.value), false), r.commandID, r.originID);
}

// ---------------------------------------------------------------------------------------------------
// Lines

int RemoteControlService::lineStop(int type) {
    // Uses mpCentre without a check, so callers must have tested it. Returns 0 for success, and
    // for live also when the stop has merely begun; a caller must not take that 0 to mean live has
    // already ended.
    const int result = mpCentre->toggle(type, false);
    // A live stop completes on its own thread: its start is the success of the request.
    return type == LIVE && result == StreamingControlCenter::kLiveStopStarted ? 0 : result;
}

void RemoteControlService::startLive(V r) {
    if (!known(r) || !mpCentre)
        return;
    int status;
    // Live needs capture to be running, and this is tested before the network analysis, so without
    // capture the analysis is not run at all.
    if (!captureOn()) {
        status = static_cast<int>(0x80000022);
    } else {
        status = static_cast<int>(StreamingHelper::analyzeNetwork());
        // A non-zero result of the network analysis is passed on unchanged as the status, and the
        // line is not touched.
        if (status == 0) {
            const int result = mpCentre->toggle(LIVE, true);
            // A 0 from the centre becomes the success code for this command, and any other result
            // goes to the clients as it is. The other line commands translate their results in the
            // same way, each with its own code.
            status = result == 0 ? 0x20000001 : result;
        }
    }
    rccBroadcastNotify(3, status, r.commandID, r.originID);
}

void RemoteControlService::stopLive(V r) {
    if (!known(r) || !mpCentre)
        return;
    const int result = lineStop(LIVE);
    rccBroadcastNotify(6, result == 0 ? 0x20000002 : result, r.commandID, r.originID);
}

void RemoteControlService::startVOD(V r) {
    if (!known(r) || !mpCentre)
        return;
    if (!captureOn()) {
        rccBroadcastNotify(3, static_cast<int>(0x80000022), r.commandID, r.originID);
        return;
    }
    // A recording needs a file name, which must have been set earlier through setVODFile or a
    // loaded list.
    if (!config() || config()->getFileName().empty()) {
        rccBroadcastNotify(3, static_cast<int>(0x80002043), r.commandID, r.originID);
        return;
    }
    const int result = mpCentre->toggle(VOD, true);
    rccBroadcastNotify(4, result == 0 ? 0x20000003 : result, r.commandID, r.originID);
}

void RemoteControlService::stopVOD(V r) {
    if (!known(r) || !mpCentre)
        return;
    const int result = mpCentre->toggle(VOD, false);
    rccBroadcastNotify(7, result == 0 ? 0x20001023 : result, r.commandID, r.originID);
}

void RemoteControlService::startCapture(V r) {
    if (!known(r) || !mpCentre)
        return;
    const int result = mpCentre->toggle(CAPTURE, true);
    // The collector refreshes its source only after capture has really started; a failed start
    // leaves it alone.
    if (result == 0)
        if (AVCollector* c = AVCollector::getInstance())
            c->updateSource();
    rccBroadcastNotify(5, result == 0 ? 0x20000005 : result, r.commandID, r.originID);
}

void RemoteControlService::stopCapture(V r) {
    if (!known(r) || !mpCentre)
        return;
    // Capture is stopped first, and if that fails, live and VOD are left as they were and the
    // capture error is reported.
    int status = mpCentre->toggle(CAPTURE, false);
    if (status == 0) {
        const int live = lineStop(LIVE);
        // VOD is stopped even if stopping live failed, since both results are collected before
        // they are judged. Success needs both to be 0; otherwise the individual codes are replaced
        // by one general error.
        const int vod = mpCentre->toggle(VOD, false);
        status = live == 0 && vod == 0 ? 0x20000006 : static_cast<int>(0x80000001);
    }
    rccBroadcastNotify(8, status, r.commandID, r.originID);
}

// ---------------------------------------------------------------------------------------------------
// Settings list, SAVE and LOAD

int RemoteControlService::rccGetCommandValueList(_tagRCCCommandValueList& l, std::string& text) {
    // Fills the structure first and then writes the text from it, so both forms show the same
    // reading. The return value is 1 in either case: without a configuration the list and the text
    // are left untouched, and the result does not tell the caller so.
    StreamingConfig* cfg = config();
    StreamingMonitor* m = StreamingMonitor::getInstance();
    if (!cfg)
        return 1;
    // A missing monitor makes all three lines read as off, while the configured values below are
    // still filled in.
    l.captureOn = m && m->getCaptureStatus();
    l.liveOn = m && m->getLiveStatus();
    l.vodOn = m && m->getVodRecordStatus();
    l.audioBitrate = cfg->getAudioBitRate();
    l.audioSampleRate = cfg->getAudioSampleRate();
    l.videoBitrate = cfg->getVideoBitRate();
    l.videoFrameRate = cfg->getVideoFrameRate();
    l.audioInput = widen(cfg->getAudioInput());
    l.videoInput = widen(cfg->getVideoInput());
    l.audioCodec = StreamingHelper::audioCodec2WString(
        static_cast<StreamingServiceDefine::_emAudioCodecType>(cfg->getAudioCodecType()));
    l.videoCodec = StreamingHelper::videoCodec2WString(
        static_cast<StreamingServiceDefine::_emVideoCodecType>(cfg->getVideoCodecType()));
    l.maxAudioBitrate = cfg->getMaxAudioBitRate();
    l.maxVideoBitrate = cfg->getMaxVideoBitRate();
    l.maxVideoFrameRate = cfg->getMaxVideoFrameRate();
    l.url = widen(cfg->getStreamUrlAndKey());
    l.protocol = cfg->getProtocol();
    l.vodFile = widen(cfg->getFileName());
    l.videoWidth = cfg->getWidthSize();
    l.vvRate = cfg->getVVideoRate();
    l.veSpeed = cfg->getCurrentThoughPut();
    l.veBufferSize = cfg->getCurrentBufferSize();
    l.bufferThreshold = cfg->getBufferThreshold();
    auto onOff = [](bool on) { return std::string(on ? "START" : "STOP"); };
    auto rate = [](double v) { return StringTool::float2string(static_cast<float>(v)); };
    std::string t = "CAPTURE\t" + onOff(l.captureOn);
    auto line = [&](const char* key, const std::string& v) { t += std::string("\r\n292") + key + "\t" + v; };
    line("PUBLISHER", onOff(l.liveOn));
    line("ARCHIVE", onOff(l.vodOn));
    line("URL", "\t" + narrow(l.url));
    line("AFILE", narrow(l.vodFile));
    line("AINPUT", narrow(l.audioInput));
    line("ACODEC", narrow(l.audioCodec));
    line("ABITRATE", std::to_string(l.maxAudioBitrate));
    line("ACBITRATE", std::to_string(l.audioBitrate));
    line("ARATE", std::to_string(l.audioSampleRate));
    line("VINPUT", narrow(l.videoInput));
    line("VCODEC", narrow(l.videoCodec));
    line("VBITRATE", std::to_string(l.maxVideoBitrate));
    line("VCBITRATE", std::to_string(l.videoBitrate));
    line("VRATE", rate(l.maxVideoFrameRate));
    line("VCRATE", rate(l.videoFrameRate));
    line("VWIDTH", std::to_string(l.videoWidth));
    line("VVRATE", std::to_string(l.vvRate));
    line("VESPEED", std::to_string(l.veSpeed));
    line("VEBUFFER", std::to_string(l.veBufferSize));
    line("BUFFERTHRESHOLD", std::to_string(l.bufferThreshold));
    // Appends to the caller's string instead of replacing it, so a caller that wants just this
    // list must pass an empty one.
    text += t;
    return 1;
}

// This is SAVE: it writes the current settings to the path the client names. On success that
// client alone gets the path back through its callback; on failure all notify objects receive kind
// 2 with -1.
void RemoteControlService::getRccSettingList(W r) {
    IRemoteControlServiceCallBack* c = reader(r);
    if (!c)
        return;
    const std::string path = narrow(r.value);
    auto list = answer<W, _tagRCCCommandValueList>(r);
    std::string text;
    rccGetCommandValueList(list, text);
    RccSettingImExporter* s = RccSettingImExporter::getInstance();
    const std::string allowed = folderOf(rccLastDataPath());
    // The file must lie in LastData.sav's folder: SAVE writes as root for any local client.
    if (s && !allowed.empty() && PathGuard::isWithin(allowed, path) && s->loadstring(text) && s->save(path)) {
        auto a = answer<W, _tagRCCWstring>(r);
        a.value = r.value;
        c->getRccSettingListCallBack(a);
        return;
    }
    rccBroadcastNotify(2, -1, r.commandID, r.originID);
}

// This is LOAD. The folder check comes before the file is opened, so a path outside the folder of
// the last-data file is refused without being read.
void RemoteControlService::setRccSettingList(W r) {
    IRemoteControlServiceCallBack* c = reader(r);
    if (!c)
        return;
    const std::string path = narrow(r.value);
    const std::string allowed = folderOf(rccLastDataPath());
    RccSettingImExporter* s = RccSettingImExporter::getInstance();
    if (!s || allowed.empty() || !PathGuard::isWithin(allowed, path)) {
        rccBroadcastNotify(1, -1, r.commandID, r.originID);
        return;
    }
    auto a = answer<W, _tagRCCWstring>(r);
    a.value = r.value;
    if (!s->load(path)) {
        if (std::filesystem::exists(path))
            c->setRccSettingListCallBack(a);
        else
            rccBroadcastNotify(1, -1, r.commandID, r.originID);
        return;
    }
    RccSetting* st = s->getSetting();
    auto list = answer<W, _tagRCCCommandValueList>(r);
    auto num = [&](const char* k) {
        int v = 0;
        StringTool::string2int32(st->getAttribute(k), v);
        return v;
    };
    // Text that does not begin with a number gives 0, which validFrameRate later refuses, so a
    // broken frame rate in the file leaves the current one in place.
    auto dbl = [&](const char* k) { return std::strtod(st->getAttribute(k).c_str(), nullptr); };
    list.captureOn = st->getAttribute("CAPTURE") == "START";
    list.liveOn = st->getAttribute("PUBLISHER") == "START";
    list.vodOn = st->getAttribute("ARCHIVE") == "START";
    list.audioBitrate = num("ACBITRATE");
    list.audioSampleRate = num("ARATE");
    list.videoBitrate = num("VCBITRATE");
    list.videoFrameRate = dbl("VCRATE");
    list.audioInput = widen(st->getAttribute("AINPUT"));
    list.videoInput = widen(st->getAttribute("VINPUT"));
    list.audioCodec = widen(st->getAttribute("ACODEC"));
    list.videoCodec = widen(st->getAttribute("VCODEC"));
    list.maxAudioBitrate = num("ABITRATE");
    list.maxVideoBitrate = num("VBITRATE");
    list.maxVideoFrameRate = dbl("VRATE");
    list.url = widen(st->getAttribute("URL"));
    list.vodFile = widen(st->getAttribute("AFILE"));
    list.videoWidth = num("VWIDTH");
    list.vvRate = num("VVRATE");
    list.veSpeed = num("VESPEED");
    list.bufferThreshold = num("BUFFERTHRESHOLD");
    // The lines marked START are started inside this call, so it may block for a second or more
    // before the client gets its answer.
    rccExecuteCommandValueList(list);
    // This answer means the file was read and applied as far as possible. Refused values appear
    // only in the log, and line results arrive as separate notifications.
    c->setRccSettingListCallBack(a);
}

int RemoteControlService::rccExecuteCommandValueList(const _tagRCCCommandValueList& l) {
    // The stop and start commands below reuse the IDs of the LOAD request, so their notifications
    // can be traced back to it.
    V head;
    head.clientID = l.clientID;
    head.originID = l.originID;
    head.commandID = l.commandID;
    // Capture goes down first, and live and VOD with it, before sources, rates and size are
    // replaced.
    stopCapture(head);
    StreamingConfig* cfg = config();
    if (!cfg)
        return 1;
    // Maxima first, so that the current values are checked against the loaded maxima.
    if (applyAudioBitrate(l.maxAudioBitrate, false) != 0)
        logRefused("ABITRATE", std::to_string(l.maxAudioBitrate));
    if (applyVideoBitrate(l.maxVideoBitrate, false) != 0)
        logRefused("VBITRATE", std::to_string(l.maxVideoBitrate));
    if (applyFrameRate(l.maxVideoFrameRate, false) != 0)
        logRefused("VRATE", std::to_string(l.maxVideoFrameRate));
    // With an old maximum of 64 and a file holding maximum 256 and current 128, checking the
    // current rate first would refuse 128, as it is above 64.
    if (applyAudioBitrate(l.audioBitrate, true) != 0)
        logRefused("ACBITRATE", std::to_string(l.audioBitrate));
    if (applyAudioSampleRate(l.audioSampleRate) != 0)
        logRefused("ARATE", std::to_string(l.audioSampleRate));
    if (applyVideoBitrate(l.videoBitrate, true) != 0)
        logRefused("VCBITRATE", std::to_string(l.videoBitrate));
    if (applyFrameRate(l.videoFrameRate, true) != 0)
        logRefused("VCRATE", std::to_string(l.videoFrameRate));
    if (applyInput(narrow(l.audioInput), false) != 0)
        logRefused("AINPUT", narrow(l.audioInput));
    if (applyInput(narrow(l.videoInput), true) != 0)
        logRefused("VINPUT", narrow(l.videoInput));
    // An empty file name means the list holds none, so the current one stays and nothing is
    // logged. The URL below is treated alike.
    if (!l.vodFile.empty() && applyVODFile(narrow(l.vodFile)) != 0)
        logRefused("AFILE", narrow(l.vodFile));
    if (applyWidth(l.videoWidth) != 0)
        logRefused("VWIDTH", std::to_string(l.videoWidth));
    if (!l.url.empty()) {
        StreamingServiceDefine::_tagStreamingURL url;
        url.streamingURL = l.url;
        if (!cfg->setURL(url))
            logRefused("URL", "(masked)");
    }
    if (applyVVideoRate(l.vvRate) != 0)
        logRefused("VVRATE", std::to_string(l.vvRate));
    // Zero is a valid threshold; only a negative one is refused. No apply* method covers this
    // setting, so its range is checked here.
    if (l.bufferThreshold >= 0)
        cfg->setBufferThreshold(l.bufferThreshold);
    else
        logRefused("BUFFERTHRESHOLD", std::to_string(l.bufferThreshold));
    // Capture must come first, because startLive and startVOD refuse while the monitor reports it
    // off. The pause gives it one second to come up and holds the calling thread meanwhile; if
    // capture is still off afterwards, the two starts are refused and not tried again.
    if (l.captureOn) {
        startCapture(head);
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (l.liveOn)
        startLive(head);
    if (l.vodOn)
        startVOD(head);
    return 1;
}
