/*
 * Answers the commands that the control centre handles itself, such as LISTEN, USER, HELP and
 * EXIT. execute() looks up the table row that fits the name and the presence of a parameter, keeps
 * it in mItem, and calls the row's handler, which builds a reply from the row's codes and texts.
 * The lookup must come first, as handlers read mItem. Except for EXIT, which replies itself,
 * execute() then sends the reply. Some handlers change state held elsewhere: the PORT setting, the
 * session's user name, UstreamAccessor or StreamingConfig.
 */
#include <streaming_rcc/UstreamAccessor.h>
#include <streaming_rcc/InternalCommand.h>
#include <streaming_rcc/RccSetting.h>

#include <streaming_common/RccLog.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StringTool.h>

#include <cstdio>
#include <vector>

namespace {
using IC = InternalCommand;
// Fields in order: name, alias, parameter hint, handler, success code and text, error code and
// text. The hint is never shown; only whether it is empty counts, so a command taking an optional
// parameter needs two rows. UGETURL has one row, so "UGETURL x" finds none and is refused.
const std::vector<_tagInternalCmdItem> gInternalCommandTable = {
    {"LISTEN", "LI", "", &IC::executeLISTENCmd, 295, "", 395, ""},
    {"LISTEN", "LI", "nnnn", &IC::executeLISTENCmd, 295, "", 395,
     "Invalid port %d. A port number is  a ranging from 1 to 65535"},
    {"USER", "USR", "", &IC::executeUSERCmd, 291, "", 391, ""},
    {"USER", "USR", "username", &IC::executeUSERCmd, 291, "", 391, "Already in use:%s"},
    {"RESTART", "RS", "", &IC::executeRESTARTCmd, 297, "", 381,
     "Invalid command, because there is no daemon process."},
    {"HELP", "H", "", &IC::executeHELPCmd, 298, "", 398, ""},
    {"EXIT", "EX", "", &IC::executeEXITCmd, 299, "BYE", 399, ""},
    {"UUSER", "UU", "", &IC::executeUUSERCmd, 250, "", 350, ""},
    {"UUSER", "UU", "xxx", &IC::executeUUSERCmd, 250, "", 350, ""},
    {"UPASS", "UP", "", &IC::executeUPASSCmd, 251, "", 351, ""},
    {"UPASS", "UP", "xxx", &IC::executeUPASSCmd, 251, "", 351, ""},
    {"UGETPROG", "UG", "", &IC::executeUGETPROGCmd, 252, "", 352, ""},
    {"UGETPROG", "UG", "xxx", &IC::executeUGETPROGCmd, 252, "", 352, ""},
    {"UPROG", "US", "", &IC::executeUPROGCmd, 253, "", 353, ""},
    {"UPROG", "US", "xxx", &IC::executeUPROGCmd, 253, "", 353, ""},
    {"UGETURL", "GU", "", &IC::executeUGETURLCmd, 254, "%s", 354, ""},
    {"BUFFERTHRESHOLD", "BT", "", &IC::executeBufferThresholdCmd, 263, "", 363, ""},
    {"BUFFERTHRESHOLD", "BT", "xxx", &IC::executeBufferThresholdCmd, 263, "", 363,
     "set buffer threshold error!"},
};

const char* const kHelpEntries[] = {
    "Commands: ",
    "PUBLISHER\t[START| STOP]",
    "ARCHIVE\t[START| STOP]",
    "CAPTURE\t[START| STOP]",
    "PROTOCOL\t[RTMP]",
    "URL\t\t[rtmp://...]",
    "AFILE\t[/dir/.../VOD.f4v]",
    "AINPUT\t[ZQM| PXD304| /.../file.ext(ext:<pcm|wav|aac|f4v|flv>)| VINPUT]",
    "ACODEC\t[AAC]",
    "ABITRATE\t[nnnn]",
    "ARATE\t[nnnn]",
    "VINPUT\t[ZQM| PXD304| /.../file.ext(ext:<bmp|rgb|yuv|f4v|flv>)]",
    "VCODEC\t[H264]",
    "VBITRATE\t[nnnn]",
    "VCBITRATE\t[nnnn]",
    "VRATE\t[nnnn]",
    "VCRATE\t[nnnn]",
    "VWIDTH\t[nnnn]",
    "VVRATE\t[0,4:NONE;1,5:Bitrate;2,6:FrameRate;3,7:Both] (0~3 for speed;4~7 for buffer)",
    "VESPEED",
    "VEBUFFER",
    "BUFFERTHRESHOLD[nnnn]",
    "CONNECTIONS",
    "USER\t[uuuu]",
    "LIST",
    "LISTEN\t[nnnn]",
    "UUSER\t[ustream username]",
    "UPASS\t[ustream password]",
    "UGETPROG\t",
    "UPROG\t[ustream programname]",
    "UGETURL\t",
    "RESTART",
    "LOAD\t/.../file.sav",
    "SAVE\t/.../file.sav",
    "EXIT",
};

std::string code(int c) {
    return std::to_string(c) + " ";
}

// The row's text with one %d or %s filled in.
std::string fill(const std::string& pattern, const std::string& value) {
    std::string out = pattern;
    // Only the first mark found is replaced, and the value is not scanned again, so a client's
    // text containing "%s" stays as typed. "Already in use:%s" with "bob" gives "Already in
    // use:bob".
    for (const char* mark : {"%d", "%s"}) {
        const size_t at = out.find(mark);
        if (at != std::string::npos) {
            out.replace(at, 2, value);
            break;
        }
    }
    return out;
}

std::string setting(const char* name) {
    RccSettingImExporter* s = RccSettingImExporter::getInstance();
    return s ? s->getSetting()->getAttribute(name) : std::string();
}
} // namespace

int InternalCommandTable::getCmdTableSize() {
    return static_cast<int>(gInternalCommandTable.size());
}

// at() throws on an index outside the table, so callers keep to 0 up to getCmdTableSize() - 1.
const _tagInternalCmdItem& InternalCommandTable::getCmdItem(int i) {
    return gInternalCommandTable.at(static_cast<size_t>(i));
}

const std::string& InternalCommandTable::getHelpString() {
    // Built once, on the first call, and kept for the life of the process, so the returned
    // reference stays valid. Each entry gets its own 298 prefix, which is why executeHELPCmd adds
    // no code. No line break follows the last entry, because sending appends one.
    static const std::string help = [] {
        std::string text;
        for (const char* entry : kHelpEntries) {
            if (!text.empty())
                text += "\r\n";
            text += std::string("        298 ") + entry;
        }
        return text;
    }();
    return help;
}

void InternalCommand::execute() {
    // Checked before the table, since these names have no row there and would otherwise get the
    // general error instead of one that names the command.
    if (CommandParser::isNotImplCmdName(getCmdName())) {
        executeNotImplCmd();
    } else {
        dispatchCmd();
        if (mItem.handler == &InternalCommand::executeEXITCmd)
            return; // EXIT delivered its reply itself
    }
    sendReturn();
}

void InternalCommand::dispatchCmd() {
    _tagInternalCmdItem row;
    if (findCmd(row))
        (this->*row.handler)();
    else
        setReturnString(RccError::lookupErrMsg(0));
}

// Fills both the caller's row and mItem, from which the handlers take their codes.
bool InternalCommand::findCmd(_tagInternalCmdItem& row) {
    const std::string name = getCmdName();
    const bool hasParam = !getParamList().empty();
    for (const auto& item : gInternalCommandTable) {
        // The != pairs an empty hint with no parameter and a filled hint with a given one. For
        // "LISTEN 9000" hasParam is true: the first LISTEN row gives true != true and is passed
        // over, the second gives false != true and matches.
        if ((item.name == name || item.alias == name) && item.param.empty() != hasParam) {
            row = item;
            mItem = item;
            return true;
        }
    }
    return false;
}

void InternalCommand::executeNotImplCmd() {
    setReturnString(fill(RccError::lookupErrMsg(14), getCmdName()));
}

// Without a parameter it reports the PORT setting. With one it changes only that setting: the
// running Listener keeps its socket, because it reads PORT just in initialize().
void InternalCommand::executeLISTENCmd() {
    if (getParamList().empty()) {
        setReturnString(code(mItem.okCode) + setting("PORT"));
        return;
    }
    const std::string p = param();
    int n = 0;
    StringTool::string2int32(p, n);
    // Port 0 is refused as well as numbers above 65535. "LISTEN 70000" answers "395 Invalid port
    // 70000." and the rest of the row's text.
    if (n < 1 || n > 65535) {
        setReturnString(code(mItem.errCode) + fill(mItem.errText, std::to_string(n)));
    } else if (Listener::isEnableToListen(n)) {
        setReturnString(code(mItem.okCode) + p + " " + RccError::lookupErrMsg(5));
        if (RccSettingImExporter* s = RccSettingImExporter::getInstance())
            s->getSetting()->setAttribute("PORT", p);
    } else {
        setReturnString(code(mItem.errCode) + RccError::lookupErrMsg(4));
    }
}

void InternalCommand::executeUSERCmd() {
    RemoteControlCenter* centre = RemoteControlCenter::getInstance();
    std::string reply;
    const bool found = centre && centre->withClient(getSocketFD(), getSessionSerial(), [&](ClientReactor* c) {
        if (getParamList().empty()) {
            // Without a parameter the reply is the session's name and address, in the form
            // name@ip.
            reply = code(mItem.okCode) + c->getUserNameAndIP();
        } else if (centre->isUserNameInUse(param())) {
            reply = code(mItem.errCode) + fill(mItem.errText, param());
        } else {
            // setUserName also gives the session's default name back to UserController, where
            // another session can then get it.
            c->setUserName(param());
            reply = code(mItem.okCode) + param();
        }
    });
    if (!found) {
        printf("findClientReactor error.\n");
        fflush(stdout);
        reply = "findClientReactor error.\n";
    }
    setReturnString(reply);
}

// Restarts nothing: it saves the settings, then prints and returns the 381 text.
void InternalCommand::executeRESTARTCmd() {
    CommandParser::EmulateCmd("SAVE", rccLastDataPath());
    const std::string text = code(mItem.errCode) + mItem.errText;
    printf("%s\n", text.c_str());
    fflush(stdout);
    setReturnString(text);
}

void InternalCommand::executeHELPCmd() {
    setReturnString(InternalCommandTable::getHelpString());
}

// The order matters. The reply goes out first, since socketSend refuses to write once closeReactor
// has marked the session closed. The session object is not deleted here: the shutdown wakes its
// blocked receive, and its own thread then removes it.
void InternalCommand::executeEXITCmd() {
    RemoteControlCenter* centre = RemoteControlCenter::getInstance();
    if (!centre)
        return;
    setReturnString(code(mItem.okCode) + mItem.okText);
    sendReturn();
    centre->withClient(getSocketFD(), getSessionSerial(), [](ClientReactor* c) {
        c->stop();
        c->closeReactor();
    });
}

void InternalCommand::executeUUSERCmd() {
    UstreamAccessor* web = UstreamAccessor::getInstance();
    if (!web)
        return;
    if (getParamList().empty()) {
        setReturnString(code(mItem.okCode) + web->getUser());
    } else {
        web->setUser(param());
        setReturnString(code(mItem.okCode) + param());
    }
}

// Both forms answer with the bare code 251, so the password is neither echoed to the client nor
// written to the log with the reply. Without a parameter the stored password is left alone.
void InternalCommand::executeUPASSCmd() {
    UstreamAccessor* web = UstreamAccessor::getInstance();
    if (web && !getParamList().empty())
        web->setPwd(param());
    setReturnString(code(mItem.okCode));
}

// Reads or sets the programme name held by UstreamAccessor; the set form echoes the name back, as
// UUSER does.
void InternalCommand::executeUPROGCmd() {
    UstreamAccessor* web = UstreamAccessor::getInstance();
    if (!web)
        return;
    if (getParamList().empty()) {
        setReturnString(code(mItem.okCode) + web->getProg());
    } else {
        web->setProg(param());
        setReturnString(code(mItem.okCode) + param());
    }
}

void InternalCommand::executeUGETPROGCmd() {
    // The form with a parameter lists nothing: it is refused rather than left without any answer.
    if (!getParamList().empty()) {
        setReturnString(RccError::lookupErrMsg(0));
        return;
    }
    UstreamAccessor* web = UstreamAccessor::getInstance();
    std::string text;
    if (!web || !web->getProgList(text)) {
        // On failure, whatever getProgList left in text follows the 352 code.
        setReturnString(code(mItem.errCode) + text);
        return;
    }
    std::string reply;
    // One line per map key, each with its own code: keys A and B give "252 A\n252 B\n". The last
    // newline is then trimmed, as sending adds a line end.
    for (const auto& entry : web->getProgIdMap())
        reply += code(mItem.okCode) + entry.first + "\n";
    StringTool::trimWhiteSpace(reply);
    setReturnString(reply);
}

void InternalCommand::executeUGETURLCmd() {
    UstreamAccessor* web = UstreamAccessor::getInstance();
    std::string url;
    if (!web || !web->getProgRtmpUrl(url)) {
        setReturnString(code(mItem.errCode) + url);
        return;
    }
    // The fetched address is also applied as if a client had sent URL with it. This runs before
    // the reply is built, on the same thread, and sends no reply of its own.
    CommandParser::EmulateCmd("URL", url);
    setReturnString(code(mItem.okCode) + fill(mItem.okText, url));
}

void InternalCommand::executeBufferThresholdCmd() {
    StreamingConfig* config = StreamingConfig::getInstance();
    if (getParamList().empty()) {
        // Without a StreamingConfig the reported value is 0, whereas setting a value is then
        // refused.
        setReturnString(code(mItem.okCode) + std::to_string(config ? config->getBufferThreshold() : 0));
        return;
    }
    int n = 0;
    // A negative threshold makes no sense for a buffer fill level: it is refused like a non-number.
    if (StringTool::string2int32(param(), n) != 0 || n < 0 || !config) {
        setReturnString(code(mItem.errCode) + mItem.errText);
        return;
    }
    config->setBufferThreshold(n);
    setReturnString(code(mItem.okCode) + param());
}
