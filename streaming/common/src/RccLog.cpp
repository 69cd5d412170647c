/*
 * Turns control commands and their replies into log lines and masks stream URLs before they are
 * written. RccLog takes raw text from a peer, splits a reply into a code and aligned lines, and
 * logs them one by one. GUILog instead looks its text up in a table of commands, which
 * getCmdLogInfo first updates with the new value for configuration commands. That table is shared
 * by all callers and guarded by gGuiMutex. Both paths end in forLog and then logLine, and new
 * logging code should keep that order.
 */
#include <streaming_common/RccLog.h>
#include <streaming_common/StringTool.h>

#include <cmnfw/ILogManager.h>
#include <netanalyzer/UrlMask.h>
#include <payload/LAStreamingDefine.h>

#include <mutex>
#include <regex>

namespace {

// The codes have gaps, 3 for one, so rows are found by their code and not by their position.
struct ErrRow {
    unsigned code;
    const char* text;
};

// The text of code 14 holds a %s that lookupErrMsg returns unformatted.
const ErrRow gRccErrorTable[] = {
    {0, "381 invalid command"},
    {1, "380 Exceed the maximum sessions"},
    {2, "login fail"},
    {4, "Already in use"},
    {5, "Streaming Control Center must restart"},
    {6, "Connection failure"},
    {7, "Login error"},
    {8, "Login failure"},
    {9, "No channel"},
    {10, "Download error"},
    {11, "Username, password or program name not exist"},
    {12, "Parse XML failure"},
    {13, "Write XML failure"},
    {14, "382 TODO \"%s\" NOT IMPL"},
};

using namespace LAStreamingDefine;

std::vector<_tagCmdTableForGUI> makeGuiTable() {
    return {
        {3, "R", "PUBLISHER", "START", 100, "", 0},
        {3, "S", "PUBLISHER", "START", 200, "PUBLISHER RUNNING", LIVE_RUNNING},
        {3, "S", "PUBLISHER", "START", 300, "PUBLISHER STOPPING", NETWORK_LIVE_LOST},
        {4, "R", "PUBLISHER", "STOP", 100, "", 0},
        {4, "S", "PUBLISHER", "STOP", 201, "PUBLISHER STOPPING", STREAMING_START_REFUSED},
        {6, "R", "ARCHIVE", "START", 100, "", 0},
        {6, "S", "ARCHIVE", "START", 202, "ARCHIVE RUNNING", VOD_RECORD_RUNNING},
        {7, "R", "ARCHIVE", "STOP", 100, "", 0},
        {7, "S", "ARCHIVE", "STOP", 203, "ARCHIVE STOPPING", VOD_RECORD_STOPPED},
        {1, "R", "URL", "rtmp://", 100, "", 0},
        {1, "S", "URL", "rtmp://", 211, "", 0},
        {1, "S", "URL", "rtmp://", 311, "", -1},
        {1, "R", "ABITRATE", "nnnn", 100, "", 0},
        {1, "S", "ABITRATE", "nnnn", 222, "", 0},
        {1, "R", "ARATE", "nnnn", 100, "", 0},
        {1, "S", "ARATE", "nnnn", 224, "", 0},
        {1, "R", "VBITRATE", "nnnn", 100, "", 0},
        {1, "S", "VBITRATE", "nnnn", 232, "", 0},
        {1, "R", "VCBITRATE", "nnnn", 100, "", 0},
        {1, "S", "VCBITRATE", "nnnn", 233, "", 0},
        {1, "R", "VRATE", "nnnn", 100, "", 0},
        {1, "S", "VRATE", "nnnn", 234, "", 0},
        {1, "R", "VCRATE", "nnnn", 100, "", 0},
        {1, "S", "VCRATE", "nnnn", 235, "", 0},
        {1, "R", "VWIDTH", "nnnn", 100, "", 0},
        {1, "S", "VWIDTH", "nnnn", 236, "", 0},
    };
}

// The table is written only by setConfigCmd inside GUILog; the lock keeps a reader of rows() (tests,
// diagnostics) apart from it.
std::mutex gGuiMutex;
// Returns a reference to the shared table, built on first use, so the caller must hold gGuiMutex
// for as long as it uses it.
std::vector<_tagCmdTableForGUI>& guiTable() {
    static std::vector<_tagCmdTableForGUI> table = makeGuiTable();
    return table;
}

// The caller must already hold gGuiMutex. The mutex is not recursive, which is why getCmdLogInfo
// calls this and not setConfigCmd. Every type 1 row of the name gets the value, so the request and
// reply rows stay in step.
bool setConfigLocked(const std::string& name, const std::string& value) {
    bool changed = false;
    for (auto& row : guiTable())
        if (row.type == 1 && row.command == name) {
            row.param = value;
            changed = true;
        }
    return changed;
}

// Secrets never reach the log (the stream key of a URL, also one given without its scheme).
std::string forLog(const std::string& text, bool urlValue) {
    const std::string masked = maskURLsInText(text);
    // A changed text means the masker found a URL, and its result is enough. If nothing changed
    // but the value is known to be a URL, it may be a bare key, so the whole value is replaced.
    if (masked != text || !urlValue)
        return masked;
    return text.empty() ? text : "***";
}

void logLine(int code, const std::string& text) {
    LOG_EVENT(std::wstring(L"Streaming"), code, StringTool::s2ws(text), 6);
}

// The first word is compared in upper case, so "url" counts as well.
bool isUrlCommand(const std::string& line) {
    std::vector<std::string> words;
    StringTool::splitString(line, words, " \t");
    return !words.empty() && StringTool::upper(words[0]) == "URL";
}

} // namespace

// An unknown code gives an empty string.
std::string RccError::lookupErrMsg(unsigned code) {
    for (const ErrRow& row : gRccErrorTable)
        if (row.code == code)
            return row.text;
    return std::string();
}

bool GuiCmdTable::setConfigCmd(std::string name, std::string value) {
    std::lock_guard<std::mutex> lock(gGuiMutex);
    return setConfigLocked(name, value);
}

// The copy is made under the lock, so the caller can walk it freely while GUILog changes the
// table.
std::vector<_tagCmdTableForGUI> GuiCmdTable::rows() {
    std::lock_guard<std::mutex> lock(gGuiMutex);
    return guiTable();
}

// code is written only when a row fits; otherwise it keeps the caller's value and the result is
// empty. For type 1 the value is stored before the search, because the search compares the row's
// parameter with it. With ABITRATE, 128 and status 0, "R" gives code 100 and a text ending in
// "ABITRATE 128", while "S" gives code 222 and a text ending in "128".
std::string GuiCmdTable::getCmdLogInfo(int& code, int type, int status, std::string name, std::string value,
                                       std::string direction) {
    std::lock_guard<std::mutex> lock(gGuiMutex);
    if (type == 1)
        setConfigLocked(name, value);
    // The first fitting row wins, so the order of the table counts if two rows share the same
    // keys.
    for (const auto& row : guiTable()) {
        const bool fits = type == 1
                              ? (row.type == 1 && row.status == status && row.command == name &&
                                 row.param == value && row.direction == direction)
                              : (row.type == type && row.status == status && row.direction == direction);
        if (!fits)
            continue;
        code = row.code;
        // GUILog finds the URL by this shape: after "URL " in a request, after the second comma in
        // a reply. Change both together.
        if (direction == "R")
            return direction + ",GUI@127.0.0.1," + row.command + " " + row.param;
        if (type == 1)
            return direction + ",GUI@127.0.0.1," + row.param;
        return direction + ",GUI@127.0.0.1," + row.reply;
    }
    return std::string();
}

// Words are padded to 15 characters plus one blank, so columns start every 16 characters:
// "PUBLISHER" is followed by seven blanks. A longer word is not cut and shifts the columns after
// it.
void alignString(std::string& line) {
    std::vector<std::string> words;
    StringTool::splitString(line, words, " ");
    line.clear();
    for (const std::string& word : words) {
        line += word;
        if (word.size() < 15)
            line.append(15 - word.size(), ' ');
        line += ' ';
    }
}

bool extractReturnCode(const std::string& reply, std::string& code, std::vector<std::string>& lines) {
    std::string copy;
    copy.reserve(reply.size());
    // Carriage returns are dropped because the pattern's dot does not match them, and tabs become
    // blanks because alignString splits on blanks only.
    for (char c : reply) {
        if (c == '\r')
            continue;
        copy += c == '\t' ? ' ' : c;
    }
    static const std::regex pattern("^([0-9]*)[ \t]*(.*)\r?\n?");
    bool result = false;
    // Reading goes on until the end of the text: a text that ends with a line feed yields one more,
    // empty, line.
    size_t start = 0;
    while (true) {
        const size_t nl = copy.find('\n', start);
        const std::string line = copy.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::smatch m;
        if (std::regex_match(line, m, pattern)) {
            std::string rest = m[2].str();
            // "200 OK" gives code "200" and the rest "OK". A line with nothing after its number
            // leaves code alone, so the last line with text decides, and the caller's value
            // survives if there is none.
            if (!rest.empty())
                code = m[1].str();
            // Under code 298 the text keeps its own spacing. The code may come from an earlier
            // line.
            if (code != "298")
                alignString(rest);
            lines.push_back(rest);
            result = true;
        } else {
            result = false;
        }
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return result;
}

// A request is logged whole with code 100, a reply line by line with the code it carries. Another
// direction or a null argument logs nothing.
void RccLog(const char* direction, const char* party, const char* text) {
    if (!direction || !party || !text)
        return;
    const std::string dir(direction);
    std::string code;
    std::vector<std::string> lines;
    if (dir == "R") {
        code = "100";
        lines.push_back(text);
    } else if (dir == "S") {
        extractReturnCode(text, code, lines);
    } else {
        return;
    }
    int value = 0;
    StringTool::string2int32(code, value);
    // A URL command's parameter, or a 211 reply, is the stream URL with its key.
    const bool urlValue = (dir == "R" && isUrlCommand(text)) || (dir == "S" && code == "211");
    for (const std::string& entry : lines) {
        std::string shown = entry;
        if (urlValue && dir == "R") {
            // The command word stays readable and what follows its first gap is masked. Without a
            // gap there is no parameter, and the entry is logged as it is.
            const size_t at = entry.find_first_not_of(" \t");
            const size_t gap = at == std::string::npos ? std::string::npos : entry.find_first_of(" \t", at);
            if (gap != std::string::npos)
                shown = entry.substr(0, gap + 1) + forLog(entry.substr(gap + 1), true);
        } else {
            shown = forLog(entry, urlValue && !entry.empty());
        }
        logLine(value, dir + "," + party + "," + shown);
    }
}

void GUILog(int type, int status, std::string direction, std::string name, std::string value) {
    int code = 0;
    std::string text = GuiCmdTable::getCmdLogInfo(code, type, status, name, value, direction);
    // The empty check matters: when no row fits there is no "URL " or comma to find, and cutting
    // the text at the resulting position would throw. The empty text is still logged, with code 0.
    if (type == 1 && name == "URL" && !text.empty()) {
        // "R,GUI@127.0.0.1,URL <url>" or "S,GUI@127.0.0.1,<url>": the value is the last field.
        const size_t at = direction == "R" ? text.find("URL ") + 4 : text.find(',', text.find(',') + 1) + 1;
        text = text.substr(0, at) + forLog(text.substr(at), true);
    } else {
        text = forLog(text, false);
    }
    logLine(code, text);
}
