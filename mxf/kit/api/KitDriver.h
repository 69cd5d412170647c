// The driver: one complete OP1a file from a source's edit units, through a writer, on one of two
// roads: constant bytes per edit unit (one index segment with a fixed byte count) or variable bytes
// (long-GOP pictures, index entries from an indexer, body partitions of about ten seconds).
#pragma once

#include "MXFGCIndexer.h"
#include "MetadataFilter.h"
#include <wtqx/MXFIndex.h>
#include <wtqx/MXFSystemItems.h>
#include <wtqx/MetadataSets.h>

#include <wtqx/TimecodeCalculator.h>
#include <wtqx/WTQXDriver.h>

#include <boost/optional.hpp>

#include <memory>
#include <vector>

class WTQXDriverImpl : public WTQXDriver {
public:
    // The driver's view of the master metadata: the version and dates a source leaves unset are
    // filled in, and once the file's real length is known it replaces a declared one that differs.
    class MetadataFilter : public ::MetadataFilter {
    public:
        using ::MetadataFilter::MetadataFilter;
        ~MetadataFilter() override;
        std::int64_t getDuration() override;
        void setWrittenDuration(std::int64_t d) { written_ = d; }

    private:
        boost::optional<std::int64_t> written_;
    };

    explicit WTQXDriverImpl(boost::shared_ptr<WTQXSource> source);
    ~WTQXDriverImpl() override;
    void write(boost::shared_ptr<WTQXWriter> writer) override;
    void start(boost::shared_ptr<WTQXWriter> writer) override;
    void writeEditUnits() override;
    void writeEditUnit() override;
    void finish() override;

    // Exposed for the tests of the layout rules.
    static std::uint16_t audioSamplesPerEditUnit(MXFRational const& sampleRate, MXFRational const& editRate);
    // The space a KLV item of `klvSize` bytes takes on a grid of `alignment`.
    static std::uint64_t alignedSpace(std::uint64_t klvSize, std::uint64_t alignment);
    static std::uint32_t rawFrameSize(std::uint16_t profileAndLevel, std::uint32_t displayWidth);
    static std::uint32_t avcIntraFrameSize(MXFRational const& editRate);
    static std::uint32_t indexSegmentAllowance(MXFRational const& editRate);
    static bool isIDRAccessUnit(unsigned char const* data, std::size_t size);
    // Bytes the segment takes coded, before any fill.
    static std::uint64_t codedSegmentSize(MXFIndexTableSegment const& segment);

private:
    enum class Road { constant, variable };
    enum class Kind { picture, sound, data, compound };
    enum class Getter { d10Picture, d10Sound, dvCompound, mpegPicture, rawPicture, avcPicture, aes3, anc };
    struct Element {
        Kind kind;
        Getter getter;
        KLVKey key;
        std::uint32_t channel;
        std::uint64_t space;
    };

    void requireStarted();
    Road chooseRoad();
    MetadataFilter& metadata() { return *filter_; }
    boost::shared_ptr<WTQXSourceBuffer> buffer(Getter getter, std::uint32_t channel);
    void takeGenerator();
    void writeHeaderMetadata();
    void setSystemValues(bool hasSound, bool hasANC);
    void writeSystemItem();
    void writeElement(MXFGCEssenceHandler& essence, Kind kind, KLVKey const& key,
                      boost::shared_ptr<WTQXSourceBuffer> const& buffer);
    std::uint32_t channelBytes(std::uint32_t channel, bool channelRate);
    bool durationMismatch();
    void reopenHeader(MXFPartitionValue header);

    void startConstantRoad();
    void writeConstantEditUnit();
    void finishConstantRoad();

    void startVariableRoad();
    void writeVariableEditUnit();
    void finishVariableRoad();
    void newVariablePartition(bool atKeyPicture);
    std::uint64_t keptIndexBytes() const;
    std::uint32_t variableHeaderByteCount();

    boost::shared_ptr<WTQXSource> source_;
    boost::shared_ptr<MetadataFilter> filter_;
    boost::shared_ptr<WTQXWriter> writer_;
    std::uint64_t editUnits_;
    bool pictureMetadata_;
    MXFPartitionValue pack_;
    MXFPartitionValue headerPack_;
    MXFIndexTableSegment segment_;
    MXFSDTICPSystemMetadata system_;
    boost::shared_ptr<MXFUIDGenerator> generator_;
    std::shared_ptr<TimecodeCalculator> calculator_;
    KLVKey headerKey_;
    KLVKey bodyKey_;
    std::int32_t format_;

    // Constant road.
    std::vector<Element> elements_;

    // Variable road.
    std::int32_t partitionLimit_;
    std::int32_t unitsInPartition_;
    std::unique_ptr<MXFMPEGIndexer> mpegIndexer_;
    std::unique_ptr<MXFAVCIndexer> avcIndexer_;
    bool singleBodyPartition_;
    std::vector<MXFIndexTableSegment> kept_;
    std::vector<std::uint64_t> channelSpaces_;
};
