// Master metadata of the formats the builder's tests write, a counting UID generator, and the model
// coded to bytes, read back, and written as a file with header and footer partitions.
#pragma once

#include "KLVReader.h"
#include "MXFGCMuxer.h"
#include "MXFWriter.h"
#include "ModelSupport.h"
#include <wtqx/GenericKLVWriter.h>
#include <wtqx/MXFMetadataCoder.h>

#include <wtqx/FileDevice.h>
#include <wtqx/WTQXKit.h>

#include <boost/iostreams/stream.hpp>
#include <boost/make_shared.hpp>

#include <sstream>
#include <string>

namespace kittest {

// Gives 1, 2, 3, ... as the last bytes of each UID, with a fixed first byte.
class CountingGenerator : public MXFUIDGenerator {
public:
    // Generators given different first bytes cannot produce the same UID, so a test can tell apart
    // what each one made.
    explicit CountingGenerator(unsigned char first = 0xA0) : first(first) {}
    // The number in the latest UID, and 0 before the first. Setting it back makes create() repeat
    // earlier UIDs.
    unsigned count = 0;
    MXFUID create() override {
        ++count;
        std::array<unsigned char, 16> b{};
        b[0] = first;
        // The count is stored with its high byte first: 258 is 0x0102, so b[14] is 1 and b[15] is
        // 2. Bytes 1 to 11 stay zero.
        b[12] = static_cast<unsigned char>(count >> 24);
        b[13] = static_cast<unsigned char>(count >> 16);
        b[14] = static_cast<unsigned char>(count >> 8);
        b[15] = static_cast<unsigned char>(count);
        return MXFUID(b);
    }
    // The reverse of create(): bytes 1 and 2 at the end give 256 + 2 = 258. The first byte is
    // ignored, so UIDs of different generators can give the same number.
    static unsigned numberOf(MXFUID const& uid) {
        auto const& b = uid.bytes();
        // The top byte is made unsigned before the shift, since a value of 128 or more shifted by
        // 24 would reach the sign bit of an int.
        return (unsigned(b[12]) << 24) | (unsigned(b[13]) << 16) | (unsigned(b[14]) << 8) | b[15];
    }

private:
    unsigned char first;
};

// What all formats have in common. Each call returns a new object, so a test may change it without
// affecting another.
inline boost::shared_ptr<WTQXDefaultMetadata> baseMetadata() {
    WTQXProductIdentification id;
    id.companyName = L"Qira";
    id.productName = L"Appliance Recorder";
    id.productVersion.majorVersion = 2;
    id.productVersion.minorVersion = 1;
    id.productVersion.releaseVersion = 1;
    id.versionString = L"2.1";
    auto m = boost::make_shared<WTQXDefaultMetadata>(id);
    m->version = 0x0103;
    // Fixed times keep the coded bytes independent of the clock, and the second's difference shows
    // if the two dates are mixed up.
    m->creationDate = MXFTimestamp(2026, 12, 18, 1, 2, 3, 0);
    m->lastModifiedDate = MXFTimestamp(2026, 12, 18, 1, 2, 4, 0);
    m->sourcePackageName = L"clip";
    m->duration = 250;
    return m;
}

// The five files the outside readers check.
inline boost::shared_ptr<WTQXDefaultMetadata> metadataFor(std::string const& name) {
    // Each branch sets only what its format needs on top of the base values.
    auto m = baseMetadata();
    if (name == "D10") {
        m->essenceFormat = ESSENCE_FORMAT_D10;
        m->editRate = RATE_25;
        m->bitRate = 50000000;
        m->aspectRatio = ASPECT_RATIO_4_3;
        // For D10 these end up as one sound track of four channels; the other formats the outside
        // readers check get one track per channel.
        m->channelCount = 4;
        m->quantizationBits = 24;
        // The start is counted in frames: 90000 / 25 = 3600 seconds, which the readers show as
        // 01:00:00:00.
        m->startTimecode = 90000;
    } else if (name == "DV") {
        m->essenceFormat = ESSENCE_FORMAT_DV;
        m->editRate = RATE_25;
        m->bitRate = 25000000;
        m->aspectRatio = ASPECT_RATIO_4_3;
        m->channelCount = 2;
        m->quantizationBits = 16;
        m->startTimecode = 90000;
    } else if (name == "MPEG2") {
        m->essenceFormat = ESSENCE_FORMAT_MPEG_ES;
        m->editRate = RATE_29_97;
        m->dropFrame = true;
        // One hour in drop-frame counting: 30 x 3600 = 108000 frame numbers, less two in each of
        // 54 minutes, 108000 - 108 = 107892. It reads 01:00:00;00 only together with dropFrame.
        m->startTimecode = 107892;
        m->bitRate = 50000000;
        m->progressive = false;
        m->profileAndLevel = 0x82;
        m->maxGOP = 15;
        m->bPictureCount = 2;
        m->channelCount = 4;
        m->quantizationBits = 24;
        m->ancData = true;
    } else if (name == "AVCHD") {
        m->essenceFormat = ESSENCE_FORMAT_AVC;
        m->editRate = RATE_25;
        m->bitRate = 50000000;
        m->progressive = true;
        m->displaySize = {1920, 1080};
        // Colour is halved in both directions, which the readers report as 4:2:0.
        m->subsampling = {2, 2};
        m->componentDepth = 8;
        // The profile goes in the high byte and the level in the low one: 100 x 256 + 40 = 25640.
        m->profileAndLevel = (100 << 8) | 40;
        m->maxGOP = 25;
        m->bPictureCount = 2;
        m->channelCount = 2;
        m->quantizationBits = 24;
        m->startTimecode = 90000;
    } else if (name == "AVCUHD") {
        m->essenceFormat = ESSENCE_FORMAT_AVC;
        m->editRate = RATE_25;
        m->bitRate = 100000000;
        m->progressive = true;
        m->displaySize = {3840, 2160};
        m->subsampling = {2, 2};
        m->componentDepth = 8;
        m->profileAndLevel = (100 << 8) | 51;
        m->maxGOP = 25;
        m->bPictureCount = 2;
        m->channelCount = 2;
        m->quantizationBits = 24;
        m->startTimecode = 90000;
        m->nrtDescriptiveMetadata = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NonRealTimeMeta/>\n";
    } else if (name == "STUDIO" || name == "STUDIO_RGB" || name == "STUDIO_XYZ") {
        // MPEG-4 studio profile 4K at 24p: CDCI, RGB or XYZ pictures under the MPEG-4 sub-descriptor.
        m->essenceFormat = ESSENCE_FORMAT_MPEG_ES;
        m->mpeg4StudioProfile = true;
        // At most one of these two flags is true; with the plain name both are false and the
        // pictures are CDCI.
        m->rgbPictureEssence = name == "STUDIO_RGB";
        m->xyzPictureEssence = name == "STUDIO_XYZ";
        m->editRate = RATE_24;
        m->progressive = true;
        m->displaySize = {4096, 2160};
        m->componentDepth = 12;
        m->bitRate = 1000000000;
        m->profileAndLevel = 0xEB; // what the builder derives for these pictures
        m->maxGOP = 1;
        m->channelCount = 4;
        m->quantizationBits = 24;
        // One hour again, at this rate: 86400 / 24 = 3600 seconds.
        m->startTimecode = 86400;
    } else if (name == "RAW") {
        m->essenceFormat = ESSENCE_FORMAT_Z83RAW;
        m->editRate = RATE_48;
        m->progressive = true;
        m->displaySize = {4096, 2160};
        m->profileAndLevel = 0x321;
        m->channelCount = 4;
        m->quantizationBits = 24;
        // At 48 frames a second an hour takes 172800 frames.
        m->startTimecode = 172800;
    } else if (name == "PROXY") {
        m->essenceFormat = ESSENCE_FORMAT_ZKPROXY;
        m->editRate = RATE_25;
        m->progressive = true;
        m->aspectRatio = ASPECT_RATIO_16_9;
        m->bitRate = 1536000;
        m->channelCount = 8;
        m->quantizationBits = 8;
        m->startTimecode = 90000;
    }
    // An unknown name arrives here with the base values alone, so a misspelt format shows up only
    // in later checks.
    return m;
}

// A header the kit's builder made from metadataFor(name), to change before it is checked: the
// preface, its file package, the descriptors and the picture's sub-descriptors.
struct KitHeader {
    explicit KitHeader(char const* name, std::uint16_t version = 0x0103)
        : KitHeader(metadataFor(name), version) {}
    // master is declared before preface and so is initialised first; build() reads it after m has
    // been moved from. Swapping the two fields would hand build() a null pointer.
    KitHeader(boost::shared_ptr<WTQXDefaultMetadata> m, std::uint16_t version)
        : master(std::move(m)), preface(build(master, version)) {}
    // The first source package in storage order, or null if there is none. multiple() and
    // picture() use the result untested, so they need a header that has one.
    boost::shared_ptr<SourcePackage> source() const {
        auto storage = preface->getContentStorage();
        for (unsigned long i = 0; i < storage->getPackageCount(); ++i)
            if (auto s = boost::dynamic_pointer_cast<SourcePackage>(storage->getPackageAt(i)))
                return s;
        return {};
    }
    boost::shared_ptr<MaterialPackage> material() const {
        auto storage = preface->getContentStorage();
        for (unsigned long i = 0; i < storage->getPackageCount(); ++i)
            if (auto m = boost::dynamic_pointer_cast<MaterialPackage>(storage->getPackageAt(i)))
                return m;
        return {};
    }
    // Null when the file package has a single descriptor of its own; picture() relies on that to
    // tell the two layouts apart.
    boost::shared_ptr<MultipleDescriptor> multiple() const {
        return boost::dynamic_pointer_cast<MultipleDescriptor>(source()->getDescriptor());
    }
    // The first sub-descriptor of type T of the multiple descriptor.
    template <class T> boost::shared_ptr<T> sub() const {
        // Needs a multiple descriptor: the result is used without a test, so callers with a single
        // descriptor go through picture() instead.
        auto md = multiple();
        for (unsigned long i = 0; i < md->getSubDescriptorCount(); ++i)
            if (auto d = boost::dynamic_pointer_cast<T>(md->getSubDescriptorAt(i)))
                return d;
        return {};
    }
    // Looks among the sub-descriptors when there are several, and otherwise takes the package's
    // own descriptor, giving null if that is not a picture.
    boost::shared_ptr<PictureDescriptor> picture() const {
        if (multiple())
            return sub<PictureDescriptor>();
        return boost::dynamic_pointer_cast<PictureDescriptor>(source()->getDescriptor());
    }
    // The first generic sub-descriptor of type T of the picture descriptor.
    template <class T> boost::shared_ptr<T> pictureSub() const {
        auto p = picture();
        // The sub-descriptors are optional, so their presence is asked before their count on each
        // pass. Without any, the loop ends at once and the result is null.
        for (unsigned long i = 0; p->hasGenericSubDescriptors() && i < p->getGenericSubDescriptorCount(); ++i)
            if (auto d = boost::dynamic_pointer_cast<T>(p->getGenericSubDescriptorAt(i)))
                return d;
        return {};
    }

    boost::shared_ptr<WTQXDefaultMetadata> master;
    boost::shared_ptr<Preface> preface;

private:
    static boost::shared_ptr<Preface> build(boost::shared_ptr<WTQXDefaultMetadata> const& m,
                                            std::uint16_t version) {
        // Has to come before the model is made from m. It changes the caller's own object, which
        // master then shares, and replaces the version from baseMetadata().
        m->version = version;
        return createWTQXMetadataModel(m);
    }
};

// The header metadata alone, coded by the kit's model coder over the kit's five registries.
inline std::string codeHeaderMetadata(boost::shared_ptr<Preface> const& preface) {
    KitRegistries registries;
    std::ostringstream out;
    {
        // The coders pass data down a chain, from model coder to byte coder to writer to string.
        // The inner block ends them before the string is read, while registries, used by address,
        // outlives them.
        GenericKLVWriter writer(out);
        MXFMetadataCoder bytes(writer);
        MXFMetadataModelCoder coder(&bytes, &registries);
        coder.startMetadata();
        coder.model(MXFModelObjects{preface});
        coder.endMetadata();
    }
    return out.str();
}

struct ParsedModel {
    MXFModelObjects objects;
    std::vector<std::string> reports;
};

// Built from the far end, because each stage takes the next one: reader, metadata parser, model
// parser, recorder. The bytes go in at the reader and finished objects come out at the recorder.
inline ParsedModel parseHeaderMetadata(std::string const& bytes) {
    KitRegistries registries;
    ParsedModel p;
    ModelRecorder recorder;
    RecordingErrorHandler errors;
    MXFMetadataModelParser modelParser(&recorder, &registries);
    // Both parsers report to the same handler, so the list holds the errors of both levels in the
    // order they arose.
    modelParser.setErrorHandler(&errors);
    MXFMetadataParser parser(modelParser);
    parser.setErrorHandler(&errors);
    GenericKLVReader reader(&parser);
    std::istringstream in(bytes);
    reader.read(in);
    p.objects = recorder.objects;
    for (Report const& r : errors.reports)
        p.reports.push_back(std::string(1, r.kind) + " " + r.text);
    return p;
}

// A file of a header partition and a footer partition, both closed and complete, each with the header
// metadata, and the random index. With `pictureKey` a body partition between them holds one edit unit
// of one empty picture element: ffprobe refuses a file in which it finds no essence element at all.
inline void writeHeaderOnlyFile(boost::shared_ptr<Preface> const& preface, std::string const& path,
                                KLVKey const* pictureKey = nullptr, std::uint32_t bodySID = 0) {
    unsigned const kag = 512;
    // A trial coding just for its length, because the partition pack states the size of the
    // metadata and is written before it.
    std::uint64_t const coded = codeHeaderMetadata(preface).size();
    wtqx::file_device device;
    device.open(path, std::ios::out, wtqx::file_device::sequentialAccess);
    boost::iostreams::stream<wtqx::file_device> out(device);
    {
        KitRegistries registries;
        MXFWriter writer(out);
        MXFStructureHandler& structure = *writer.getStructureHandler();
        structure.startStream();
        MXFPartitionValue value;
        value.majorVersion = 1;
        // The low byte of the preface's version: 0x0103 gives 3.
        value.minorVersion = static_cast<uint16_t>(preface->getVersion() & 0xFF);
        value.kagSize = kag;
        value.operationalPattern = preface->getOperationalPattern();
        value.essenceContainers = preface->getEssenceContainers();
        // Rounds up to whole KAG units while leaving at least 20 bytes for a fill item, which
        // needs room for its key and length. A coded size of 1004 gives 1535 / 512 = 2 units, 1024
        // bytes; 1005 gives 1536 / 512 = 3 units, 1536 bytes.
        value.headerByteCount = (coded + 20 + kag - 1) / kag * kag;
        for (KLVKey const& key : {CLOSED_COMPLETE_HEADER_PARTITION, COMPLETE_FOOTER_PARTITION}) {
            // Runs on the second pass, after the header partition has ended and before the footer
            // begins, which puts the body between them.
            if (pictureKey && key == COMPLETE_FOOTER_PARTITION) {
                // A copy, so that the footer keeps the header byte count and does not take over
                // the body's stream ID.
                MXFPartitionValue body = value;
                body.headerByteCount = 0;
                body.bodySID = bodySID;
                structure.startPartition(CLOSED_COMPLETE_BODY_PARTITION, body, 0);
                MXFGCMuxer gc(writer.getEssenceHandler());
                gc.getStructureHandler()->startEssence(kag);
                gc.getStructureHandler()->startEditUnit();
                // No data and length 0: the element is only a key and an empty length, enough for
                // a reader to find it.
                gc.getEssenceHandler()->pictureElement(*pictureKey, nullptr, 0);
                gc.getStructureHandler()->endEditUnit();
                gc.getStructureHandler()->endEssence();
                structure.endPartition(CLOSED_COMPLETE_BODY_PARTITION);
            }
            structure.startPartition(key, value, 0);
            // New coders for each partition, both fed the same preface, so header and footer
            // repeat the same metadata.
            MXFMetadataCoder bytes(*writer.getMetadataHandler());
            MXFMetadataModelCoder coder(&bytes, &registries);
            coder.startMetadata();
            coder.model(MXFModelObjects{preface});
            coder.endMetadata();
            structure.endPartition(key);
        }
        // Comes after the footer because a random index pack is the last item of an MXF file.
        structure.randomIndex(MXFRandomIndex());
        structure.endStream(false);
    }
    // Empties the stream's buffer into the device before closing; the writer has already gone at
    // the end of the block above.
    out.flush();
    out.close();
}

} // namespace kittest
