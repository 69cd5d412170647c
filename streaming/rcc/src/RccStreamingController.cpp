#include <streaming_rcc/UstreamAccessor.h>
#include <streaming_rcc/RccSetting.h>
#include <streaming_rcc/RccStreamingController.h>

#include <streaming_common/RccLog.h>
#include <streaming_common/StringTool.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

using namespace LAStreamingDefine;

namespace {
using S = IRemoteControlService;
const char kEllipsis[] = "\xE2\x80\xA6";

_tagCmdItem voidRow(const char* l, const char* s, const char* p, void (S::*op)(_tagRCCVoid), int ok,
                    const char* okText, int ng = -1, const char* ngText = "") {
    _tagCmdItem r;
    r.cmdName = l;
    r.shortName = s;
    r.paramPattern = p;
    r.paramType = 0;
    r.voidOp = op;
    r.okCode = ok;
    r.okText = okText;
    r.ngCode = ng;
    r.ngText = ngText;
    return r;
}
_tagCmdItem wRow(const char* l, const char* s, std::string p, void (S::*op)(_tagRCCWstring), int ok, int ng,
                 const char* ngText) {
    _tagCmdItem r = voidRow(l, s, "", nullptr, ok, "", ng, ngText);
    r.paramPattern = std::move(p);
    r.paramType = 3;
    r.wstringOp = op;
    return r;
}
_tagCmdItem iRow(const char* l, const char* s, void (S::*op)(_tagRCCInt32_t), int ok, int ng,
                 const char* ngText) {
    _tagCmdItem r = voidRow(l, s, "nnnn", nullptr, ok, "", ng, ngText);
    r.paramType = 2;
    r.int32Op = op;
    return r;
}
_tagCmdItem dRow(const char* l, const char* s, void (S::*op)(_tagRCCDouble), int ok, int ng,
                 const char* ngText) {
    _tagCmdItem r = voidRow(l, s, "nnnn", nullptr, ok, "", ng, ngText);
    r.paramType = 4;
    r.doubleOp = op;
    return r;
}

const std::vector<_tagCmdItem>& table() {
    static const std::vector<_tagCmdItem> rows = {
        voidRow("PUBLISHER", "PU", "", &S::getLiveStatus, 200, "PUBLISHER RUNNING", 201,
                "PUBLISHER STOPPING"),
        voidRow("PUBLISHER", "PU", "START", &S::startLive, 200, "PUBLISHER RUNNING"),
        voidRow("PUBLISHER", "PU", "STOP", &S::stopLive, 201, "PUBLISHER RUNNING"),
        voidRow("ARCHIVE", "AR", "", &S::getVODStatus, 202, "ARCHIVE RUNNING", 203, "ARCHIVE STOPPING"),
        voidRow("ARCHIVE", "AR", "START", &S::startVOD, 202, "ARCHIVE RUNNING"),
        voidRow("ARCHIVE", "AR", "STOP", &S::stopVOD, 204, "ARCHIVE RUNNING"),
        voidRow("CAPTURE", "CA", "", &S::getCaptureStatus, 204, "CAPTURE RUNNING", 205, "CAPTURE STOPPING"),
        voidRow("CAPTURE", "CA", "START", &S::startCapture, 204, "CAPTURE RUNNING"),
        voidRow("CAPTURE", "CA", "STOP", &S::stopCapture, 205, "CAPTURE STOPPED"),
        voidRow("PROTOCOL", "PR", "", &S::getProtocol, 210, ""),
        wRow("PROTOCOL", "PR", "RTMP", &S::setProtocol, 210, 310, "UNKNOWN PROTOCOL"),
        voidRow("URL", "URL", "", &S::getURL, 211, ""),
        wRow("URL", "URL", std::string("rtmp://") + kEllipsis, &S::setURL, 211, 311, "Bad URL format"),
        voidRow("AFILE", "AF", "", &S::getVODFile, 212, ""),
        wRow("AFILE", "AF", std::string("/dir/") + kEllipsis + "/VOD.flv", &S::setVODFile, 212, 312,
             "Bad filename"),
        voidRow("AINPUT", "AI", "", &S::getAudioInput, 220, ""),
        wRow("AINPUT", "AI", "ZQM", &S::setAudioInput, 220, 320, "Invalid Audio input"),
        voidRow("ACODEC", "AC", "", &S::getAudioCodec, 221, ""),
        wRow("ACODEC", "AC", "AAC", &S::setAudioCodec, 221, 321, "UNKNOWN AUDIO CODEC"),
        voidRow("ABITRATE", "AB", "", &S::getMaxAudioBitrate, 222, ""),
        iRow("ABITRATE", "AB", &S::setMaxAudioBitrate, 222, 322, "Invalid Audio bitrate"),
        voidRow("ACBITRATE", "ACB", "", &S::getCurrentAudioBitrate, 223, ""),
        iRow("ACBITRATE", "ACB", &S::setCurrentAudioBitrate, 223, 323, "Invalid Audio current bitrate"),
        voidRow("ARATE", "ARATE", "", &S::getAudioSampleRate, 224, ""),
        iRow("ARATE", "ARATE", &S::setAudioSampleRate, 224, 324, "Invalid audio sampling rate"),
        voidRow("VINPUT", "VI", "", &S::getVideoInput, 230, ""),
        wRow("VINPUT", "VI", "ZQM", &S::setVideoInput, 230, 330, "Invalid Video input"),
        voidRow("VCODEC", "VC", "", &S::getVideoCodec, 231, ""),
        wRow("VCODEC", "VC", "H264", &S::setVideoCodec, 231, 331, "UNKNOWN VIDEO CODEC"),
        voidRow("VBITRATE", "VB", "", &S::getMaxVideoBitrate, 232, ""),
        iRow("VBITRATE", "VB", &S::setMaxVideoBitrate, 232, 332, "Invalid Video bitrate"),
        voidRow("VCBITRATE", "VCB", "", &S::getCurrentVideoBitrate, 233, ""),
        iRow("VCBITRATE", "VCB", &S::setCurrentVideoBitrate, 233, 333, "Invalid Video current bitrate"),
        voidRow("VRATE", "VR", "", &S::getMaxVideoFrameRate, 234, ""),
        dRow("VRATE", "VR", &S::setMaxVideoFrameRate, 234, 334,
             "Invalid Video frame rate (Frame Rate should be the one in the range: 5, 10, 15, 20, 25, 29.97, "
             "30)"),
        voidRow("VCRATE", "VCR", "", &S::getCurrentVideoFrameRate, 235, ""),
        dRow(
            "VCRATE", "VCR", &S::setCurrentVideoFrameRate, 235, 335,
            "Invalid Video current frame rate (Frame Rate should be the one in the range: 5, 10, 15, 20, 25, "
            "29.97, 30)"),
        voidRow("VVRATE", "VVR", "", &S::getVVideoRate, 238, ""),
        iRow("VVRATE", "VVR", &S::setVVideoRate, 238, 338, "Unknown vv mode:"),
        voidRow("VESPEED", "VES", "", &S::getCurrentVESpeed, 239, ""),
        voidRow("VEBUFFER", "VEB", "", &S::getCurrentVEBufferSize, 240, ""),
        voidRow("LIST", "LS", "", &S::getCommandValueList, 292, ""),
        voidRow("CONNECTIONS", "CN", "", &S::getConnectionsList, 290, ""),
        voidRow("VWIDTH", "VW", "", &S::getCurrentVideoWidth, 236, ""),
        iRow("VWIDTH", "VW", &S::setCurrentVideoWidth, 236, 336, "Invalid Video width"),
        wRow("SAVE", "SA", std::string("/dir/") + kEllipsis + "/file.ext", &S::getRccSettingList, 293, 393,
             "Can't open file:"),
        wRow("LOAD", "LO", std::string("/dir/") + kEllipsis + "/file.ext", &S::setRccSettingList, 294, 394,
             "Can't open file:"),
    };
    return rows;
}

struct StatusRow {
    int32_t status;
    int32_t code;
    const char* text;
};
const StatusRow kStatusTable[] = {
    {0x20000001, 200, "PUBLISHER RUNNING"},
    {0x20000002, 201, "PUBLISHER STOPPING"},
    {0x20000003, 202, "ARCHIVE RUNNING"},
    {0x20001023, 203, "ARCHIVE STOPPING"},
    {0x20000005, 204, "CAPTURE RUNNING"},
    {0x20000006, 205, "CAPTURE STOPPING"},
    {static_cast<int32_t>(0x80000022), 305, "CAPTURE STOPPING"},
    {static_cast<int32_t>(0x80000007), 300, "PUBLISHER RUNNING"},
    {static_cast<int32_t>(0x80000008), 300, "PUBLISHER RUNNING"},
    {static_cast<int32_t>(0x80000009), 330, "File Not Exist!"},
    {static_cast<int32_t>(0x80000010), 501, "Audio F4V file and Video  F4V file not the same!"},
    {static_cast<int32_t>(0x80000011), 320, "File type is not PCM!"},
    {static_cast<int32_t>(0x80000012), 320, "File type is not WAV!"},
    {static_cast<int32_t>(0x80000013), 320, "File type is not AAC!"},
    {static_cast<int32_t>(0x80000014), 320, "File type is not F4V!"},
    {static_cast<int32_t>(0x80000016), 330, "File type is not BMP!"},
    {static_cast<int32_t>(0x80000017), 330, "File type is not RGB!"},
    {static_cast<int32_t>(0x80000018), 330, "File type is not YUV!"},
    {static_cast<int32_t>(0x80000019), 330, "File type is not F4V!"},
    {static_cast<int32_t>(0x80000020), 330, "Avio is not supported!"},
    {static_cast<int32_t>(0x80000021), 340, "File type is not supported!"},
    {static_cast<int32_t>(0x80010001), 300, "Unknown Network Error."},
    {static_cast<int32_t>(0x80010002), 300, "Can't authenticate RTMP server."},
    {static_cast<int32_t>(0x80010003), 300, "RTMP server not responding."},
    {static_cast<int32_t>(0x80010004), 300, "Can't reach RTMP server."},
    {static_cast<int32_t>(0x80010005), 300, "LAN interface not configured."},
    {static_cast<int32_t>(0x80010008), 300, "Invalid hostname of RTMP server."},
    {static_cast<int32_t>(0x80010009), 300, "Can't resolve hostname of RTMP server."},
    {static_cast<int32_t>(0x80010010), 300, "IPv4 address are not configured."},
    {static_cast<int32_t>(0x80010011), 300, "IPv6 address are not configured."},
    {static_cast<int32_t>(0x80010012), 300, "Default router not set up."},
    {static_cast<int32_t>(0x80010014), 300, "URL is Empty."},
    {static_cast<int32_t>(0x80002021), -1, "SSD CAPACITY NOT ENOUGH"},
    {static_cast<int32_t>(0x80002049), -1, " SSD DISKFULL"},
    {static_cast<int32_t>(0x80002019), -1, " USB DRIVE DISAPPEAR"},
    {static_cast<int32_t>(0x80002039), -1, " USB DRIVE UNMOUNTED"},
    {static_cast<int32_t>(0x80002042), -1, "INVALID FILE"},
    {static_cast<int32_t>(0x80002043), 302, "File Name is  Empty."},
    {0x40000028, -1, "USB DRIVE UNMOUNTED"},
    {0x40002009, -1, "REC REMAIN TIME WARNING"},
    {0x40000029, -1, " REC OVER SIX HOURS"},
    {0x40000025, -1, "REC REMAIN TIME ZERO"},
    {0x40000026, -1, "REC COMPLETE"},
};

std::wstring widen(const std::string& s) {
    std::wstring w;
    for (char c : s)
        w.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return w;
}
std::string narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w)
        s.push_back(static_cast<char>(c));
    return s;
}
bool isLineWord(const std::string& w) {
    return w == "PUBLISHER" || w == "ARCHIVE" || w == "CAPTURE";
}
std::string upperAZ(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::mutex gFactoryLock;
// Never destroyed: the command thread still looks its receiver up while the process exits.
std::map<long, IExtController*>& gExtControllerMap = *new std::map<long, IExtController*>();
} // namespace

// ---------------------------------------------------------------------------------------------------

int CommandTable::getCmdTableSize() {
    return static_cast<int>(table().size());
}

_tagCmdItem CommandTable::getCmdItem(int index) {
    return table().at(static_cast<size_t>(index));
}

void CommandTable::getRCCReturnCodeAndMsg(int status, int& code, std::string& text) {
    for (const StatusRow& r : kStatusTable) {
        if (r.status == status) {
            code = r.code;
            text = r.text;
            return;
        }
    }
    code = -1;
    text = "Unknown Error";
}

// ---------------------------------------------------------------------------------------------------

std::string CmdDispatcher::makeKeyOfMap(std::string word, std::string param) {
    if (param.empty())
        return word;
    static const char* const lines[] = {"PUBLISHER", "ARCHIVE", "CAPTURE", "PU", "AR", "CA"};
    for (const char* l : lines)
        if (word == l)
            return word + "_" + upperAZ(param);
    return word + "_SET";
}

void CmdDispatcher::addCmd(_tagCmdItem& row) {
    mMap.emplace(makeKeyOfMap(row.cmdName, row.paramPattern), row);
    mMap.emplace(makeKeyOfMap(row.shortName, row.paramPattern), row);
}

const _tagCmdItem* CmdDispatcher::findCmdItem(std::string word, std::string param) {
    const auto it = mMap.find(makeKeyOfMap(word, param));
    return it == mMap.end() ? nullptr : &it->second;
}

int CmdDispatcher::dispatch(ICommand* command) {
    const unsigned long id = static_cast<unsigned long>(command->getID());
    const std::string word = command->getCmdName();
    const auto params = command->getParamList();
    int result;
    if (params.empty()) {
        if (word == "SAVE") {
            command->setReturnString("393 no parameter.");
            return 0;
        }
        if (word == "LOAD") {
            command->setReturnString("394 no parameter.");
            return 0;
        }
        result = execute(id, word);
    } else {
        result = execute(id, word, params[0]);
    }
    if (result != 0)
        command->setReturnString(RccError::lookupErrMsg(0));
    return result;
}

int CmdDispatcher::execute(unsigned long commandID, std::string word) {
    const _tagCmdItem* row = findCmdItem(word, "");
    if (!row)
        return -1;
    mpCurrent = row;
    if (!row->voidOp || !mpService)
        return -1;
    (mpService->*row->voidOp)(head<_tagRCCVoid>(commandID));
    return 0;
}

int CmdDispatcher::execute(unsigned long commandID, std::string word, std::string param) {
    const _tagCmdItem* row = findCmdItem(word, param);
    if (!row)
        return -1;
    mpCurrent = row;
    if (!mpService)
        return -1;
    switch (row->paramType) {
    case 0:
        if (!row->voidOp)
            return -1;
        (mpService->*row->voidOp)(head<_tagRCCVoid>(commandID));
        return 0;
    case 1: {
        bool value = false;
        if (!row->boolOp || StringTool::string2bool(param, value) != 0)
            return -1;
        auto r = head<_tagRCCBool>(commandID);
        r.value = value;
        (mpService->*row->boolOp)(r);
        return 0;
    }
    case 2: {
        int value = 0;
        if (!row->int32Op || StringTool::string2int32(param, value) != 0)
            return -1;
        auto r = head<_tagRCCInt32_t>(commandID);
        r.value = value;
        (mpService->*row->int32Op)(r);
        return 0;
    }
    case 4: {
        if (!row->doubleOp)
            return -1;
        auto r = head<_tagRCCDouble>(commandID);
        r.value = std::strtod(param.c_str(), nullptr);
        (mpService->*row->doubleOp)(r);
        return 0;
    }
    case 3: {
        if (!row->wstringOp)
            return -1;
        auto r = head<_tagRCCWstring>(commandID);
        r.value = widen(param);
        (mpService->*row->wstringOp)(r);
        return 0;
    }
    default:
        return -1;
    }
}

std::string CmdDispatcher::makeReturnMsg(ICommand*, std::string text) {
    if (!mpCurrent)
        return std::string();
    return std::to_string(mpCurrent->okCode) + " " + text;
}

std::string CmdDispatcher::makeReturnMsg(ICommand*, bool flag) {
    if (!mpCurrent)
        return std::string();
    return flag ? std::to_string(mpCurrent->okCode) + " " + mpCurrent->okText
                : std::to_string(mpCurrent->ngCode) + " " + mpCurrent->ngText;
}

std::string CmdDispatcher::makeReturnMsg(ICommand* command, int status) {
    if (!mpCurrent)
        return std::string();
    if (!isLineWord(command->getCmdName()))
        return checkReturnMsg(command, status);
    if (status == 0)
        return std::to_string(mpCurrent->okCode) + " " + mpCurrent->okText;
    if (status == -1)
        return std::to_string(mpCurrent->ngCode) + " " + mpCurrent->ngText;
    int code = 0;
    std::string text;
    CommandTable::getRCCReturnCodeAndMsg(status, code, text);
    return std::to_string(code) + " " + text;
}

std::string CmdDispatcher::checkReturnMsg(ICommand* command, int status) {
    if (!mpCurrent)
        return std::string();
    const auto params = command->getParamList();
    if (status == 0)
        return std::to_string(mpCurrent->okCode) + " " + (params.empty() ? "" : " " + params[0]);
    if (status == -1)
        return std::to_string(mpCurrent->ngCode) + " " + mpCurrent->ngText +
               (params.empty() ? "" : " " + params[0]);
    int code = 0;
    std::string text;
    CommandTable::getRCCReturnCodeAndMsg(status, code, text);
    getFileNotExsitErrorCode(command, status, code);
    return std::to_string(code) + " " + text;
}

void CmdDispatcher::getFileNotExsitErrorCode(ICommand* command, int status, int& code) {
    if (status != static_cast<int>(0x80000009))
        return;
    const std::string w = command->getCmdName();
    if (w == "VI" || w == "VINPUT")
        code = 330;
    else if (w == "AI" || w == "AINPUT")
        code = 320;
}

// ---------------------------------------------------------------------------------------------------

RccStreamingController::~RccStreamingController() {
    delete mpDispatcher;
    delete mpResult;
}

int RccStreamingController::execute(ICommand* command) {
    mpCommand = command;
    if (!mpDispatcher)
        return 0;
    const int result = mpDispatcher->dispatch(command);
    if (result == 0)
        LockCommand();
    return result;
}

bool RccStreamingController::current(unsigned long commandID) const {
    return mpCommand && static_cast<unsigned long>(mpCommand->getID()) == commandID && mpDispatcher;
}

void RccStreamingController::onReturn(unsigned long commandID, bool value) {
    if (!current(commandID))
        return;
    mpCommand->setReturnString(mpDispatcher->makeReturnMsg(mpCommand, value));
    UnLockCommand();
}

void RccStreamingController::onReturn(unsigned long commandID, std::string text) {
    if (!current(commandID))
        return;
    mpCommand->setReturnString(mpDispatcher->makeReturnMsg(mpCommand, text));
    UnLockCommand();
}

void RccStreamingController::onReturn(unsigned long commandID, int status) {
    if (!current(commandID))
        return;
    mpCommand->setReturnString(mpDispatcher->makeReturnMsg(mpCommand, status));
    UnLockCommand();
}

void RccStreamingController::onReturn(unsigned long commandID, double value) {
    onReturn(commandID, static_cast<int>(std::trunc(value)));
}

int RccStreamingController::initCmdDelegate() {
    for (int i = 0; i < CommandTable::getCmdTableSize(); ++i) {
        _tagCmdItem row = CommandTable::getCmdItem(i);
        mpDispatcher->addCmd(row);
    }
    return CommandTable::getCmdTableSize();
}

void RccStreamingController::setRemoteControlCenterFactory(void* service) {
    if (!service)
        return;
    mpService = static_cast<IRemoteControlService*>(service);
    if (!mpResult)
        mpResult = new StreamingCmdResult(this);
    mpService->registerCallback(mpResult);
}

void RccStreamingController::releaseService(void* service) {
    std::lock_guard<std::recursive_mutex> lock(CommandController::executionLock());
    if (!service || mpService != static_cast<IRemoteControlService*>(service))
        return;
    mpService = nullptr;
    if (mpDispatcher)
        mpDispatcher->releaseService();
}

void RccStreamingController::setClientID(int id) {
    mClientID = id;
    if (mpService)
        mpService->registerNotify(mpResult);
    if (!mpDispatcher) {
        mpDispatcher = new CmdDispatcher(mpService, id);
        initCmdDelegate();
    }
}

// ---------------------------------------------------------------------------------------------------

int ExtControllerFactory::createInstance(int identifier, IExtController** out) {
    if (!out)
        return -1;
    std::lock_guard<std::mutex> lock(gFactoryLock);
    const auto it = gExtControllerMap.find(identifier);
    if (it != gExtControllerMap.end()) {
        *out = it->second;
        return 0;
    }
    if (identifier != 1) {
        *out = nullptr;
        return -1;
    }
    *out = new RccStreamingController();
    gExtControllerMap[identifier] = *out;
    return 0;
}

void ExtControllerFactory::releaseService(void* service) {
    // The command thread takes the execution lock before the factory's (to find its receiver).
    std::lock_guard<std::recursive_mutex> running(CommandController::executionLock());
    std::lock_guard<std::mutex> lock(gFactoryLock);
    const auto it = gExtControllerMap.find(1);
    if (it == gExtControllerMap.end())
        return;
    if (auto* controller = dynamic_cast<RccStreamingController*>(it->second))
        controller->releaseService(service);
}

void ExtControllerFactory::cleanAllInstance() {
    std::lock_guard<std::mutex> lock(gFactoryLock);
    for (auto& entry : gExtControllerMap)
        delete entry.second;
    gExtControllerMap.clear();
}

// ---------------------------------------------------------------------------------------------------

void StreamingCmdResult::text(const W& r) {
    mpController->onReturn(static_cast<unsigned long>(r.commandID), narrow(r.value));
}

void StreamingCmdResult::number(const I& r) {
    mpController->onReturn(static_cast<unsigned long>(r.commandID), StringTool::int2string(r.value));
}

void StreamingCmdResult::rate(const D& r) {
    mpController->onReturn(static_cast<unsigned long>(r.commandID),
                           StringTool::float2string(static_cast<float>(r.value)));
}

void StreamingCmdResult::getConnectionsListCallBack(_tagRCCConnectionsList r) {
    mpController->onReturn(static_cast<unsigned long>(r.commandID), narrow(r.value));
}

std::string StreamingCmdResult::listText(const _tagRCCCommandValueList& l) {
    auto onOff = [](bool on) { return std::string(on ? "START" : "STOP"); };
    auto rate = [](double v) { return StringTool::float2string(static_cast<float>(v)); };
    UstreamAccessor* web = UstreamAccessor::getInstance();
    RccSettingImExporter* settings = RccSettingImExporter::getInstance();
    std::string t = "CAPTURE\t" + onOff(l.captureOn);
    auto line = [&](const char* key, const std::string& value) {
        t += std::string("\r\n292 ") + key + "\t" + value;
    };
    line("PUBLISHER", onOff(l.liveOn));
    line("ARCHIVE", onOff(l.vodOn));
    line("URL", "\t" + narrow(l.url));
    line("AFILE", narrow(l.vodFile));
    line("AINPUT", narrow(l.audioInput));
    line("ACODEC", narrow(l.audioCodec));
    line("ABITRATE", std::to_string(l.maxAudioBitrate));
    line("ACBITRATE", std::to_string(l.audioBitrate));
    line("ARATE", std::to_string(l.audioSampleRate));
    line("UPASS", "");
    line("UPROG", web ? web->getProg() : std::string());
    line("UUSER", web ? web->getUser() : std::string());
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
    line("PROTOCOL", narrow(l.protocol));
    line("LISTEN", settings ? settings->getSetting()->getAttribute("PORT") : std::string());
    return t + "\r";
}

void StreamingCmdResult::getCommandValueListCallBack(_tagRCCCommandValueList& list) {
    mpController->onReturn(static_cast<unsigned long>(list.commandID), listText(list));
}
