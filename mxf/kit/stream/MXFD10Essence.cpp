#include "MXFD10Essence.h"

#include <wtqx/util/assertion.h>

namespace {

KLVKey label(unsigned char b8, unsigned char b9, unsigned char b10, unsigned char b11, unsigned char b12,
             unsigned char b13, unsigned char b14, unsigned char b15) {
    return KLVKey(std::array<unsigned char, 16>{0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, b8, b9, b10,
                                                b11, b12, b13, b14, b15});
}

KLVKey essenceContainer(unsigned char variant, bool extended) {
    return label(0x0D, 0x01, 0x03, 0x01, 0x02, 0x01, variant, extended ? 0x02 : 0x01);
}

KLVKey pictureCoding(unsigned char variant) {
    return label(0x04, 0x01, 0x02, 0x02, 0x01, 0x02, 0x01, variant);
}

MXFD10PictureLayout const Layout625{304, 304, 288, 16, {7, 320}};
MXFD10PictureLayout const Layout525{256, 256, 243, 13, {7, 270}};

unsigned char bitRateIndex(uint32_t bitRate) {
    switch (bitRate) {
    case 50000000:
        return 0;
    case 40000000:
        return 1;
    case 30000000:
        return 2;
    }
    util::assertion_check(false, "valid bit rate");
    return 0;
}

uint32_t partSize(uint32_t elementSize) {
    return (elementSize + 40 + 511) / 512 * 512;
}

} // namespace

MXFD10SoundParameters::~MXFD10SoundParameters() = default;
MXFD10Parameters::~MXFD10Parameters() = default;
MXFD10EssenceHandler::~MXFD10EssenceHandler() = default;

uint32_t MXFD10Parameters::getPicturePartSize() const {
    return partSize(getPictureElementSize());
}
uint32_t MXFD10Parameters::getSoundPartSize() const {
    return partSize(getSoundParameters().getMaxElementSize());
}

RegularSoundParameters::RegularSoundParameters(unsigned frameRate) : frameRate_(frameRate) {}
unsigned RegularSoundParameters::getMaxSamplesPerFrame() const {
    util::assertion_check(frameRate_ != 0 && 48000 % frameRate_ == 0, "integer sample count per frame");
    return 48000 / frameRate_;
}
unsigned RegularSoundParameters::getSamplesPerFrame(int) const {
    return getMaxSamplesPerFrame();
}
unsigned RegularSoundParameters::getSequencePosition(int) const {
    return 0;
}

unsigned NTSCSoundParameters::getMaxSamplesPerFrame() const {
    return 1602;
}
unsigned NTSCSoundParameters::getSamplesPerFrame(int frame) const {
    return getSequencePosition(frame) % 2 == 1 ? 1602 : 1601;
}
unsigned NTSCSoundParameters::getSequencePosition(int frame) const {
    int const r = frame % 5;
    return unsigned(r < 0 ? r + 5 : r) + 1;
}

RegularParameters::RegularParameters(uint32_t bitRate, unsigned frameRate)
    : bitRate_(bitRate), frameRate_(frameRate), sound_(frameRate) {}

unsigned char RegularParameters::variant() const {
    unsigned char const index = bitRateIndex(bitRate_);
    util::assertion_check(frameRate_ == 25, "valid frame rate");
    return static_cast<unsigned char>(1 + 2 * index);
}
KLVKey RegularParameters::getEssenceContainer(bool extended) const {
    return essenceContainer(variant(), extended);
}
MXFRational RegularParameters::getEditRate() const {
    return MXFRational{int(frameRate_), 1};
}
uint8_t RegularParameters::getContentPackageRate() const {
    static unsigned const rates[][2] = {{24, 2},  {25, 4},  {30, 6},  {48, 8},  {50, 10},  {60, 12},
                                        {72, 14}, {75, 16}, {90, 18}, {96, 20}, {100, 22}, {120, 24}};
    for (auto const& r : rates)
        if (r[0] == frameRate_)
            return static_cast<uint8_t>(r[1]);
    util::assertion_check(false, "valid frame rate");
    return 0;
}
uint32_t RegularParameters::getPictureElementSize() const {
    util::assertion_check(frameRate_ != 0, "valid frame rate");
    return bitRate_ / frameRate_ / 8;
}
MXFD10PictureLayout const& RegularParameters::getPictureLayout() const {
    util::assertion_check(frameRate_ == 25, "valid frame rate");
    return Layout625;
}
KLVKey RegularParameters::getPictureEssenceCoding() const {
    return pictureCoding(variant());
}
KLVKey RegularParameters::getCaptureGamma() const {
    util::assertion_check(frameRate_ == 25, "valid frame rate");
    return label(0x04, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00);
}

NTSCParameters::NTSCParameters(uint32_t bitRate) : bitRate_(bitRate) {}

unsigned char NTSCParameters::variant() const {
    return static_cast<unsigned char>(2 + 2 * bitRateIndex(bitRate_));
}
KLVKey NTSCParameters::getEssenceContainer(bool extended) const {
    return essenceContainer(variant(), extended);
}
MXFRational NTSCParameters::getEditRate() const {
    return MXFRational{30000, 1001};
}
uint8_t NTSCParameters::getContentPackageRate() const {
    return 7;
}
uint32_t NTSCParameters::getPictureElementSize() const {
    return uint32_t(uint64_t(bitRate_) * 1001 / 240000);
}
MXFD10PictureLayout const& NTSCParameters::getPictureLayout() const {
    return Layout525;
}
KLVKey NTSCParameters::getPictureEssenceCoding() const {
    return pictureCoding(variant());
}
KLVKey NTSCParameters::getCaptureGamma() const {
    return label(0x04, 0x01, 0x01, 0x01, 0x01, 0x02, 0x00, 0x00);
}

std::unique_ptr<MXFD10Parameters> createD10Parameters(KLVKey const& container) {
    static uint32_t const bitRates[3] = {50000000, 40000000, 30000000};
    for (unsigned char variant = 1; variant <= 6; ++variant) {
        KLVKey candidate = essenceContainer(variant, false);
        candidate[15] = container[15];
        if (candidate != container)
            continue;
        uint32_t const bitRate = bitRates[(variant - 1) / 2];
        if (variant % 2 == 1)
            return std::unique_ptr<MXFD10Parameters>(new RegularParameters(bitRate, 25));
        return std::unique_ptr<MXFD10Parameters>(new NTSCParameters(bitRate));
    }
    return nullptr;
}

// ---- coder ------------------------------------------------------------------------------------

MXFD10EssenceCoder::MXFD10EssenceCoder(KLVHandler& output)
    : muxer_(&output), systemCoder_(*muxer_.getSystemHandler()) {}
MXFD10EssenceCoder::~MXFD10EssenceCoder() = default;

void MXFD10EssenceCoder::startEssence() {
    muxer_.getStructureHandler()->startEssence(512);
}
void MXFD10EssenceCoder::endEssence() {
    muxer_.getStructureHandler()->endEssence();
}

void MXFD10EssenceCoder::systemItem(MXFSDTICPSystemMetadata const& pack, MXFGCLocalItems const& items) {
    if (!parameters_) {
        parameters_ = createD10Parameters(pack.label);
        util::assertion_check(parameters_ != nullptr, "valid D-10 essenceContainer");
    }
    MXFGCStructureHandler& structure = *muxer_.getStructureHandler();
    structure.startEditUnit();
    structure.startSlice();
    structure.startCBEDelta(512);
    MXFSDTICPSystemMetadata m;
    m.systemMetadataBitmap = 0x4C;
    if (pack.creationDateTimeStamp[0] != 0)
        m.systemMetadataBitmap |= 0x20;
    if (pack.userDateTimeStamp[0] != 0)
        m.systemMetadataBitmap |= 0x10;
    m.contentPackageRate = parameters_->getContentPackageRate();
    m.contentPackageType = 0;
    m.continuityCount = pack.continuityCount;
    m.channelHandle = 0;
    m.label = parameters_->getEssenceContainer(false);
    m.creationDateTimeStamp = pack.creationDateTimeStamp;
    m.userDateTimeStamp = pack.userDateTimeStamp;
    systemCoder_.systemMetadata(m);
    systemCoder_.packageMetadata(items);
    structure.endCBEDelta();
}

void MXFD10EssenceCoder::pictureItem(unsigned char const* data, unsigned long length) {
    util::assertion_check(parameters_ != nullptr, "parameters are present");
    MXFGCStructureHandler& structure = *muxer_.getStructureHandler();
    structure.startCBEDelta(parameters_->getPicturePartSize());
    muxer_.getEssenceHandler()->pictureElement(labels::D10PictureElementKey, data, length);
    structure.endCBEDelta();
}

void MXFD10EssenceCoder::soundItem(unsigned char const* data, unsigned long length) {
    util::assertion_check(parameters_ != nullptr, "parameters are present");
    MXFGCStructureHandler& structure = *muxer_.getStructureHandler();
    structure.startCBEDelta(parameters_->getSoundPartSize());
    muxer_.getEssenceHandler()->soundElement(labels::D10SoundElementKey, data, length);
    structure.endCBEDelta();
    structure.endSlice();
    structure.endEditUnit();
}

// ---- parser -----------------------------------------------------------------------------------

class MXFD10EssenceParser::StructureForwarder : public DullMXFGCStructureHandler {
public:
    explicit StructureForwarder(MXFD10EssenceHandler& target) : target_(target) {}
    void startEssence(unsigned long) override { target_.startEssence(); }
    void endEssence() override { target_.endEssence(); }

private:
    MXFD10EssenceHandler& target_;
};

class MXFD10EssenceParser::SystemForwarder : public MXFSDTICPSystemHandler {
public:
    explicit SystemForwarder(MXFD10EssenceHandler& target) : target_(target) {}
    void systemMetadata(MXFSDTICPSystemMetadata const& m) override { pack_ = m; }
    void packageMetadata(MXFGCLocalItems const& items) override { target_.systemItem(pack_, items); }
    void pictureMetadata(MXFGCLocalItems const&) override {}
    void soundMetadata(MXFGCLocalItems const&) override {}
    void dataMetadata(MXFGCLocalItems const&) override {}
    void controlElement(unsigned int, std::vector<unsigned char> const&) override {}

private:
    MXFD10EssenceHandler& target_;
    MXFSDTICPSystemMetadata pack_;
};

class MXFD10EssenceParser::EssenceForwarder : public MXFGCEssenceHandler {
public:
    explicit EssenceForwarder(MXFD10EssenceHandler& target) : target_(target) {}
    bool wantsEssence(KLVKey const& key, unsigned long, unsigned char*&) override {
        return key == labels::D10PictureElementKey || key == labels::D10SoundElementKey;
    }
    void pictureElement(KLVKey const&, unsigned char const* data, unsigned long length) override {
        target_.pictureItem(data, length);
    }
    void soundElement(KLVKey const&, unsigned char const* data, unsigned long length) override {
        target_.soundItem(data, length);
    }
    void dataElement(KLVKey const&, unsigned char const*, unsigned long) override {}
    void compoundElement(KLVKey const&, unsigned char const*, unsigned long) override {}
    void changeBERLengthForm(unsigned char) override {}

private:
    MXFD10EssenceHandler& target_;
};

MXFD10EssenceParser::MXFD10EssenceParser(MXFD10EssenceHandler& target)
    : splitter_(new MXFGCSplitter), structure_(new StructureForwarder(target)),
      system_(new SystemForwarder(target)), systemParser_(new MXFSDTICPSystemParser(*system_)),
      essence_(new EssenceForwarder(target)) {
    splitter_->setStructureHandler(structure_.get());
    splitter_->setSystemHandler(systemParser_.get());
    splitter_->setEssenceHandler(essence_.get());
}

MXFD10EssenceParser::~MXFD10EssenceParser() = default;

KLVHandler& MXFD10EssenceParser::getHandler() {
    return *splitter_;
}
