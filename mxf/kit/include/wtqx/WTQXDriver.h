// The driver: writes one complete OP1a file from the edit units a source offers, through a writer.
//
// A caller either calls write once, or start, writeEditUnit per edit unit and finish. The kit catches
// nothing: after a failure the bytes already written stay written, so callers write to a temporary
// name and give the file its final name only after finish returned.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/MXFUIDGenerator.h>
#include <wtqx/WTQXMasterMetadata.h>
#include <wtqx/WTQXSourceBuffer.h>
#include <wtqx/WTQXWriter.h>

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// (tag, bytes) items of a system item metadata set.
typedef std::vector<std::pair<unsigned int, std::vector<unsigned char>>> WTQXMetadataItems;

// The SMPTE 331 user date/time stamp: a type byte (0x81 SMPTE 12M time code, 0 none) and 16 bytes.
typedef std::array<unsigned char, 17> WTQXUserStamp;

class WTQX_API WTQXSource {
public:
    virtual ~WTQXSource();
    virtual boost::shared_ptr<WTQXMasterMetadata> getMasterMetadata() = 0;
    // May be empty: the driver then makes UIDs of its own.
    virtual boost::shared_ptr<MXFUIDGenerator> getInstanceUIDGenerator() = 0;
    virtual bool hasPictureMetadata() = 0;
    virtual bool useSingleBodyPartition() = 0;
    virtual bool isCBEVideoEssence() = 0;
    virtual bool isSeekable() = 0;
    virtual bool seekEditUnit(long editUnit) = 0;
    // True when a further edit unit is ready; the getters below then describe it.
    virtual bool nextEditUnit() = 0;
    virtual WTQXUserStamp getUserStamp() = 0;
    virtual WTQXMetadataItems getPackageMetadata() = 0;
    virtual WTQXMetadataItems getPictureMetadata() = 0;
    virtual boost::shared_ptr<WTQXSourceBuffer> getD10PictureElement() = 0;
    virtual boost::shared_ptr<WTQXSourceBuffer> getD10SoundElement() = 0;
    virtual boost::shared_ptr<WTQXSourceBuffer> getDVCompoundElement() = 0;
    virtual boost::shared_ptr<WTQXSourceBuffer> getMPEGHDPictureElement() = 0;
    virtual boost::shared_ptr<WTQXSourceBuffer> getQiraRawPictureElement() = 0;
    virtual boost::shared_ptr<WTQXSourceBuffer> getAVCPictureElement() = 0;
    virtual boost::shared_ptr<WTQXSourceBuffer> getAES3SoundElement(unsigned int channel) = 0;
    virtual boost::shared_ptr<WTQXSourceBuffer> getANCDataElement() = 0;
};

class WTQX_API WTQXDriver {
public:
    virtual ~WTQXDriver();
    // start, writeEditUnits, finish.
    virtual void write(boost::shared_ptr<WTQXWriter> writer) = 0;
    // Everything before the first edit unit; the writer must be fresh.
    virtual void start(boost::shared_ptr<WTQXWriter> writer) = 0;
    // Edit units for as long as the source has them.
    virtual void writeEditUnits() = 0;
    virtual void writeEditUnit() = 0;
    // Footer, repeated header metadata or index, random index pack; ends the stream.
    virtual void finish() = 0;
};

WTQX_API boost::shared_ptr<WTQXDriver> createWTQXDriver(boost::shared_ptr<WTQXSource> source);
