// What the worker's messages do at the client. The context is the receiving connection; a message acts
// on the proxy owning it only when the proxy is of the message's kind. Payloads are stored before the
// acknowledgement releases the waiting caller, so the caller reads the new values.
#include <playerremote/MediaDiscovererProxy.h>
#include <playerremote/MediaImporterProxy.h>
#include <playerremote/MediaPlayerProxy.h>

using namespace LibPlayCore;

PROTOCOL_EMPTY_EXECUTE(CmdDiscovererOpen)
PROTOCOL_EMPTY_EXECUTE(CmdDiscovererClose)
PROTOCOL_EMPTY_EXECUTE(CmdDiscovererGetMetadata)
PROTOCOL_EMPTY_EXECUTE(CmdDiscovererGetSupportedExtensions)
PROTOCOL_EMPTY_EXECUTE(CmdDiscovererMakeImageFile)
PROTOCOL_EMPTY_EXECUTE(CmdPlayerOpen)
PROTOCOL_EMPTY_EXECUTE(CmdPlayerClose)
PROTOCOL_EMPTY_EXECUTE(CmdPlayerPlay)
PROTOCOL_EMPTY_EXECUTE(CmdPlayerPause)
PROTOCOL_EMPTY_EXECUTE(CmdPlayerSeek)
PROTOCOL_EMPTY_EXECUTE(CmdPlayerGetStatus)
PROTOCOL_EMPTY_EXECUTE(CmdImporterImport)
PROTOCOL_EMPTY_EXECUTE(CmdImporterCancel)
PROTOCOL_EMPTY_EXECUTE(CmdImporterGetStatus)
PROTOCOL_EMPTY_EXECUTE(MsgBaseStatus)
PROTOCOL_EMPTY_EXECUTE(MsgBaseNotify)

namespace {

template <class T> T* proxyOf(void* context) {
    return context ? dynamic_cast<T*>(static_cast<ProxyBase*>(context)) : nullptr;
}

} // namespace

int32_t MsgAckBase::execute(void* context, CmdBase**) {
    if (context)
        static_cast<ProxyBase*>(context)->notifyAck(m_code);
    return m_code < 0 ? -1 : 0;
}

int32_t MsgWorkerPID::execute(void* context, CmdBase**) {
    if (auto* connection = static_cast<ProxyBase*>(context)) {
        connection->setWorkerPID(m_pid);
        connection->notifyAck(m_code);
    }
    return 0;
}

int32_t MsgDiscovererMetadata::execute(void* context, CmdBase**) {
    if (auto* proxy = proxyOf<MediaDiscovererProxy>(context)) {
        proxy->setMetadata(m_metainfo);
        proxy->notifyAck(m_code);
    }
    return 0;
}

int32_t MsgDiscovererSupportedExtensions::execute(void* context, CmdBase**) {
    if (auto* proxy = proxyOf<MediaDiscovererProxy>(context)) {
        proxy->setSupportedExtensions(m_extensionsInfo);
        proxy->notifyAck(m_code);
    }
    return 0;
}

int32_t MsgPlayerStatus::execute(void* context, CmdBase**) {
    if (auto* proxy = proxyOf<MediaPlayerProxy>(context)) {
        proxy->setStatus(m_status);
        proxy->notifyAck(m_code);
    }
    return 0;
}

int32_t MsgImporterStatus::execute(void* context, CmdBase**) {
    if (auto* proxy = proxyOf<MediaImporterProxy>(context)) {
        proxy->setStatus(m_status);
        proxy->notifyAck(m_code);
    }
    return 0;
}

int32_t MsgHeartBeat::execute(void* context, CmdBase**) {
    if (context)
        static_cast<ProxyBase*>(context)->notifyHeartBeat();
    return 0;
}

int32_t MsgPlayerNotify::execute(void* context, CmdBase**) {
    if (auto* proxy = proxyOf<MediaPlayerProxy>(context)) {
        proxy->notifyHeartBeat();
        // Quality-of-service reports only prove the worker alive.
        if (m_playerNotify.type != MessageQos)
            proxy->callCallback(m_playerNotify);
    }
    return 0;
}

int32_t MsgImporterNotify::execute(void* context, CmdBase**) {
    if (auto* proxy = proxyOf<MediaImporterProxy>(context)) {
        proxy->notifyHeartBeat();
        proxy->callCallback(m_importerNotify);
    }
    return 0;
}
