// The worker protocol's class family: commands the client sends, messages the worker sends. Both sides
// build these same classes; only the bodies of execute differ by side, so each side defines them in a
// source of its own (every one of the 26, see PROTOCOL_EMPTY_EXECUTE) and this library has none.
#pragma once

#include <playcore/LibPlayCore.h>

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace boost {
namespace serialization {
class access;
}
} // namespace boost

namespace LibPlayCore {

class CmdBase {
public:
    CmdBase() = default;
    virtual ~CmdBase();
    // context: the receiving side's connection (the client's ProxyBase) or worker; reply: where a
    // command puts its acknowledgement (null at the client). A negative result ends a receiving loop.
    virtual int32_t execute(void* context, CmdBase** reply);
    uint32_t getSequenceNo() const { return sequenceNo; }
    void setSequenceNo(uint32_t n) { sequenceNo = n; }
    // For log lines only: the one UTF-8 converter, whatever the locale; never fails.
    static std::string wstringToStringType(const std::wstring& text);

protected:
    uint32_t sequenceNo = 0;

private:
    friend class boost::serialization::access;
    template <class A> void serialize(A& ar, unsigned int);
};

#define PROTOCOL_DECLARE_BODY()                                                                              \
public:                                                                                                      \
    int32_t execute(void* context, CmdBase** reply) override;                                                \
                                                                                                             \
private:                                                                                                     \
    friend class boost::serialization::access;                                                               \
    template <class A> void serialize(A& ar, unsigned int);

// Commands (client to worker).

class CmdDiscovererOpen : public CmdBase {
public:
    CmdDiscovererOpen() = default;
    explicit CmdDiscovererOpen(const std::wstring& fileName) : m_fileName(fileName) {}
    const std::wstring& getFileName() const { return m_fileName; }
    PROTOCOL_DECLARE_BODY()
    std::wstring m_fileName;
};

class CmdDiscovererClose : public CmdBase {
    PROTOCOL_DECLARE_BODY()
};
class CmdDiscovererGetMetadata : public CmdBase {
    PROTOCOL_DECLARE_BODY()
};
class CmdDiscovererGetSupportedExtensions : public CmdBase {
    PROTOCOL_DECLARE_BODY()
};

class CmdDiscovererMakeImageFile : public CmdBase {
public:
    CmdDiscovererMakeImageFile() = default;
    CmdDiscovererMakeImageFile(int64_t position_ns, int32_t width, int32_t height,
                               const std::wstring& fileName)
        : m_position_ns(position_ns), m_width(width), m_height(height), m_fileName(fileName) {}
    int64_t getPosition() const { return m_position_ns; }
    int32_t getWidth() const { return m_width; }
    int32_t getHeight() const { return m_height; }
    const std::wstring& getFileName() const { return m_fileName; }
    PROTOCOL_DECLARE_BODY()
    int64_t m_position_ns = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::wstring m_fileName;
};

class CmdPlayerOpen : public CmdBase {
public:
    CmdPlayerOpen() = default;
    CmdPlayerOpen(const std::wstring& fileName, int32_t video_format, uint32_t mask)
        : m_fileName(fileName), m_video_format(video_format), m_mask(mask) {}
    const std::wstring& getFileName() const { return m_fileName; }
    int32_t getVideoFormat() const { return m_video_format; }
    uint32_t getMask() const { return m_mask; }
    PROTOCOL_DECLARE_BODY()
    std::wstring m_fileName;
    int32_t m_video_format = 0;
    uint32_t m_mask = 0;
};

class CmdPlayerClose : public CmdBase {
    PROTOCOL_DECLARE_BODY()
};
class CmdPlayerPlay : public CmdBase {
    PROTOCOL_DECLARE_BODY()
};
class CmdPlayerPause : public CmdBase {
    PROTOCOL_DECLARE_BODY()
};

class CmdPlayerSeek : public CmdBase {
public:
    CmdPlayerSeek() = default;
    CmdPlayerSeek(int64_t position_ns, int32_t whence) : m_position_ns(position_ns), m_whence(whence) {}
    int64_t getPosition() const { return m_position_ns; }
    int32_t getWhence() const { return m_whence; }
    PROTOCOL_DECLARE_BODY()
    int64_t m_position_ns = 0;
    int32_t m_whence = 0;
};

class CmdPlayerGetStatus : public CmdBase {
    PROTOCOL_DECLARE_BODY()
};

class CmdImporterImport : public CmdBase {
public:
    CmdImporterImport() = default;
    CmdImporterImport(const std::wstring& srcFile, const std::wstring& dstFile)
        : m_srcFile(srcFile), m_dstFile(dstFile) {}
    const std::wstring& getSrcFile() const { return m_srcFile; }
    const std::wstring& getDstFile() const { return m_dstFile; }
    PROTOCOL_DECLARE_BODY()
    std::wstring m_srcFile;
    std::wstring m_dstFile;
};

class CmdImporterCancel : public CmdBase {
    PROTOCOL_DECLARE_BODY()
};
class CmdImporterGetStatus : public CmdBase {
    PROTOCOL_DECLARE_BODY()
};

// Messages (worker to client). The acknowledgements carry the code of the command they answer.

class MsgAckBase : public CmdBase {
public:
    MsgAckBase() = default;
    explicit MsgAckBase(int32_t code) : m_code(code) {}
    int32_t getCode() const { return m_code; }
    PROTOCOL_DECLARE_BODY()

protected:
    int32_t m_code = 0;
};

class MsgWorkerPID : public MsgAckBase {
public:
    MsgWorkerPID() = default;
    MsgWorkerPID(int32_t code, pid_t pid) : MsgAckBase(code), m_pid(pid) {}
    pid_t getPID() const { return m_pid; }
    PROTOCOL_DECLARE_BODY()
    int32_t m_pid = 0;
};

class MsgDiscovererMetadata : public MsgAckBase {
public:
    MsgDiscovererMetadata() = default;
    MsgDiscovererMetadata(int32_t code, const MediaMetaInfo& metainfo)
        : MsgAckBase(code), m_metainfo(metainfo) {}
    const MediaMetaInfo& getMetaInfo() const { return m_metainfo; }
    PROTOCOL_DECLARE_BODY()
    MediaMetaInfo m_metainfo;
};

class MsgDiscovererSupportedExtensions : public MsgAckBase {
public:
    MsgDiscovererSupportedExtensions() = default;
    MsgDiscovererSupportedExtensions(int32_t code, const MediaExtensionsInfo& info)
        : MsgAckBase(code), m_extensionsInfo(info) {}
    const MediaExtensionsInfo& getExtensionsInfo() const { return m_extensionsInfo; }
    PROTOCOL_DECLARE_BODY()
    MediaExtensionsInfo m_extensionsInfo;
};

// Registered and readable, but sent by no side; its text form has no code.
class MsgBaseStatus : public MsgAckBase {
public:
    MsgBaseStatus() = default;
    MsgBaseStatus(int32_t code, const MediaBaseStatus& status) : MsgAckBase(code), m_status(status) {}
    const MediaBaseStatus& getStatus() const { return m_status; }
    PROTOCOL_DECLARE_BODY()
    MediaBaseStatus m_status;
};

class MsgPlayerStatus : public MsgAckBase {
public:
    MsgPlayerStatus() = default;
    MsgPlayerStatus(int32_t code, const MediaPlayerStatus& status) : MsgAckBase(code), m_status(status) {}
    const MediaPlayerStatus& getStatus() const { return m_status; }
    PROTOCOL_DECLARE_BODY()
    MediaPlayerStatus m_status;
};

class MsgImporterStatus : public MsgAckBase {
public:
    MsgImporterStatus() = default;
    MsgImporterStatus(int32_t code, const MediaImporterStatus& status) : MsgAckBase(code), m_status(status) {}
    const MediaImporterStatus& getStatus() const { return m_status; }
    PROTOCOL_DECLARE_BODY()
    MediaImporterStatus m_status;
};

class MsgHeartBeat : public CmdBase {
    PROTOCOL_DECLARE_BODY()
};

class MsgBaseNotify : public CmdBase {
public:
    MsgBaseNotify() = default;
    explicit MsgBaseNotify(const MediaBaseNotify& notify) : m_baseNotify(notify) {}
    const MediaBaseNotify& getNotify() const { return m_baseNotify; }
    PROTOCOL_DECLARE_BODY()
    MediaBaseNotify m_baseNotify;
};

class MsgPlayerNotify : public CmdBase {
public:
    MsgPlayerNotify() = default;
    explicit MsgPlayerNotify(const MediaPlayerNotify& notify) : m_playerNotify(notify) {}
    const MediaPlayerNotify& getNotify() const { return m_playerNotify; }
    PROTOCOL_DECLARE_BODY()
    MediaPlayerNotify m_playerNotify;
};

class MsgImporterNotify : public CmdBase {
public:
    MsgImporterNotify() = default;
    explicit MsgImporterNotify(const MediaImporterNotify& notify) : m_importerNotify(notify) {}
    const MediaImporterNotify& getNotify() const { return m_importerNotify; }
    PROTOCOL_DECLARE_BODY()
    MediaImporterNotify m_importerNotify;
};

#undef PROTOCOL_DECLARE_BODY

// One object as archive text (replacing serializedCmd), and back into a new heap object owned by the
// caller. Both throw when the archive fails; both are safe to call from several threads at once.
void serializeCmd(const CmdBase* pCmd, std::wstring& serializedCmd);
void deserializeCmd(const std::wstring& serializedCmd, CmdBase** ppCmd);

} // namespace LibPlayCore

// For the side sources: the body of a class that does nothing on that side.
#define PROTOCOL_EMPTY_EXECUTE(Class)                                                                        \
    int32_t LibPlayCore::Class::execute(void*, LibPlayCore::CmdBase**) {                                     \
        return 0;                                                                                            \
    }
