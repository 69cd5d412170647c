// The append tool's source of new material: a dat file names the essence, its index, the sound files,
// the XML and the acquisition metadata, and sets the master metadata; the source reads them edit unit
// by edit unit for the kit's driver.
//
// Use: construct, initialize() once (loads and checks the dat file), then nextEditUnit() until it
// returns false, writing each edit unit through the driver in between. Every failure is raised as
// util::assertion_failure ("assertion failure: " and the condition) or std::ios_base::failure
// ("cannot open " and the path); after a failure the source is finished.
#pragma once

#include <wtqx/MXFUIDGenerator.h>
#include <wtqx/TimecodeCalculator.h>
#include <wtqx/UMID.h>
#include <wtqx/WTQXDriver.h>
#include <wtqx/WTQXMasterMetadata.h>
#include <wtqxutil/WTQXDefaultBuffer.h>

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AcquisitionMetadataSource;
class MXFAcquisitionMetadataModelCoder;

class DataSource : public WTQXSource {
public:
    // Stores the arguments only. identificationFromDataFile false: the given identification replaces
    // what the dat file sets. datFilePath should be absolute: the names in the file are taken
    // relative to its folder.
    DataSource(WTQXProductIdentification const& identification, bool identificationFromDataFile,
               std::string const& datFilePath, bool verbose, bool extendedUMID);
    ~DataSource() override;

    // WTQXSource, in slot order.
    boost::shared_ptr<WTQXMasterMetadata> getMasterMetadata() override;    // "is initialized"
    boost::shared_ptr<MXFUIDGenerator> getInstanceUIDGenerator() override; // "is initialized"
    bool hasPictureMetadata() override;
    bool useSingleBodyPartition() override;
    bool isCBEVideoEssence() override;
    bool isSeekable() override;                // false
    bool seekEditUnit(long editUnit) override; // "is seekable"
    bool nextEditUnit() override;
    WTQXUserStamp getUserStamp() override;                                   // "has data"
    WTQXMetadataItems getPackageMetadata() override;                         // "has data"
    WTQXMetadataItems getPictureMetadata() override;                         // "has data"
    boost::shared_ptr<WTQXSourceBuffer> getD10PictureElement() override;     // "has D-10 essence"
    boost::shared_ptr<WTQXSourceBuffer> getD10SoundElement() override;       // "has D-10 essence"
    boost::shared_ptr<WTQXSourceBuffer> getDVCompoundElement() override;     // "has DV essence"
    boost::shared_ptr<WTQXSourceBuffer> getMPEGHDPictureElement() override;  // "has MPEG HD essence"
    boost::shared_ptr<WTQXSourceBuffer> getQiraRawPictureElement() override; // "has Qira Raw essence"
    boost::shared_ptr<WTQXSourceBuffer> getAVCPictureElement() override;     // "has AVC essence"
    boost::shared_ptr<WTQXSourceBuffer> getAES3SoundElement(unsigned int channel) override; // "valid channel"
    boost::shared_ptr<WTQXSourceBuffer> getANCDataElement() override; // empty before the first

    // Loads the dat file (loadDataFile), builds the repeatable UID generator, the timecode
    // calculator and the buffers; position 0.
    virtual void initialize();
    // The XML metadata document, when it goes to the kit as its own item; "is initialized".
    virtual std::vector<unsigned char> const& getXMLMetadata();
    // AVC material is written without body partitions.
    virtual bool useNoBodyPartitions();
    // Reads and checks the dat file, opening every file it names; the master metadata it describes.
    virtual boost::shared_ptr<WTQXDefaultMetadata> loadDataFile();
    // The fixed element size of the primary essence, 0 when it varies.
    virtual std::uint32_t getPrimaryElementSize();

    // The dat file's handler: entries into opened files, lists and master metadata.
    class DataFileParser;

private:
    struct File {
        std::string path;
        boost::shared_ptr<std::istream> stream;
        std::int64_t remaining = -1; // bytes left to read, -1 when the stream cannot tell
    };

    void requireInitialized() const;
    void requireData() const;
    bool deliver();
    std::string readTimecode();
    bool readElementSize(std::uint32_t& size);
    void readSound();
    void readAcquisitionMetadata();
    void openEssence(File& file);
    static void readElement(File& file, WTQXDefaultBuffer& buffer, std::uint64_t size);

    WTQXProductIdentification identification_;
    bool identificationFromDataFile_;
    bool verbose_;
    bool extendedUMID_;
    File datFile_;
    File xmlMetadata_;
    File primaryEssence_;
    File primaryEssenceIndex_;
    std::vector<File> soundEssence_;
    boost::shared_ptr<AcquisitionMetadataSource> acquisition_;
    std::map<std::int64_t, std::int64_t> discontinuities_;

    std::int64_t position_ = -1;
    boost::shared_ptr<WTQXDefaultMetadata> metadata_;
    boost::shared_ptr<MXFUIDGenerator> uidGenerator_;
    std::vector<unsigned char> xmlBytes_;
    std::shared_ptr<TimecodeCalculator> timecodeCalculator_;
    std::array<unsigned char, 4> timecode_{}; // frames, seconds, minutes, hours
    UMID umid_;
    boost::shared_ptr<WTQXDefaultBuffer> primaryBuffer_;
    std::vector<boost::shared_ptr<WTQXDefaultBuffer>> soundBuffers_;
    boost::shared_ptr<WTQXDefaultBuffer> ancBuffer_;
    WTQXMetadataItems pictureMetadata_;
    boost::shared_ptr<MXFAcquisitionMetadataModelCoder> acquisitionCoder_;

    friend class DataFileParser;
};
