/*
 * Turns a text line from a session into a command object, queues it, runs it and sends the reply
 * back to that session. CommandParser::parse builds either an InternalCommand or a
 * StreamingCommand; CommandController owns the queued objects, and its fnRoutine executes them in
 * arrival order. executionLock guards both the queue and emulated commands, so commands run one at
 * a time. Socket number and session serial travel with the command to find the session again. A
 * delivered reply is followed by an emulated SAVE.
 */
#include <streaming_rcc/Command.h>
#include <streaming_rcc/InternalCommand.h>
#include <streaming_rcc/RccSetting.h>

#include <netanalyzer/UrlMask.h>
#include <streaming_common/RccLog.h>
#include <streaming_common/StringTool.h>

#include <cmnfw/ILogManager.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include <syslog.h>

namespace {
// Each line of a listing that holds a URL, with the URL's key masked.
std::string maskListing(const std::string& text) {
    std::string out;
    size_t at = 0;
    // The <= gives a text ending in a newline one last pass with an empty line, so "a\n" comes
    // back as "a\n" and the line breaks are unchanged.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        out += line.find("://") == std::string::npos ? line : maskURLsInText(line);
        if (end == std::string::npos)
            break;
        out += '\n';
        at = end + 1;
    }
    return out;
}

std::string upperC(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}
} // namespace

uint64_t BaseCommand::mui64CmdID = 0;
std::mutex BaseCommand::mCmdIDMutex;

BaseCommand::BaseCommand() {
    std::lock_guard<std::mutex> lock(mCmdIDMutex);
    // IDs start at 1, as the counter is raised before it is read. The mutex keeps them unique
    // while several session threads parse at once.
    mID = ++mui64CmdID;
}

// Upper case is required here: the command table and the name lists hold upper-case text and are
// compared exactly.
void BaseCommand::setCmdName(std::string name) {
    mName = upperC(std::move(name));
}

void BaseCommand::setModuleName(std::string name) {
    mModule = upperC(std::move(name));
}

void BaseCommand::execute() {
    if (IExtController* receiver = static_cast<IExtController*>(getReceiver()))
        receiver->execute(this);
    sendReturn();
}

void BaseCommand::sendReturn() {
    RemoteControlCenter* centre = RemoteControlCenter::getInstance();
    // Emulated commands carry socket -1 and stop here. This also ends the recursion: the SAVE
    // below is itself emulated, so its own sendReturn starts no further SAVE.
    if (!centre || mSocket == -1)
        return;
    const std::string text = mReturn;
    const bool delivered = centre->withClient(mSocket, mSerial, [&](ClientReactor* client) {
        client->send(text);
        // The client gets the URL with its key; the log never does (the 211 reply is masked by the
        // log writer, the URL line of a settings listing here).
        const std::string logged = text.rfind("292 ", 0) == 0 ? maskListing(text) : text;
        RccLog("S", client->getUserNameAndIP().c_str(), logged.c_str());
    });
    if (delivered)
        CommandParser::EmulateCmd("SAVE", rccLastDataPath());
}

void* StreamingCommand::getReceiver() {
    IExtController* controller = nullptr;
    ExtControllerFactory::createInstance(1, &controller);
    return controller;
}

// Carries a finished text through the queue, so that ClientReactor::reply can place it behind
// commands its session still has waiting rather than overtake their replies.
SessionReply::SessionReply(int socket, uint64_t serial, std::string text) {
    setSocketFD(socket);
    setSessionSerial(serial);
    setReturnString(std::move(text));
}

void SessionReply::execute() {
    RemoteControlCenter* centre = RemoteControlCenter::getInstance();
    if (!centre)
        return;
    const std::string text = getReturnString();
    centre->withClient(getSocketFD(), getSessionSerial(), [&](ClientReactor* client) {
        // Empty text means the prompt alone. It needs its own branch because send() returns on
        // empty text before it writes a prompt.
        if (text.empty())
            client->sendCmdHead();
        else
            client->send(text);
    });
}

// Returns null for a blank line; otherwise the caller owns the result until addCommand takes it.
// All text after the first space is one parameter, inner spaces included: "  afile /tmp/a
// b.f4v\r\n" gives the name "afile" and the parameter "/tmp/a b.f4v".
ICommand* CommandParser::parse(std::string line, int socket, uint64_t serial) {
    StringTool::replace(line, "\r\n", "");
    const char* ws = " \t\n\v\f\r";
    const size_t first = line.find_first_not_of(ws);
    if (first == std::string::npos)
        return nullptr;
    line = line.substr(first, line.find_last_not_of(ws) - first + 1);
    std::string name = line, parameter;
    bool hasParameter = false;
    const size_t blank = line.find(' ');
    if (blank != std::string::npos) {
        name = line.substr(0, blank);
        const size_t p = line.find_first_not_of(ws, blank);
        parameter = p == std::string::npos ? std::string() : line.substr(p);
        hasParameter = true;
    }
    BaseCommand* command;
    if (isInternalCmdName(name)) {
        command = new InternalCommand();
    } else {
        command = new StreamingCommand();
        command->setModuleName("S");
    }
    command->setCmdName(name);
    // No parameter must give an empty list, not a list with an empty string: findCmd picks the
    // table row by whether the list is empty.
    command->setParamList(hasParameter ? std::vector<std::string>{parameter} : std::vector<std::string>{});
    command->setSocketFD(socket);
    command->setSessionSerial(serial);
    return command;
}

bool CommandParser::isInternalCmdName(std::string name) {
    name = upperC(name);
    for (int i = 0; i < InternalCommandTable::getCmdTableSize(); ++i) {
        const auto& row = InternalCommandTable::getCmdItem(i);
        if (row.name == name || row.alias == name)
            return true;
    }
    // Names on the not-implemented list count as internal too, so InternalCommand answers them and
    // they do not reach the streaming controller.
    return isNotImplCmdName(name);
}

bool CommandParser::isNotImplCmdName(std::string name) {
    name = upperC(name);
    for (const char* n : {"SERVER", "CONTAINER", "PORT", "SYSTEM", "VHEIGHT"})
        if (name == n)
            return true;
    return false;
}

// Runs a streaming command at once on the calling thread, past the queue and without a reply to a
// client.
void CommandParser::EmulateCmd(std::string name, std::string parameter) {
    std::lock_guard<std::recursive_mutex> lock(CommandController::executionLock());
    StreamingCommand command;
    command.setModuleName("S");
    command.setCmdName(name);
    command.setParamList({parameter});
    command.setSocketFD(-1);
    command.execute();
}

// Must be recursive: a command run by fnRoutine, which holds this lock, can call EmulateCmd on the
// same thread, which takes it again.
std::recursive_mutex& CommandController::executionLock() {
    static std::recursive_mutex lock;
    return lock;
}

CommandController::~CommandController() {
    // The thread is joined before the lock is taken. fnRoutine needs the lock to finish its pass,
    // so joining while holding it would deadlock.
    stop();
    releaseThread();
    std::lock_guard<std::recursive_mutex> lock(executionLock());
    for (ICommand* c : mQueue)
        delete c;
    mQueue.clear();
}

void CommandController::addCommand(ICommand* command) {
    if (!command)
        return;
    std::lock_guard<std::recursive_mutex> lock(executionLock());
    mQueue.push_back(command);
}

// Serial 0 matches whatever session used the socket; real serials start at 1. The serial matters
// because the system reuses socket numbers, and a newer session may hold the same one.
void CommandController::removeCommandBySocket(int socket, uint64_t serial) {
    std::lock_guard<std::recursive_mutex> lock(executionLock());
    for (auto it = mQueue.begin(); it != mQueue.end();) {
        auto* base = dynamic_cast<BaseCommand*>(*it);
        if ((*it)->getSocketFD() == socket && (serial == 0 || !base || base->getSessionSerial() == serial)) {
            delete *it;
            it = mQueue.erase(it);
        } else {
            ++it;
        }
    }
}

size_t CommandController::queuedFor(int socket, uint64_t serial) {
    std::lock_guard<std::recursive_mutex> lock(executionLock());
    size_t n = 0;
    for (ICommand* c : mQueue) {
        auto* base = dynamic_cast<BaseCommand*>(c);
        if (c->getSocketFD() == socket && (!base || base->getSessionSerial() == serial))
            ++n;
    }
    return n;
}

unsigned CommandController::fnRoutine() {
    while (!isStop()) {
        // Held for the whole execute(), so a closing session cannot delete the running command
        // through removeCommandBySocket. It is released after each pass, and before the idle sleep
        // so that sessions can add commands meanwhile.
        std::unique_lock<std::recursive_mutex> lock(executionLock());
        if (mQueue.empty()) {
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        ICommand* command = mQueue.front();
        // A command that throws costs that command: one line, and the queue goes on.
        try {
            command->execute();
        } catch (const std::exception& e) {
            LOG_EVENT(LOG_ERR, "Streaming", 406, "a remote-control command threw: %s", e.what());
        } catch (...) {
            LOG_EVENT(LOG_ERR, "Streaming", 406, "a remote-control command threw");
        }
        mQueue.pop_front();
        delete command;
    }
    return 0;
}
