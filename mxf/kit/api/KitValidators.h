// The validators a reader puts between its parsers and its caller's handlers when it has an error
// handler: each forwards every call unchanged and reports what it finds; the facts they must agree on
// live in one cross validator per read pass. Findings never stop a read.
#pragma once

#include <wtqx/MXFIndex.h>
#include <wtqx/MXFSystemItems.h>

#include <wtqx/KLVHandler.h>
#include <wtqx/MXFGCHandlers.h>
#include <wtqx/MXFStructureHandler.h>
#include <wtqx/TimecodeCalculator.h>
#include <wtqx/UMID.h>
#include <wtqx/WTQXWriter.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace labels {
// 4C.50.xx.yy with the kit's node.
util::uuid validatorCode(unsigned char hi, unsigned char lo);
} // namespace labels

// The essence format of a picture essence container label; -1 for none.
std::int32_t essenceFormatOfContainer(KLVKey const& label);

class WTQXCrossValidator {
public:
    WTQXCrossValidator();
    virtual ~WTQXCrossValidator();
    virtual void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }
    virtual void checkEssenceContainers(std::vector<KLVKey> const& batch);
    virtual void checkOperationalPattern(KLVKey const& op);
    virtual void checkBodySID(std::uint32_t const& sid);
    virtual void checkIndexSID(std::uint32_t const& sid);
    virtual void checkEditRate(MXFRational const& rate);
    virtual void checkIndexEditRate(MXFRational const& rate);
    virtual void checkUserStamp(unsigned char const* stamp, std::int64_t position);
    virtual void checkStartTimecode(std::int64_t startTimecode, std::int64_t origin, std::int64_t duration,
                                    bool dropFrame);
    virtual KLVKey const& getEssenceContainer() const { return picture_; }
    virtual KLVKey const& getSoundEssenceContainer() const { return sound_; }
    virtual void reset();

    bool isSupportedEditRate(MXFRational const& rate) const;
    bool isExpectedIndexEditRate(MXFRational const& rate) const;

private:
    void report(bool warning, unsigned char hi, unsigned char lo, std::string const& text);

    ErrorHandler* errorHandler_ = nullptr;
    std::set<KLVKey> expected_;
    std::uint32_t bodySID_ = 0;
    std::uint32_t indexSID_ = 0;
    MXFRational editRate_{0, 0};
    KLVKey picture_;
    KLVKey sound_;
    std::int64_t startTimecode_ = 0;
    std::int64_t origin_ = 0;
    std::int64_t duration_ = -1;
    bool dropFrame_ = false;
    std::shared_ptr<TimecodeCalculator> calculator_;
    bool userStampReported_ = false;
};

class WTQXStructureValidator : public MXFStructureHandler {
public:
    WTQXStructureValidator(MXFStructureHandler& target, WTQXCrossValidator& cross)
        : target_(target), cross_(cross) {}
    ~WTQXStructureValidator() override;
    void runIn(unsigned long length) override;
    void startStream() override;
    void endStream(bool aborted) override;
    void startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long packLength) override;
    void endPartition(KLVKey const& key) override;
    void randomIndex(MXFRandomIndex const& index) override;
    virtual void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }

private:
    void report(bool warning, unsigned char hi, unsigned char lo, std::string const& text);

    MXFStructureHandler& target_;
    WTQXCrossValidator& cross_;
    ErrorHandler* errorHandler_ = nullptr;
    bool headerSeen_ = false;
    bool footerSeen_ = false;
    bool randomIndexSeen_ = false;
    KLVKey headerKey_;
    bool inside_ = false;
};

class WTQXIndexValidator : public MXFIndexHandler {
public:
    WTQXIndexValidator(MXFIndexHandler& target, WTQXCrossValidator& cross) : target_(target), cross_(cross) {}
    ~WTQXIndexValidator() override;
    void startIndex() override { target_.startIndex(); }
    void endIndex() override { target_.endIndex(); }
    void handle(MXFIndexTableSegment const& segment) override;
    virtual void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }

private:
    MXFIndexHandler& target_;
    WTQXCrossValidator& cross_;
    ErrorHandler* errorHandler_ = nullptr;
};

class WTQXSystemValidator : public MXFSDTICPSystemHandler, public MXFGCStructureHandler {
public:
    WTQXSystemValidator(MXFSDTICPSystemHandler& target, WTQXCrossValidator& cross, std::int64_t firstPosition)
        : target_(target), cross_(cross), position_(firstPosition) {}
    ~WTQXSystemValidator() override;
    void systemMetadata(MXFSDTICPSystemMetadata const& m) override;
    void packageMetadata(MXFGCLocalItems const& items) override { target_.packageMetadata(items); }
    void pictureMetadata(MXFGCLocalItems const& items) override { target_.pictureMetadata(items); }
    void soundMetadata(MXFGCLocalItems const& items) override { target_.soundMetadata(items); }
    void dataMetadata(MXFGCLocalItems const& items) override { target_.dataMetadata(items); }
    void controlElement(unsigned int type, std::vector<unsigned char> const& data) override {
        target_.controlElement(type, data);
    }
    virtual void setGCStructureHandler(MXFGCStructureHandler* handler) { structure_ = handler; }
    virtual void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }

    void startEssence(unsigned long n) override;
    void endEssence() override;
    void startEditUnit() override;
    void endEditUnit() override;
    void startSlice() override;
    void endSlice() override;
    void startCBEDelta(unsigned long n) override;
    void endCBEDelta() override;
    void startVBEDelta(unsigned long n) override;
    void endVBEDelta() override;

private:
    MXFSDTICPSystemHandler& target_;
    WTQXCrossValidator& cross_;
    MXFGCStructureHandler* structure_ = nullptr;
    ErrorHandler* errorHandler_ = nullptr;
    std::int64_t position_;
    bool missingReported_ = false;
};

class Preface;
class GenericPackage;
class Track;
class FileDescriptor;
class SoundDescriptor;
class PictureDescriptor;
class AES3AudioDescriptor;
class RGBAPictureDescriptor;
class Component;
class Segment;

// Checks a decoded header-metadata model against the layout the kit's builder writes and feeds the
// cross validator the model's containers, pattern, stream ids, edit rate and start time codes. The
// model is never changed and always forwarded: preface, storage, packages, tracks and components;
// file, picture (with the MPEG, MPEG-4 studio, AVC and RGBA particulars), sound and ANC descriptors;
// odd durations of full-frame high-frame-rate essence.
class WTQXMetadataValidator : public WTQXMetadataHandler {
public:
    WTQXMetadataValidator(WTQXMetadataHandler& target, WTQXCrossValidator& cross)
        : target_(target), cross_(cross) {}
    ~WTQXMetadataValidator() override;
    void startMetadata() override { target_.startMetadata(); }
    void endMetadata() override { target_.endMetadata(); }
    void model(MXFModelObjects const& objects) override;
    void xmlMetadata(unsigned char const* bytes, unsigned long length) override {
        target_.xmlMetadata(bytes, length);
    }
    virtual void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }

private:
    struct Expect {
        std::size_t tracks;
        std::size_t sound;
        std::size_t dm;
        MXFRational rate;
        std::int64_t origin;
        std::int64_t duration;
        UMID source;
    };
    void validate(MXFModelObjects const& objects);
    void checkPackage(GenericPackage const& p, Expect const& e);
    void checkComponent(Component const& c, KLVKey const& definition, std::int64_t duration);
    void checkDMSequence(Segment const& segment);
    void checkFileDescriptor(FileDescriptor const& d, MXFRational const& rate, KLVKey const& container);
    // What the picture checks need of the file package: its edit rate, origin and duration, and
    // the essence format of the file.
    struct Timing {
        MXFRational rate;
        std::int64_t origin;
        std::int64_t duration;
        std::int32_t format;
    };
    void checkCommonPicture(PictureDescriptor const& p, Timing const& t);
    void checkMPEGPicture(PictureDescriptor const& p, Timing const& t);
    void checkRGBA(RGBAPictureDescriptor const& d);
    void checkProxySound(SoundDescriptor const& s, MXFRational const& rate);
    void checkD10Sound(SoundDescriptor const& s, MXFRational const& rate);
    void checkAES3Sound(AES3AudioDescriptor const& s, MXFRational const& rate, unsigned bits);
    void missing(bool warning, std::string const& what);
    void value(bool warning, std::string const& what);
    void count(std::string const& what);
    // An optional property that the builder always writes: a warning when it is absent.
    void present(bool has, char const* what);

    WTQXMetadataHandler& target_;
    WTQXCrossValidator& cross_;
    ErrorHandler* errorHandler_ = nullptr;
};
