// One worker process: serves the one client connection it was forked for, on the player library.
#pragma once

#include <playerremote/WorkerProtocol.h>

#include <string>

namespace playerhost {

// The worker's process-wide state; the commands' execute bodies work on it.
struct WorkerState {
    int socketConnected = -1;
    LibPlayCore::MediaDiscoverer* pDiscoverer = nullptr;
    LibPlayCore::MediaPlayer* pPlayer = nullptr;
    LibPlayCore::MediaImporter* pImporter = nullptr;
    std::wstring fileName;
    int videoFormat = 0;
    bool firstSeek = false;
};
WorkerState& worker();

// Frames one message and sends it whole; 0, or -1 when nothing or not all of it went out. Safe from any
// thread: the player library's notifications and the loop's replies never interleave.
int sendMsgToClient(int sock, LibPlayCore::CmdBase* msg);

// Whether a client whose connection poll answered with revents (asked for POLLRDHUP) has gone having
// sent nothing the worker has yet to read: such a client needs no worker. One that wrote before it
// closed its end is served what it wrote.
bool clientGoneSilently(int socket, short revents);

// Runs the worker on the accepted socket and returns its exit status.
int childProcessTask(int socketConnected, int listener);

// Paths a client names for files to write must lie inside the data root (its tmp folder included).
bool isWritablePath(const std::wstring& path);

} // namespace playerhost
