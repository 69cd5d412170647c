// The acquisition metadata of an edit unit as metadata items: the coder turns set objects into items
// of type 0x88 (each one KLV local set with 2-byte tags and lengths), the parser turns such items back
// into set objects. Warnings go to the error handler when one is set.
#pragma once

#include <wtqx/AcquisitionFactories.h>

#include <wtqx/Export.h>
#include <wtqx/KLVHandler.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

typedef std::pair<std::uint32_t, std::vector<unsigned char>> MXFMetadataItem;
typedef std::vector<MXFMetadataItem> MXFMetadataItems;
typedef std::vector<boost::shared_ptr<AcquisitionMetadataObject const>> MXFAcquisitionSets;

// The item type of acquisition metadata.
constexpr std::uint32_t AcquisitionMetadataItemType = 0x88;

class MXFAcquisitionMetadataModelCoder {
public:
    virtual ~MXFAcquisitionMetadataModelCoder();
    virtual void setErrorHandler(boost::shared_ptr<ErrorHandler> handler) = 0;
    // One item per set, in order ("valid acquisition metadata type").
    virtual MXFMetadataItems code(MXFAcquisitionSets const& sets) = 0;
};

class MXFAcquisitionMetadataModelParser {
public:
    virtual ~MXFAcquisitionMetadataModelParser();
    virtual void setErrorHandler(boost::shared_ptr<ErrorHandler> handler) = 0;
    // The sets of the items of type 0x88, in the order their sets end; a broken KLV stream throws
    // KLVElement::parse_error.
    virtual std::vector<boost::shared_ptr<AcquisitionMetadataObject>>
    parse(MXFMetadataItems const& items) = 0;
};

class MXFAcquisitionMetadataModelCoderImpl : public MXFAcquisitionMetadataModelCoder {
public:
    MXFAcquisitionMetadataModelCoderImpl();
    ~MXFAcquisitionMetadataModelCoderImpl() override;
    void setErrorHandler(boost::shared_ptr<ErrorHandler> handler) override;
    MXFMetadataItems code(MXFAcquisitionSets const& sets) override;

private:
    MXFAcquisitionMetadataModelFactory registry_;
    boost::shared_ptr<ErrorHandler> errorHandler_;
};

class MXFAcquisitionMetadataModelParserImpl : public MXFAcquisitionMetadataModelParser {
public:
    // Collects the items of each acquisition set and has the registry make its object.
    class MetadataGrabber : public DullKLVHandler {
    public:
        explicit MetadataGrabber(MXFAcquisitionMetadataModelFactory* registry) : registry_(registry) {}
        ~MetadataGrabber() override;
        void setErrorHandler(boost::shared_ptr<ErrorHandler> handler) { errorHandler_ = std::move(handler); }
        void setOutput(std::vector<boost::shared_ptr<AcquisitionMetadataObject>>* output) {
            output_ = output;
        }
        bool startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                           LocalLengthType lengthType) override;
        void endLocalSet(KLVKey const& key) override;
        bool startLocalItem(uint32_t tag, uint64_t length, char*& buffer) override;
        void endLocalItem(uint32_t tag) override;
        void value(char const* data, uint64_t size) override;

    private:
        void warn(util::uuid const& code, std::string const& text) const;

        MXFAcquisitionMetadataModelFactory* registry_;
        MXFPrimedSet current_;
        boost::shared_ptr<ErrorHandler> errorHandler_;
        std::map<KLVKey, std::map<std::uint16_t, KLVKey>> primerCache_;
        std::map<std::uint16_t, KLVKey>* tagTable_ = nullptr;
        std::vector<unsigned char>* item_ = nullptr;
        std::vector<boost::shared_ptr<AcquisitionMetadataObject>>* output_ = nullptr;
    };

    MXFAcquisitionMetadataModelParserImpl();
    ~MXFAcquisitionMetadataModelParserImpl() override;
    void setErrorHandler(boost::shared_ptr<ErrorHandler> handler) override;
    std::vector<boost::shared_ptr<AcquisitionMetadataObject>> parse(MXFMetadataItems const& items) override;

private:
    MXFAcquisitionMetadataModelFactory registry_;
    MetadataGrabber grabber_;
    boost::shared_ptr<ErrorHandler> errorHandler_;
};

WTQX_API boost::shared_ptr<MXFAcquisitionMetadataModelCoder> createMXFAcquisitionMetadataModelCoder();
WTQX_API boost::shared_ptr<MXFAcquisitionMetadataModelParser> createMXFAcquisitionMetadataModelParser();

// The three warnings (4C.4C.03.02, 4C.4C.04.01, 4C.4C.04.02).
namespace acquisition {
extern util::uuid const UnsupportedDarkKey;
extern util::uuid const DuplicateItem;
extern util::uuid const UnrecognizedItem;
} // namespace acquisition
