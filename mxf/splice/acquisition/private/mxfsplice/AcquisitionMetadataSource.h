// The acquisition metadata file: optional top-level entries (Storage, ANCLineNumber, ANCWrappingType,
// ANCPayloadSampleCoding), then "[AcquisitionMetadataChange]" sections in increasing EditUnit order,
// each replacing the sets it names from its edit unit on. The source hands out, once per edit unit,
// the sets in force.
//
// The whole file is read through once when the source is built, so a fault anywhere in it fails then
// and not after the tool has begun to change a file; the edit units are then served by a reader one
// change ahead. Failures are util::assertion_failure.
#pragma once

#include <wtqx/AcquisitionMetadata.h>

#include <mxfsplice/AcquisitionMetadataMappings.h>
#include <mxfsplice/DataFileReader.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <istream>
#include <locale>
#include <string>
#include <vector>

typedef std::vector<boost::shared_ptr<AcquisitionMetadataObject const>> AcquisitionMetadataSets;

struct ANCParameters {
    std::uint16_t lineNumber = 11;
    std::uint8_t wrappingType = 4;        // progressive-frame VANC
    std::uint8_t payloadSampleCoding = 4; // 8-bit luma samples
};

// The sets in force, one slot per kind; empty slots are absent sets. Sets are shared between
// collections and never changed once their section has ended.
struct AcquisitionMetadataCollection {
    boost::shared_ptr<LensUnitMetadata> lens;
    boost::shared_ptr<CameraUnitMetadata> camera;
    boost::shared_ptr<UserDefinedAcquisitionMetadata> stereoscopic3DRig;
    boost::shared_ptr<UserDefinedAcquisitionMetadata> cookeProtocol;
    boost::shared_ptr<UserDefinedAcquisitionMetadata> z83Camera;
    boost::shared_ptr<UserDefinedAcquisitionMetadata> flashBand;

    AcquisitionMetadataSets present() const;
};

class AcquisitionMetadataSource {
public:
    enum Storage { ANCData = 0, PictureMetadata = 1 };

    // Reads the whole stream, checks it, and reads ahead to the first change.
    explicit AcquisitionMetadataSource(boost::shared_ptr<std::istream> stream);
    ~AcquisitionMetadataSource();

    // The sets in force for the next edit unit, in slot order.
    AcquisitionMetadataSets nextEditUnit();
    int getStorage() const { return storage_; }
    ANCParameters getANCParameters() const { return ancParameters_; }

    class DataFileParser;
    class SubSectionParser;
    template <class S> class SubSectionParserImpl;

private:
    struct CheckOnly {};
    AcquisitionMetadataSource(boost::shared_ptr<std::istream> stream, CheckOnly);
    void start();

    boost::shared_ptr<std::istream> stream_;
    boost::shared_ptr<util::DataFileReader> reader_;
    boost::shared_ptr<SubSectionParser> setParser_;
    AcquisitionMetadataCollection current_;
    AcquisitionMetadataCollection pending_;
    std::int64_t pendingEditUnit_ = -1;
    std::int64_t lastEditUnit_ = -1;
    std::int64_t editUnit_ = 0;
    bool endOfInput_ = false;
    int storage_ = ANCData;
    ANCParameters ancParameters_;
};

// The entries of a set section, by kind.
class AcquisitionMetadataSource::SubSectionParser : public util::DataFileHandler {
public:
    SubSectionParser(AcquisitionMetadataCollection& pending, std::locale const& locale);
    ~SubSectionParser() override;
    void startSection(std::string const& name) override; // "valid metadata section name"
    void endSection() override;
    void entry(std::string const& name, std::string const& value) override; // "in section"

private:
    AcquisitionMetadataCollection& pending_;
    std::locale locale_;
    std::function<void(std::string const&, std::string const&)> entryHandler_;
};
