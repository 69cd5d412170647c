// The archive text of the worker protocol: wide boost.serialization text archives holding one
// polymorphic CmdBase pointer. The 26 classes are registered in one fixed order before every write and
// read, since that order gives the class numbers in the text and both sides must agree on them.
#include <playerremote/WorkerProtocol.h>

#include <utf8conv/Utf8.h>

#include <boost/archive/text_wiarchive.hpp>
#include <boost/archive/text_woarchive.hpp>
// The reading archive is the library's own with one check more, so its implementation is built here.
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/archive/impl/text_wiarchive_impl.ipp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>

#include <sstream>

namespace LibPlayCore {
namespace {

// The wide text archive, refusing a string longer than the text that is left: a length read from
// outside must not make the reader allocate gigabytes for a few bytes of text.
class BoundedWiarchive : public boost::archive::text_wiarchive_impl<BoundedWiarchive> {
public:
    BoundedWiarchive(std::wistream& is, size_t textLength)
        : boost::archive::text_wiarchive_impl<BoundedWiarchive>(is, 0), m_textLength(textLength) {
        init(); // the archive's header, as the library's own archive reads it
    }
    ~BoundedWiarchive() {}

    using boost::archive::text_wiarchive_impl<BoundedWiarchive>::load;
    void load(std::wstring& ws) {
        std::size_t size = 0;
        *this->This() >> size;
        if (size > m_textLength)
            boost::serialization::throw_exception(
                boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
        is.get();
        ws.resize(size);
        is.read(const_cast<wchar_t*>(ws.data()), static_cast<std::streamsize>(size));
    }

private:
    friend class boost::archive::detail::interface_iarchive<BoundedWiarchive>;
    friend class boost::archive::load_access;
    size_t m_textLength;
};

} // namespace
} // namespace LibPlayCore

namespace boost {
namespace archive {
template class detail::archive_serializer_map<LibPlayCore::BoundedWiarchive>;
template class basic_text_iarchive<LibPlayCore::BoundedWiarchive>;
template class text_wiarchive_impl<LibPlayCore::BoundedWiarchive>;
} // namespace archive
} // namespace boost

namespace boost {
namespace serialization {

// The records travel as nested objects; their narrow mime_type fields are never written.
template <class A> void serialize(A& ar, LibPlayCore::MediaBaseStatus& s, unsigned int) {
    ar& s.position& s.duration;
}
template <class A> void serialize(A& ar, LibPlayCore::MediaPlayerStatus& s, unsigned int) {
    ar& base_object<LibPlayCore::MediaBaseStatus>(s);
}
template <class A> void serialize(A& ar, LibPlayCore::MediaImporterStatus& s, unsigned int) {
    ar& base_object<LibPlayCore::MediaBaseStatus>(s);
}
template <class A> void serialize(A& ar, LibPlayCore::MediaBaseNotify& n, unsigned int) {
    ar& n.type& n.error_code& n.error_string;
}
template <class A> void serialize(A& ar, LibPlayCore::MediaPlayerNotify& n, unsigned int) {
    ar& base_object<LibPlayCore::MediaBaseNotify>(n);
    ar& n.old_state& n.new_state& n.pending_state& n.dropped& n.processed;
}
template <class A> void serialize(A& ar, LibPlayCore::MediaImporterNotify& n, unsigned int) {
    ar& base_object<LibPlayCore::MediaBaseNotify>(n);
    ar& n.result;
}
template <class A> void serialize(A& ar, LibPlayCore::SystemMetaInfo& m, unsigned int) {
    ar& m.type& m.playable& m.seekable& m.duration;
}
template <class A> void serialize(A& ar, LibPlayCore::VideoMetaInfo& m, unsigned int) {
    ar& m.type& m.width& m.height& m.depth& m.framerate_num& m.framerate_denom& m.par_num& m.par_denom& m
        .is_interlaced& m.bitrate& m.max_bitrate& m.is_image;
}
template <class A> void serialize(A& ar, LibPlayCore::AudioMetaInfo& m, unsigned int) {
    ar& m.type& m.channels& m.sample_rate& m.depth& m.bitrate& m.max_bitrate;
}
template <class A> void serialize(A& ar, LibPlayCore::MediaMetaInfo& m, unsigned int) {
    // The arrays go as fixed arrays: their element count, then every element.
    ar& m.system& m.num_of_video_stream& m.video& m.num_of_audio_stream& m.audio;
}
template <class A> void serialize(A& ar, LibPlayCore::MediaExtensionsInfo& e, unsigned int) {
    ar& e.data& e.num;
}

} // namespace serialization
} // namespace boost

namespace LibPlayCore {

using boost::serialization::base_object;

CmdBase::~CmdBase() = default;

int32_t CmdBase::execute(void*, CmdBase**) {
    return 0;
}

std::string CmdBase::wstringToStringType(const std::wstring& text) {
    return utf8::ws2sOrReplace(text);
}

template <class A> void CmdBase::serialize(A& ar, unsigned int) {
    ar& sequenceNo;
}

#define PROTOCOL_FIELDS(Class, Base, fields)                                                                 \
    template <class A> void Class::serialize(A& ar, unsigned int) {                                          \
        ar& base_object<Base>(*this);                                                                        \
        fields;                                                                                              \
    }

PROTOCOL_FIELDS(CmdDiscovererOpen, CmdBase, ar& m_fileName)
PROTOCOL_FIELDS(CmdDiscovererClose, CmdBase, )
PROTOCOL_FIELDS(CmdDiscovererGetMetadata, CmdBase, )
PROTOCOL_FIELDS(CmdDiscovererGetSupportedExtensions, CmdBase, )
PROTOCOL_FIELDS(CmdDiscovererMakeImageFile, CmdBase, ar& m_position_ns& m_width& m_height& m_fileName)
PROTOCOL_FIELDS(CmdPlayerOpen, CmdBase, ar& m_fileName& m_video_format& m_mask)
PROTOCOL_FIELDS(CmdPlayerClose, CmdBase, )
PROTOCOL_FIELDS(CmdPlayerPlay, CmdBase, )
PROTOCOL_FIELDS(CmdPlayerPause, CmdBase, )
PROTOCOL_FIELDS(CmdPlayerSeek, CmdBase, ar& m_position_ns& m_whence)
PROTOCOL_FIELDS(CmdPlayerGetStatus, CmdBase, )
PROTOCOL_FIELDS(CmdImporterImport, CmdBase, ar& m_srcFile& m_dstFile)
PROTOCOL_FIELDS(CmdImporterCancel, CmdBase, )
PROTOCOL_FIELDS(CmdImporterGetStatus, CmdBase, )
PROTOCOL_FIELDS(MsgAckBase, CmdBase, ar& m_code)
PROTOCOL_FIELDS(MsgWorkerPID, MsgAckBase, ar& m_pid)
PROTOCOL_FIELDS(MsgDiscovererMetadata, MsgAckBase, ar& m_metainfo)
PROTOCOL_FIELDS(MsgDiscovererSupportedExtensions, MsgAckBase, ar& m_extensionsInfo)
// Its base part is CmdBase's alone: the code is not written.
PROTOCOL_FIELDS(MsgBaseStatus, CmdBase, ar& m_status)
PROTOCOL_FIELDS(MsgPlayerStatus, MsgAckBase, ar& m_status)
PROTOCOL_FIELDS(MsgImporterStatus, MsgAckBase, ar& m_status)
PROTOCOL_FIELDS(MsgHeartBeat, CmdBase, )
PROTOCOL_FIELDS(MsgBaseNotify, CmdBase, ar& m_baseNotify)
PROTOCOL_FIELDS(MsgPlayerNotify, CmdBase, ar& m_playerNotify)
PROTOCOL_FIELDS(MsgImporterNotify, CmdBase, ar& m_importerNotify)

#undef PROTOCOL_FIELDS

namespace {

template <class A> void registerClasses(A& ar) {
    ar.template register_type<CmdBase>();
    ar.template register_type<CmdDiscovererOpen>();
    ar.template register_type<CmdDiscovererClose>();
    ar.template register_type<CmdDiscovererGetMetadata>();
    ar.template register_type<CmdDiscovererGetSupportedExtensions>();
    ar.template register_type<CmdDiscovererMakeImageFile>();
    ar.template register_type<CmdPlayerOpen>();
    ar.template register_type<CmdPlayerClose>();
    ar.template register_type<CmdPlayerPlay>();
    ar.template register_type<CmdPlayerPause>();
    ar.template register_type<CmdPlayerSeek>();
    ar.template register_type<CmdPlayerGetStatus>();
    ar.template register_type<CmdImporterImport>();
    ar.template register_type<CmdImporterCancel>();
    ar.template register_type<CmdImporterGetStatus>();
    ar.template register_type<MsgAckBase>();
    ar.template register_type<MsgWorkerPID>();
    ar.template register_type<MsgDiscovererMetadata>();
    ar.template register_type<MsgDiscovererSupportedExtensions>();
    ar.template register_type<MsgBaseStatus>();
    ar.template register_type<MsgPlayerStatus>();
    ar.template register_type<MsgImporterStatus>();
    ar.template register_type<MsgHeartBeat>();
    ar.template register_type<MsgBaseNotify>();
    ar.template register_type<MsgPlayerNotify>();
    ar.template register_type<MsgImporterNotify>();
}

} // namespace

void serializeCmd(const CmdBase* pCmd, std::wstring& serializedCmd) {
    std::wostringstream out;
    {
        boost::archive::text_woarchive ar(out);
        registerClasses(ar);
        ar << pCmd;
    }
    serializedCmd = out.str();
}

void deserializeCmd(const std::wstring& serializedCmd, CmdBase** ppCmd) {
    std::wistringstream in(serializedCmd);
    BoundedWiarchive ar(in, serializedCmd.size());
    registerClasses(ar);
    CmdBase* p = nullptr;
    ar >> p;
    *ppCmd = p;
}

} // namespace LibPlayCore
