#include "AppendingFileSource.h"

#include <wtqx/WTQXKit.h>

#include <boost/make_shared.hpp>

AppendingFileSource::AppendingFileSource(boost::shared_ptr<FileSource> fileSource,
                                         boost::shared_ptr<WTQXSource> dataSource)
    : current_(fileSource), fileSource_(std::move(fileSource)), dataSource_(std::move(dataSource)) {}

boost::shared_ptr<WTQXMasterMetadata> AppendingFileSource::getMasterMetadata() {
    if (!masterMetadata_) {
        boost::shared_ptr<WTQXMasterMetadata> const from = current_->getMasterMetadata();
        util::assertion_check(from != nullptr, "master metadata is present");
        masterMetadata_ = boost::make_shared<WTQXDefaultMetadata>(*from);
    }
    return masterMetadata_;
}

boost::shared_ptr<MXFUIDGenerator> AppendingFileSource::getInstanceUIDGenerator() {
    return current_->getInstanceUIDGenerator();
}
bool AppendingFileSource::hasPictureMetadata() {
    return current_->hasPictureMetadata();
}
bool AppendingFileSource::useSingleBodyPartition() {
    return current_->useSingleBodyPartition();
}
bool AppendingFileSource::isCBEVideoEssence() {
    return current_->isCBEVideoEssence();
}
bool AppendingFileSource::isSeekable() {
    return current_->isSeekable();
}
bool AppendingFileSource::seekEditUnit(long editUnit) {
    return current_->seekEditUnit(editUnit);
}
bool AppendingFileSource::nextEditUnit() {
    return current_->nextEditUnit();
}
WTQXUserStamp AppendingFileSource::getUserStamp() {
    return current_->getUserStamp();
}
WTQXMetadataItems AppendingFileSource::getPackageMetadata() {
    return current_->getPackageMetadata();
}
WTQXMetadataItems AppendingFileSource::getPictureMetadata() {
    return current_->getPictureMetadata();
}
boost::shared_ptr<WTQXSourceBuffer> AppendingFileSource::getD10PictureElement() {
    return current_->getD10PictureElement();
}
boost::shared_ptr<WTQXSourceBuffer> AppendingFileSource::getD10SoundElement() {
    return current_->getD10SoundElement();
}
boost::shared_ptr<WTQXSourceBuffer> AppendingFileSource::getDVCompoundElement() {
    return current_->getDVCompoundElement();
}
boost::shared_ptr<WTQXSourceBuffer> AppendingFileSource::getMPEGHDPictureElement() {
    return current_->getMPEGHDPictureElement();
}
boost::shared_ptr<WTQXSourceBuffer> AppendingFileSource::getQiraRawPictureElement() {
    return current_->getQiraRawPictureElement();
}
boost::shared_ptr<WTQXSourceBuffer> AppendingFileSource::getAVCPictureElement() {
    return current_->getAVCPictureElement();
}
boost::shared_ptr<WTQXSourceBuffer> AppendingFileSource::getAES3SoundElement(unsigned int channel) {
    return current_->getAES3SoundElement(channel);
}
boost::shared_ptr<WTQXSourceBuffer> AppendingFileSource::getANCDataElement() {
    return current_->getANCDataElement();
}

void AppendingFileSource::endVerifying() {
    if (dataSource_)
        current_ = dataSource_;
}

void AppendingFileSource::setDuration(long duration) {
    util::assertion_check(masterMetadata_ != nullptr, "metadata set");
    masterMetadata_->duration = duration;
}

void checkAppendConsistency(WTQXMasterMetadata& f, WTQXMasterMetadata& d) {
    using util::assertion_check;
    assertion_check(f.getEssenceFormat() == d.getEssenceFormat(), "same essence format");
    assertion_check(f.getDisplaySize() == d.getDisplaySize(), "same display size");
    assertion_check(rationalEquals(f.getEditRate(), d.getEditRate()), "same edit rate");
    assertion_check(f.getBitRate() == d.getBitRate(), "same bit rate");
    assertion_check(f.hasANCData() == d.hasANCData(), "same ANC data");
    assertion_check(f.isProgressive() == d.isProgressive(), "same progressive");
    assertion_check(rationalEquals(f.getAspectRatio(), d.getAspectRatio()), "same aspect ratio");
    assertion_check(f.getChannelCount() == d.getChannelCount(), "same channel count");
    assertion_check(f.getQuantizationBits() == d.getQuantizationBits(), "same quantization bits");
    for (std::uint32_t channel = 0; channel < f.getChannelCount(); ++channel)
        assertion_check(rationalEquals(f.getAudioSamplingRate(channel), d.getAudioSamplingRate(channel)),
                        "same audio sampling rate");
    std::int32_t const format = f.getEssenceFormat();
    if (format == ESSENCE_FORMAT_MPEG_ES) {
        assertion_check(f.isMPEG4StudioProfile() == d.isMPEG4StudioProfile(),
                        "same is mpeg 4 studio profile");
        if (f.isMPEG4StudioProfile()) {
            assertion_check(f.isRGBPictureEssence() == d.isRGBPictureEssence(), "same colour space");
            assertion_check(f.isXYZPictureEssence() == d.isXYZPictureEssence(), "same colour space");
        }
        assertion_check(f.getComponentDepth() == d.getComponentDepth(), "same component depth");
        assertion_check(f.getSubsampling() == d.getSubsampling(), "same sub-sampling");
        assertion_check(f.getProfileAndLevel() == d.getProfileAndLevel(), "same profile and level");
        assertion_check(f.isHalfVerticalResolution() == d.isHalfVerticalResolution(),
                        "same half vertical resolution");
    } else if (format == ESSENCE_FORMAT_AVC) {
        assertion_check(f.getProfileAndLevel() == d.getProfileAndLevel(), "same profile and level");
        assertion_check(f.getProfileConstraint() == d.getProfileConstraint(), "same profile constraint");
    } else if (format == ESSENCE_FORMAT_Z83RAW) {
        assertion_check(f.getProfileAndLevel() == d.getProfileAndLevel(), "same profile and level");
    }
}
