#include <streaming_rcc/Command.h>
#include <streaming_rcc/RccServer.h>
#include <streaming_rcc/RccSetting.h>

#include <cmnfw/AtomicFile.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IXMLLoader.h>
#include <ptc/PeerCheck.h>
#include <streaming_capture/FileSources.h>
#include <streaming_capture/StreamingHelper.h>
#include <streaming_common/RccLog.h>
#include <streaming_common/StringTool.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

namespace {
const unsigned char kConnectRequest[] = {0xFF, 0xFD, 0x18, 0xFF, 0xFD, 0x20,
                                         0xFF, 0xFD, 0x23, 0xFF, 0xFD, 0x27};
const unsigned char kEchoAsk[] = {0xFF, 0xFD, 0x01};
const unsigned char kEchoCmd[] = {0xFF, 0xFC, 0x01};
const char kGreeting[] = "280 Streaming Control Center ready.\r\n";
const char kEraseEcho[] = "\x08\x20\x08";
constexpr unsigned char IAC = 0xFF, WILL = 0xFB, DO = 0xFD;
constexpr unsigned char DONT = 0xFE, WONT = 0xFC;

std::atomic<uint64_t> gSessionSerial{0};

int settingInt(const char* name) {
    int value = 0;
    RccSettingImExporter* s = RccSettingImExporter::getInstance();
    if (s)
        StringTool::string2int32(s->getSetting()->getAttribute(name), value);
    return value;
}

void say(const char* text) {
    printf("%s\n", text);
    fflush(stdout);
}

// Opens the listening socket on 127.0.0.1:port; -1 after printing why.
int openListening(int port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    const int one = 1;
    if (setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) < 0)
        say("[RCCError]Socket Server reuse address failed!");
    const int rcv = 200;
    if (setsockopt(s, SOL_SOCKET, SO_RCVBUF, &rcv, sizeof rcv) < 0)
        say("[RCCError]Socket Server set Rec buffer failed!");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) {
        say("[RCCError]Socket Server create failed!");
        close(s);
        return -1;
    }
    if (listen(s, 10) < 0) {
        say("[RCCError]create socket server listenner failed!");
        close(s);
        return -1;
    }
    return s;
}
} // namespace

// ---------------------------------------------------------------------------------------------------

RccBaseThread::~RccBaseThread() {
    releaseThread();
}

// The handle is stored under the flag's mutex and the thread takes that mutex before its body runs:
// a session that ends (and destroys itself) at once cannot do so before start() has stored the handle.
bool RccBaseThread::start() {
    std::lock_guard<std::mutex> lock(mStopLock);
    mbStop = false;
    try {
        mThread = std::thread([this] {
            { std::lock_guard<std::mutex> started(mStopLock); }
            ThreadEntry(this);
        });
    } catch (const std::exception&) {
        mbStop = true;
        return false;
    }
    return true;
}

void RccBaseThread::stop() {
    {
        std::lock_guard<std::mutex> lock(mStopLock);
        mbStop = true;
    }
}

bool RccBaseThread::isStop() {
    std::lock_guard<std::mutex> lock(mStopLock);
    return mbStop;
}

unsigned RccBaseThread::ThreadEntry(void* self) {
    return static_cast<RccBaseThread*>(self)->fnRoutine();
}

void RccBaseThread::releaseThread() {
    if (mThread.joinable()) {
        if (mThread.get_id() == std::this_thread::get_id())
            mThread.detach();
        else
            mThread.join();
    }
}

// ---------------------------------------------------------------------------------------------------

UserController* UserController::mpUserController = nullptr;
std::mutex UserController::mInstanceMutex;

UserController* UserController::getInstance() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    if (!mpUserController) {
        try {
            mpUserController = new UserController();
        } catch (...) {
            return nullptr;
        }
    }
    return mpUserController;
}

void UserController::cleanUp() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    delete mpUserController;
    mpUserController = nullptr;
}

void UserController::build() {
    if (mBuilt)
        return;
    mBuilt = true;
    const int n = settingInt("MAXSESSIONNUM");
    for (int i = 0; i < n; ++i)
        mSlots.push_back({"DefaultUserName_" + std::to_string(i), 0});
    mCursor = 0;
}

int UserController::getDefaultUserName(int socket, std::string& name) {
    std::lock_guard<std::mutex> lock(mLock);
    build();
    for (int pass = 0; pass < 2; ++pass) {
        for (; mCursor < mSlots.size(); ++mCursor) {
            if (mSlots[mCursor].owner == 0) {
                mSlots[mCursor].owner = socket;
                name = mSlots[mCursor].name;
                return 0;
            }
        }
        if (pass == 0)
            mCursor = 0;
    }
    return 1;
}

int UserController::releaseDefaultUserName(int socket) {
    std::lock_guard<std::mutex> lock(mLock);
    for (auto& slot : mSlots) {
        if (slot.owner == socket) {
            slot.owner = 0;
            break;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------

ClientReactor::ClientReactor(CommandController* controller, std::string ip, int socket)
    : mSocket(socket), mSerial(++gSessionSerial), mpController(controller), mIP(std::move(ip)) {
    if (UserController* users = UserController::getInstance())
        users->getDefaultUserName(socket, mUserName);
}

ClientReactor::~ClientReactor() {
    closeReactor();
    close(mSocket);
}

std::string ClientReactor::getUserName() {
    std::lock_guard<std::mutex> lock(mNameLock);
    return mUserName;
}

std::string ClientReactor::getUserNameAndIP() {
    return getUserName() + "@" + mIP;
}

void ClientReactor::setUserName(std::string name) {
    {
        std::lock_guard<std::mutex> lock(mNameLock);
        mUserName = std::move(name);
    }
    if (UserController* users = UserController::getInstance())
        users->releaseDefaultUserName(mSocket);
}

// Another thread (EXIT) may end the session: it only shuts the socket down, which wakes the session's
// receive; the descriptor is closed by the session itself, so its number cannot be handed to a new
// connection while this session still reads from it.
void ClientReactor::closeReactor() {
    if (!mClosed.exchange(true))
        shutdown(mSocket, SHUT_RDWR);
}

// Every send is bounded: a session whose peer does not take its bytes within kSendBound is given up
// (its socket shut down, which also ends its reading thread), so a client that never reads cannot hold
// the command thread, and with it every other session, in a blocking send.
int ClientReactor::socketSend(const void* data, int length) {
    if (!data || length <= 0 || mClosed)
        return -1;
    const char* p = static_cast<const char*>(data);
    int left = length;
    const auto deadline = std::chrono::steady_clock::now() + kSendBound;
    while (left > 0) {
        const ssize_t n = ::send(mSocket, p, static_cast<size_t>(left), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            p += n;
            left -= static_cast<int>(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd out{mSocket, POLLOUT, 0};
        const int ready = remaining.count() > 0 ? ::poll(&out, 1, static_cast<int>(remaining.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || mClosed) {
            LOG_EVENT(3, "StreamingController", 302,
                      "remote-control session %s does not read its replies: %d bytes not sent within %d ms, "
                      "session closed",
                      getUserNameAndIP().c_str(), left, static_cast<int>(kSendBound.count()));
            closeReactor();
            return -1;
        }
    }
    return length;
}

int ClientReactor::sendWithoutPrompt(const std::string& text) {
    if (text.empty())
        return 1;
    const std::string out = text + "\r\n";
    return socketSend(out.data(), static_cast<int>(out.size())) < 0 ? 1 : 0;
}

int ClientReactor::send(const std::string& text) {
    if (sendWithoutPrompt(text) != 0)
        return 1;
    sendCmdHead();
    return 0;
}

void ClientReactor::sendCmdHead() {
    socketSend(mPrompt.data(), static_cast<int>(mPrompt.size()));
}

void ClientReactor::sendTelnetServerRequest() {
    socketSend(kConnectRequest, sizeof kConnectRequest);
}

void ClientReactor::echoRequest() {
    socketSend(kEchoAsk, sizeof kEchoAsk);
}

unsigned ClientReactor::fnRoutine() {
    sendTelnetServerRequest();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    echoRequest();
    std::string hello(reinterpret_cast<const char*>(kEchoCmd), sizeof kEchoCmd);
    hello += kGreeting;
    socketSend(hello.data(), static_cast<int>(hello.size()));
    RemoteControlCenter* centre = RemoteControlCenter::getInstance();
    if (centre && centre->isExceedMaxSessionNum()) {
        sendWithoutPrompt(RccError::lookupErrMsg(1));
        stop();
        closeReactor();
    } else {
        sendCmdHead();
        char buffer[100];
        // A session given up (its replies not read, or EXIT) queues nothing more. What a client's
        // bytes make throw ends that session only, which then closes as any other does.
        try {
            while (!isStop() && !mClosed) {
                memset(buffer, 0, sizeof buffer);
                const ssize_t n = recv(mSocket, buffer, sizeof buffer, 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                checkOriginalString(buffer, static_cast<int>(n));
            }
        } catch (const std::exception& e) {
            LOG_EVENT(LOG_ERR, "Streaming", 406, "a remote-control session threw: %s; it ends", e.what());
        } catch (...) {
            LOG_EVENT(LOG_ERR, "Streaming", 406, "a remote-control session threw; it ends");
        }
    }
    printf("Client exit. IP: %s\n", mIP.c_str());
    fflush(stdout);
    onClose();
    return 0;
}

void ClientReactor::specialKeyCmdProcess() {
    if (!mLine.empty())
        mLine.pop_back();
    socketSend(kEraseEcho, 3);
}

void ClientReactor::checkOriginalString(const char* data, int length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (length == 1 && (bytes[0] == 0x7F || bytes[0] == 0x08)) {
        specialKeyCmdProcess();
        return;
    }
    if (bytes[0] == IAC) {
        NVTCmdProcess(bytes, length);
        return;
    }
    // Lines end at CR LF, CR NUL or a bare LF wherever they fall in the chunk.
    int i = 0;
    while (i < length) {
        const unsigned char c = bytes[i];
        int endLen = 0;
        if (c == '\r' && i + 1 < length && (bytes[i + 1] == '\n' || bytes[i + 1] == 0))
            endLen = 2;
        else if (c == '\n')
            endLen = 1;
        if (endLen) {
            if (endLen == 2 && bytes[i + 1] == 0)
                socketSend("\n", 1);
            lineCompleted(length == endLen);
            i += endLen;
            continue;
        }
        if (mLine.size() < kMaxLine)
            mLine.push_back(static_cast<char>(c));
        else
            mOverlong = true;
        ++i;
    }
}

void ClientReactor::lineCompleted(bool endOnly) {
    const std::string party = getUserNameAndIP();
    const bool empty = mLine.empty() && !mOverlong;
    if (mOverlong) {
        RccLog("R", party.c_str(), "(line over 4096 bytes)");
        reply(RccError::lookupErrMsg(0));
    } else {
        // The password of UPASS never reaches the log.
        std::string logged = mLine;
        std::string word = logged;
        StringTool::trimWhiteSpace(word);
        const size_t blank = word.find(' ');
        word = StringTool::upper(blank == std::string::npos ? word : word.substr(0, blank));
        if (word == "UPASS" || word == "UP")
            logged = word;
        RccLog("R", party.c_str(), logged.c_str());
        ICommand* command = CommandParser::parse(mLine, mSocket, mSerial);
        if (command && mpController) {
            // One session never has more than kMaxQueued commands waiting: its reading pauses (and
            // TCP holds its client back), so a session that pours lines cannot push the others'
            // commands behind thousands of its own.
            while (!mClosed && !isStop() && mpController->queuedFor(mSocket, mSerial) >= kMaxQueued)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            mpController->addCommand(command);
        } else {
            delete command;
            if (!mLine.empty())
                reply("Telnet: " + mLine + ": command invalid");
        }
    }
    // A line end that arrives alone draws a prompt at once only for an empty line. A line's own end
    // comes alone when its client sends each keystroke, or when TCP splits a long line before its
    // CR LF (the 100-byte receive, a slow reader): a prompt then would come out in front of the
    // reply, which brings its own.
    if (endOnly && empty)
        reply("");
    mLine.clear();
    mOverlong = false;
}

void ClientReactor::reply(const std::string& text) {
    if (mpController && mpController->queuedFor(mSocket, mSerial) > 0) {
        mpController->addCommand(new SessionReply(mSocket, mSerial, text));
        return;
    }
    if (text.empty())
        sendCmdHead();
    else
        send(text);
}

void ClientReactor::NVTCmdProcess(const unsigned char* data, int length) {
    if (length < 3)
        return;
    for (int p = 0; p + 2 < length; ++p) {
        if (data[p] != IAC)
            continue;
        const unsigned char cmd = data[p + 1], opt = data[p + 2];
        std::string answer;
        if (cmd == WILL && opt == 0x01)
            answer = {static_cast<char>(IAC), static_cast<char>(DONT), 0x01};
        else if (cmd == DO && opt == 0x03)
            answer = {static_cast<char>(IAC), static_cast<char>(WILL), 0x03};
        else if (cmd == DO && opt == 0x05)
            answer = {static_cast<char>(IAC), static_cast<char>(WILL), 0x05};
        else if (cmd == DO && opt == 0x01)
            answer = {static_cast<char>(IAC), static_cast<char>(WONT), 0x01};
        if (!answer.empty())
            mPending.push_back(answer);
    }
    socketCmdParser();
}

void ClientReactor::socketCmdParser() {
    std::string all;
    for (const auto& a : mPending)
        all += a;
    mPending.clear();
    if (!all.empty())
        socketSend(all.data(), static_cast<int>(all.size()));
}

void ClientReactor::onClose() {
    if (UserController* users = UserController::getInstance())
        users->releaseDefaultUserName(mSocket);
    if (mpController)
        mpController->removeCommandBySocket(mSocket, mSerial);
    closeReactor();
    if (RemoteControlCenter* centre = RemoteControlCenter::getInstance())
        centre->removeClient(this); // destroys this session
}

// ---------------------------------------------------------------------------------------------------

Listener::~Listener() {
    stop();
    if (mSocket >= 0) {
        shutdown(mSocket, SHUT_RDWR);
        close(mSocket);
    }
}

bool Listener::initialize() {
    const int port = settingInt("PORT");
    printf("listening port:%d\n", port);
    fflush(stdout);
    mSocket = openListening(port);
    if (mSocket < 0)
        return false;
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (getsockname(mSocket, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        mBoundPort = ntohs(addr.sin_port);
    return start();
}

bool Listener::isEnableToListen(int port) {
    const int s = openListening(port);
    if (s < 0)
        return false;
    close(s);
    return true;
}

void Listener::notfiyAccept(int socket, std::string ip) {
    if (mpReceiver)
        static_cast<RemoteControlCenter*>(mpReceiver)->onAccept(socket, std::move(ip));
}

unsigned Listener::fnRoutine() {
    while (!isStop()) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        const int c = accept4(mSocket, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
        if (c < 0) {
            if (errno == EINTR)
                continue;
            if (isStop())
                break;
            say("[RCCError]bad client!");
            continue;
        }
        uid_t uid;
        if (!PTC::isPeerAllowed(c, uid)) {
            LOG_EVENT(3, "StreamingController", 301, "remote-control connection from uid %d refused",
                      static_cast<int>(uid));
            close(c);
            continue;
        }
        // A fixed send buffer (replies are lines of text) bounds what a session that does not read
        // can hold, so the bounded send notices such a session after a few replies, not megabytes.
        const int sendBuffer = ClientReactor::kSendBuffer;
        if (setsockopt(c, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer) < 0)
            say("[RCCError]Socket Server set send buffer failed!");
        char ip[INET_ADDRSTRLEN] = {0};
        inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof ip);
        printf("Client accepted. IP: %s\n", ip);
        fflush(stdout);
        notfiyAccept(c, ip);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------

RemoteControlCenter* RemoteControlCenter::mpRemoteControlCenter = nullptr;
std::mutex RemoteControlCenter::mInstanceMutex;

RemoteControlCenter* RemoteControlCenter::getInstance() {
    static std::atomic<RemoteControlCenter*> ready{nullptr};
    if (RemoteControlCenter* p = ready.load(std::memory_order_acquire))
        return p;
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    if (!mpRemoteControlCenter) {
        try {
            mpRemoteControlCenter = new RemoteControlCenter();
        } catch (...) {
            return nullptr;
        }
    }
    ready.store(mpRemoteControlCenter, std::memory_order_release);
    return mpRemoteControlCenter;
}

RemoteControlCenter::RemoteControlCenter() : mpListener(new Listener(this)) {}

RemoteControlCenter::~RemoteControlCenter() {
    delete mpListener;
    delete mpCommandController;
}

namespace {
// True when path holds a last state as this service writes it, or nothing is there; otherwise false and
// why. The state is lines of a name and a value, in plain text, of a few hundred bytes.
bool lastStateReads(const std::string& path, std::string& reason) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT)
        return true;
    std::string bytes;
    if (!readStoredFile(path, 16 * kStoredLineLimit, bytes, reason))
        return false;
    bool named = false;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(at, end - at);
        at = end + 1;
        for (unsigned char c : line)
            if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f) {
                reason = "it is not text";
                return false;
            }
        if (!line.empty() && line[0] != ' ' && line[0] != '\t')
            named = true;
    }
    if (!named) {
        reason = "it holds no setting";
        return false;
    }
    // Every line the service writes ends with its newline: a last line without one was cut short.
    if (bytes.back() != '\n') {
        reason = "it is cut short";
        return false;
    }
    return true;
}
} // namespace

void RemoteControlCenter::init(void* service) {
    // The listener, the command thread and the start-up settings exist once per process: a second
    // registration would bind the port again and replay LOAD over the settings in use.
    {
        std::lock_guard<std::mutex> lock(mInstanceMutex);
        if (mbInitialised) {
            say("[RCCError]remote control already initialised");
            return;
        }
        mbInitialised = true;
    }
    IExtController* controller = nullptr;
    if (ExtControllerFactory::createInstance(1, &controller) == 0 && controller)
        controller->setRemoteControlCenterFactory(service);
    RccSettingImExporter* settings = RccSettingImExporter::getInstance();
    const std::string lastData = rccLastDataPath();
    // The settings of a start come from the defaults, never from the last state of an earlier run: that
    // is replaced once the defaults are read, and left as it is when they cannot be (the service starts
    // on its built-in values then, and says so).
    IXMLLoader* xml = IXMLLoader::getInstance();
    const std::string folder = GetSystemSettingPath();
    const std::string defaults = folder + "/StreamControlCenterSetting.xml";
    if (settings && xml && !xml->load(defaults)) {
        // Before the back-end's first start has put the folder map in place no folder resolves ("."):
        // there is no stored file yet to have failed.
        if (folder != ".")
            LOG_EVENT(
                3, "StreamingServices", 302,
                "%s cannot be read: the remote-control settings keep their built-in values and %s is kept",
                defaults.c_str(), lastData.empty() ? "the last state" : lastData.c_str());
    } else if (settings && xml) {
        xml->selectRootNode();
        RccSetting* s = settings->getSetting();
        for (const char* name :
             {"PORT", "MAXSESSIONNUM", "URL", "AFILE", "AINPUT", "ACODEC", "ABITRATE", "ACBITRATE", "ARATE",
              "VINPUT", "VCODEC", "VBITRATE", "VCBITRATE", "VRATE", "VCRATE", "VWIDTH", "VVRATE"})
            s->setAttribute(name, xml->getAttribute("DefaultSetting", name));
        const std::string threshold = xml->getAttribute("DefaultSetting", "BUFFERTHRESHOLD");
        if (!threshold.empty())
            s->setAttribute("BUFFERTHRESHOLD", threshold);
        // Nothing of the last state found is used: it is written again from the defaults. One that was no
        // state of this service's writing (damaged, or something else in its place) is said.
        std::string reason;
        const bool damaged = !lastData.empty() && !lastStateReads(lastData, reason);
        const bool saved = settings->save(lastData);
        if (damaged)
            LOG_EVENT(3, "StreamingServices", 303, "%s cannot be read (%s): %s", lastData.c_str(),
                      reason.c_str(),
                      saved ? ("written again from " + defaults).c_str() : "and it cannot be written again");
        // The start-up settings name the card's inputs, and a card input is taken only once the card
        // source exists: the capture sources are made first (they open nothing until a capture starts),
        // or the settings' inputs would be refused at every start that finds the settings file.
        AVSourceFactory::initialize();
        CommandParser::EmulateCmd("LOAD", lastData);
    }
    start();
    mpListener->initialize();
}

void RemoteControlCenter::start() {
    if (mpCommandController)
        return;
    mpCommandController = new CommandController();
    mpCommandController->start();
}

void RemoteControlCenter::onAccept(int socket, std::string ip) {
    if (socket == -1)
        return;
    ClientReactor* client = nullptr;
    try {
        client = new ClientReactor(mpCommandController, std::move(ip), socket);
    } catch (...) {
        close(socket);
        return;
    }
    addClient(client);
    if (!client->start())
        removeClient(client);
}

void RemoteControlCenter::addClient(ClientReactor* client) {
    if (!client)
        return;
    std::lock_guard<std::recursive_mutex> lock(mListLock);
    mClients.push_back(client);
}

void RemoteControlCenter::removeClient(ClientReactor* client) {
    if (!client)
        return;
    std::lock_guard<std::recursive_mutex> lock(mListLock);
    mClients.remove(client);
    delete client;
}

ClientReactor* RemoteControlCenter::findClientReactor(int socket) {
    std::lock_guard<std::recursive_mutex> lock(mListLock);
    for (ClientReactor* c : mClients)
        if (c->getSocketFD() == socket)
            return c;
    return nullptr;
}

bool RemoteControlCenter::isExceedMaxSessionNum() {
    std::lock_guard<std::recursive_mutex> lock(mListLock);
    return static_cast<int>(mClients.size()) > settingInt("MAXSESSIONNUM");
}

bool RemoteControlCenter::isUserNameInUse(std::string name) {
    std::lock_guard<std::recursive_mutex> lock(mListLock);
    for (ClientReactor* c : mClients)
        if (c->getUserName() == name)
            return true;
    return false;
}

std::string RemoteControlCenter::getAllUsers(bool prefixFirst) {
    std::lock_guard<std::recursive_mutex> lock(mListLock);
    std::string text;
    bool first = true;
    for (ClientReactor* c : mClients) {
        if (!first || prefixFirst)
            text += "290 ";
        text += c->getUserNameAndIP() + "\n";
        first = false;
    }
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}
