// The reply-code texts of the remote-control server and the streaming service's operation log: every
// line a remote-control session receives or sends, and every start, stop and setting that arrives
// over the inter-process interface (as if the party GUI@127.0.0.1 had sent the equivalent command),
// becomes one log event of module "Streaming": "<direction>,<party>,<line>" with the reply's code.
// Stream URLs in these lines are logged masked; the replies themselves are sent unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RccError {
public:
    // The text of the row with that code (0-2, 4-14); empty for a code the table does not have.
    static std::string lookupErrMsg(unsigned code);
};

struct _tagCmdTableForGUI {
    int32_t type;          // 1 setting, 3 start live, 4 stop live, 6 start recording, 7 stop recording
    std::string direction; // "R" request line, "S" reply line
    std::string command;
    std::string param;
    int32_t code;
    std::string reply;
    int32_t status; // the _emErrorList value the row stands for
};

class GuiCmdTable {
public:
    // Finds the row and composes the log text; code gets the row's event code (unchanged without one).
    static std::string getCmdLogInfo(int& code, int type, int status, std::string name, std::string value,
                                     std::string direction);
    // The parameter of every setting row of that command word becomes value; true when one changed.
    static bool setConfigCmd(std::string name, std::string value);
    // A copy of the table (26 rows).
    static std::vector<_tagCmdTableForGUI> rows();
};

// One received ("R") or sent ("S") line of a session; party is "<user>@<address>".
void RccLog(const char* direction, const char* party, const char* text);
// Splits a reply into lines, finds its three-digit code and lays the lines out in 15-wide columns
// (except the help listing, code 298); true when the last line read matched.
bool extractReturnCode(const std::string& reply, std::string& code, std::vector<std::string>& lines);
// The words of the line, each left-justified in 15 characters and followed by a blank.
void alignString(std::string& line);
// The log event of one inter-process operation.
void GUILog(int type, int status, std::string direction, std::string name, std::string value);
