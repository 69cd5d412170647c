// Position trackers: the monitor counts the bytes the events describe (for streams that cannot tell
// their position, and for writers); the teller asks the input stream.
#pragma once

#include <wtqx/KLVFilter.h>

#include <istream>

class MonitoredLocator : public Locator {
public:
    MonitoredLocator() : position_(0) {}
    ~MonitoredLocator() override;
    std::streampos const& getPosition() const override { return position_; }
    virtual void reset() { position_ = std::streampos(0); }
    // A new offset with conversion state 0.
    void setOffset(std::streamoff offset) { position_ = std::streampos(offset); }

private:
    std::streampos position_;
};

class KLVMonitor : public KLVFilter {
public:
    explicit KLVMonitor(KLVHandler* target = nullptr);
    ~KLVMonitor() override;
    KLV_HANDLER_EVENTS
    virtual MonitoredLocator const& getLocator() const;
    virtual void resetPosition();

private:
    void advance(uint64_t n);
    void noteDeclined(bool accepted, uint64_t length);
    void settle();

    MonitoredLocator locator_;
    unsigned char lengthFieldSize_;
    unsigned char tagSize_;
    unsigned char itemLengthFieldSize_;
    unsigned char itemLengthsAreBER_;
    uint64_t pendingSkip_;
};

class KLVTeller : public KLVFilter {
public:
    explicit KLVTeller(std::istream& in, KLVHandler* target = nullptr);
    ~KLVTeller() override;
    KLV_HANDLER_EVENTS
    virtual InputLocator const& getLocator() const;

private:
    void tell();

    std::istream& in_;
    InputLocator locator_;
};
