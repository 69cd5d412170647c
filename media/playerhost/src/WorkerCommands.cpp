// What the client's commands do in the worker: each drives the player library's one object of this
// worker and leaves its acknowledgement in the reply slot. A command whose object does not exist gets no
// reply, so the worker ends and the client sees its connection close.
#include "Worker.h"

#include <j4sys.h>

using namespace LibPlayCore;
using playerhost::worker;

// Turns each decoded client command into a call on the discoverer, player or importer held in the
// shared WorkerState. processCommand runs one execute at a time, sends the reply it leaves, and
// only then hands the result to the worker's loop: 0 keeps the loop going, a negative value ends
// the worker. A refusal or a library error therefore travels as a code inside the reply, while the
// return value decides only the worker's life. Playing takes an order of calls: open creates the
// player, the first seek opens the file, and play and pause act on that same player.
PROTOCOL_EMPTY_EXECUTE(MsgAckBase)
PROTOCOL_EMPTY_EXECUTE(MsgWorkerPID)
PROTOCOL_EMPTY_EXECUTE(MsgDiscovererMetadata)
PROTOCOL_EMPTY_EXECUTE(MsgDiscovererSupportedExtensions)
PROTOCOL_EMPTY_EXECUTE(MsgBaseStatus)
PROTOCOL_EMPTY_EXECUTE(MsgPlayerStatus)
PROTOCOL_EMPTY_EXECUTE(MsgImporterStatus)
PROTOCOL_EMPTY_EXECUTE(MsgHeartBeat)
PROTOCOL_EMPTY_EXECUTE(MsgBaseNotify)
PROTOCOL_EMPTY_EXECUTE(MsgPlayerNotify)
PROTOCOL_EMPTY_EXECUTE(MsgImporterNotify)

namespace {

// Narrows a name for the %s log lines. The returned temporary lives until the end of the full
// logging call, so c_str() on it stays valid there.
std::string logName(const std::wstring& name) {
    return CmdBase::wstringToStringType(name);
}

// The message can live on the stack because sendMsgToClient turns it into text before returning.
// The send lock keeps a notification from landing in the middle of a reply. A failed send is only
// logged, as a callback has no result with which to stop the loop.
void playerCallback(MediaPlayerNotify& notify) {
    MsgPlayerNotify msg(notify);
    if (playerhost::sendMsgToClient(worker().socketConnected, &msg) != 0)
        j4sys_syslog(3, "Worker 419: CmdPlayerOpen callback : Failed to send a PlayerNotify message.\n");
}

void importerCallback(MediaImporterNotify& notify) {
    MsgImporterNotify msg(notify);
    if (playerhost::sendMsgToClient(worker().socketConnected, &msg) != 0)
        j4sys_syslog(3,
                     "Worker 418: CmdImporterImport callback : Failed to send a ImporterNotify message.\n");
}

} // namespace

int32_t CmdDiscovererOpen::execute(void*, CmdBase** reply) {
    j4sys_syslog(6, "Worker 202: CmdDiscovererOpen() : File name : %s\n", logName(m_fileName).c_str());
    auto& w = worker();
    // A second open replaces the first discoverer.
    if (w.pDiscoverer) {
        w.pDiscoverer->close();
        delete w.pDiscoverer;
    }
    // With no object from the factory the pointer is null and the client gets 1; the next command
    // that needs a discoverer then ends the worker.
    w.pDiscoverer = InterfaceFactory::createDiscoverer();
    *reply = new MsgAckBase(w.pDiscoverer ? w.pDiscoverer->open(m_fileName) : 1);
    return 0;
}

// Closing ends the whole worker, even when no discoverer is open: the -1 acknowledgement is sent
// first, then the returned -1 stops the loop.
int32_t CmdDiscovererClose::execute(void*, CmdBase** reply) {
    j4sys_syslog(6, "Worker 202: CmdDiscovererClose() \n");
    auto& w = worker();
    if (w.pDiscoverer) {
        w.pDiscoverer->close();
        delete w.pDiscoverer;
        // Cleared because childProcessTask closes and deletes whatever is still set once the loop
        // ends; a stale pointer would be deleted twice.
        w.pDiscoverer = nullptr;
    }
    *reply = new MsgAckBase(-1);
    return -1;
}

int32_t CmdDiscovererGetMetadata::execute(void*, CmdBase** reply) {
    auto& w = worker();
    if (!w.pDiscoverer)
        return -1;
    MediaMetaInfo info;
    // A non-zero rc goes out with a default-constructed info, so nothing half filled reaches the
    // client.
    const int rc = w.pDiscoverer->getMetadata(&info);
    *reply = new MsgDiscovererMetadata(rc, rc == 0 ? info : MediaMetaInfo());
    return 0;
}

int32_t CmdDiscovererGetSupportedExtensions::execute(void*, CmdBase** reply) {
    auto& w = worker();
    if (!w.pDiscoverer)
        return -1;
    MediaExtensionsInfo info;
    const int rc = w.pDiscoverer->getSupportedExtensions(&info);
    *reply = new MsgDiscovererSupportedExtensions(rc, rc == 0 ? info : MediaExtensionsInfo());
    return 0;
}

int32_t CmdDiscovererMakeImageFile::execute(void*, CmdBase** reply) {
    j4sys_syslog(6, "Worker 202: CmdDiscovererMakeImageFile() : File name : %s\n",
                 logName(m_fileName).c_str());
    auto& w = worker();
    if (!w.pDiscoverer)
        return -1;
    // A client names the file to write: only inside the data root.
    if (!playerhost::isWritablePath(m_fileName)) {
        // A refused path costs the client only this command: it gets 1, and the worker goes on
        // with the discoverer still open.
        j4sys_syslog(3,
                     "Worker 421: CmdDiscovererMakeImageFile() : refused a file outside the data root : %s\n",
                     logName(m_fileName).c_str());
        *reply = new MsgAckBase(1);
        return 0;
    }
    *reply = new MsgAckBase(w.pDiscoverer->makeImageFile(m_position_ns, m_width, m_height, m_fileName));
    return 0;
}

int32_t CmdPlayerOpen::execute(void*, CmdBase** reply) {
    j4sys_syslog(6, "Worker 202: CmdPlayerOpen() : File name : %s\n", logName(m_fileName).c_str());
    auto& w = worker();
    if (w.pPlayer) {
        w.pPlayer->close();
        delete w.pPlayer;
    }
    w.pPlayer = InterfaceFactory::createPlayer(nullptr, m_mask);
    if (!w.pPlayer) {
        // No object from the factory: the client hears 1 and the worker goes on.
        *reply = new MsgAckBase(1);
        return 0;
    }
    w.pPlayer->registerNotify(playerCallback);
    // The name and format are only kept here. The acknowledgement of 0 says that a player exists,
    // not that the file can be opened; that result comes with the first seek.
    w.fileName = m_fileName;
    w.videoFormat = m_video_format;
    w.firstSeek = true;
    *reply = new MsgAckBase(0);
    return 0;
}

int32_t CmdPlayerClose::execute(void*, CmdBase** reply) {
    j4sys_syslog(6, "Worker 202: CmdPlayerClose()\n");
    auto& w = worker();
    if (w.pPlayer) {
        w.pPlayer->close();
        delete w.pPlayer;
        w.pPlayer = nullptr;
    }
    *reply = new MsgAckBase(-1);
    return -1;
}

int32_t CmdPlayerPlay::execute(void*, CmdBase** reply) {
    j4sys_syslog(6, "Worker 202: CmdPlayerPlay() \n");
    auto& w = worker();
    if (!w.pPlayer)
        return -1;
    *reply = new MsgAckBase(w.pPlayer->play());
    return 0;
}

int32_t CmdPlayerPause::execute(void*, CmdBase** reply) {
    j4sys_syslog(6, "Worker 202: CmdPlayerPause() \n");
    auto& w = worker();
    if (!w.pPlayer)
        return -1;
    *reply = new MsgAckBase(w.pPlayer->pause());
    return 0;
}

int32_t CmdPlayerSeek::execute(void*, CmdBase** reply) {
    auto& w = worker();
    if (!w.pPlayer)
        return -1;
    // The file is opened by the first seek.
    if (w.firstSeek) {
        // Cleared before the open, so a failed open is not tried again by the next seek; another
        // CmdPlayerOpen sets it again. If open returns 3, say, the client gets 3 and seek is not
        // called.
        w.firstSeek = false;
        const int rc = w.pPlayer->open(w.fileName, w.videoFormat);
        if (rc != 0) {
            *reply = new MsgAckBase(rc);
            return 0;
        }
    }
    *reply = new MsgAckBase(w.pPlayer->seek(m_position_ns, m_whence));
    return 0;
}

int32_t CmdPlayerGetStatus::execute(void*, CmdBase** reply) {
    auto& w = worker();
    if (!w.pPlayer)
        return -1;
    MediaPlayerStatus status;
    const int rc = w.pPlayer->getStatus(&status);
    *reply = new MsgPlayerStatus(rc, rc == 0 ? status : MediaPlayerStatus());
    return 0;
}

int32_t CmdImporterImport::execute(void*, CmdBase** reply) {
    j4sys_syslog(6, "Worker 202: CmdImporterImport() : Src : %s Dst : %s\n", logName(m_srcFile).c_str(),
                 logName(m_dstFile).c_str());
    auto& w = worker();
    // Checked before the old importer is touched, so a refused destination leaves a running import
    // alone.
    if (!playerhost::isWritablePath(m_dstFile)) {
        j4sys_syslog(3, "Worker 421: CmdImporterImport() : refused a file outside the data root : %s\n",
                     logName(m_dstFile).c_str());
        *reply = new MsgAckBase(1);
        return 0;
    }
    if (w.pImporter) {
        w.pImporter->cancel();
        delete w.pImporter;
    }
    w.pImporter = InterfaceFactory::createImporter();
    if (!w.pImporter) {
        *reply = new MsgAckBase(1);
        return 0;
    }
    // An importer whose import returns non-zero is kept, so status requests still find an object
    // until a cancel, another import or the worker's end.
    const int rc = w.pImporter->import(m_srcFile, m_dstFile);
    w.pImporter->registerNotify(importerCallback);
    *reply = new MsgAckBase(rc);
    return 0;
}

// Like the two close commands, this ends the worker after its -1 acknowledgement, whether or not
// an import was running.
int32_t CmdImporterCancel::execute(void*, CmdBase** reply) {
    j4sys_syslog(6, "Worker 202: CmdImporterCancel()\n");
    auto& w = worker();
    if (w.pImporter) {
        w.pImporter->cancel();
        delete w.pImporter;
        w.pImporter = nullptr;
    }
    *reply = new MsgAckBase(-1);
    return -1;
}

int32_t CmdImporterGetStatus::execute(void*, CmdBase** reply) {
    auto& w = worker();
    if (!w.pImporter)
        return -1;
    MediaImporterStatus status;
    const int rc = w.pImporter->getStatus(&status);
    *reply = new MsgImporterStatus(rc, rc == 0 ? status : MediaImporterStatus());
    return 0;
}
