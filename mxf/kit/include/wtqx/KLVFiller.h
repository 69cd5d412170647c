// Padders: append a KLV fill item so that what was written since a start point reaches a multiple of
// an alignment (mode 0) or an exact length (mode 1). They measure with the locator they are given.
#pragma once

#include <wtqx/KLVFilter.h>

enum PaddingMode { PadToAlignment = 0, PadToLength = 1 };

class KLVFiller : public DullKLVFilter {
public:
    explicit KLVFiller(KLVHandler* target = nullptr);
    ~KLVFiller() override;

    void setLocator(Locator const& locator) override;
    void endStream(bool aborted) override;
    void changeBERLengthForm(unsigned char form) override;

    // "locator is present" when none was set.
    virtual Locator const& getLocator() const;
    virtual void setPadding(PaddingMode mode, uint64_t alignment, uint64_t paddedLength);
    virtual PaddingMode getPaddingMode() const { return mode_; }
    virtual uint64_t getAlignment() const { return alignment_; }
    virtual uint64_t getPaddedLength() const { return paddedLength_; }
    virtual void startFilledItem();
    virtual void endFilledItem();

private:
    void writeFill(uint64_t valueLength);

    Locator const* locator_;
    unsigned char form_;
    PaddingMode mode_;
    uint64_t alignment_;
    uint64_t paddedLength_;
    std::streampos start_;
    bool inFilledItem_;
};

// Makes the whole stream one filled item; the fill is written also when the stream is aborted.
class KLVStreamPadder : public KLVFiller {
public:
    explicit KLVStreamPadder(KLVHandler* target = nullptr) : KLVFiller(target) {}
    ~KLVStreamPadder() override;
    void startStream(bool accurate) override;
    void endStream(bool aborted) override;
};

// Warns once per stream about fill item keys whose version byte the stream does not expect.
class ErrorHandler;
class KLVFillItemKeyFilter : public DullKLVFilter {
public:
    KLVFillItemKeyFilter(KLVHandler* target = nullptr, unsigned char expectedMode = 0);
    ~KLVFillItemKeyFilter() override;
    virtual void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }

    void startStream(bool accurate) override;
    bool startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) override;
    void endIndividualItem(KLVKey const& key) override;
    // The check each individual item's start and end make, for a reader that hands an item on past
    // the filter.
    void check(KLVKey const& key);

private:
    unsigned char expectedMode_;
    ErrorHandler* errorHandler_;
    bool warned_;
};
