// Handlers that pass events on to a target, adding one concern each. A filter never owns its target.
#pragma once

#include <wtqx/KLVHandler.h>

// The declarations of every KLVHandler event, for classes that implement them all.
#define KLV_HANDLER_EVENTS                                                                                   \
    void setLocator(Locator const& locator) override;                                                        \
    void startStream(bool accurate) override;                                                                \
    void endStream(bool aborted) override;                                                                   \
    void changeBERLengthForm(unsigned char form) override;                                                   \
    bool startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) override;                    \
    void endIndividualItem(KLVKey const& key) override;                                                      \
    bool startLabel(KLVKey const& key) override;                                                             \
    void endLabel(KLVKey const& key) override;                                                               \
    bool startUniversalSet(KLVKey const& key, uint64_t length) override;                                     \
    void endUniversalSet(KLVKey const& key) override;                                                        \
    bool startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType, LocalLengthType lengthType) \
        override;                                                                                            \
    void endLocalSet(KLVKey const& key) override;                                                            \
    bool startLocalItem(uint32_t tag, uint64_t length, char*& buffer) override;                              \
    void endLocalItem(uint32_t tag) override;                                                                \
    bool startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) override;                   \
    void endFixedLengthPack(KLVKey const& key) override;                                                     \
    bool startVariableLengthPack(KLVKey const& key, uint64_t length, LocalLengthType lengthType) override;   \
    void endVariableLengthPack(KLVKey const& key) override;                                                  \
    bool startVariableLengthItem(uint64_t length, char*& buffer) override;                                   \
    void endVariableLengthItem() override;                                                                   \
    bool startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType, char*& buffer)          \
        override;                                                                                            \
    void endWrapper(KLVKey const& key) override;                                                             \
    void value(char const* data, uint64_t size) override;

class KLVFilter : public KLVHandler {
public:
    explicit KLVFilter(KLVHandler* target = nullptr) : target_(target) {}
    ~KLVFilter() override;
    virtual void setHandler(KLVHandler* target);
    // "handler is present" when none is set.
    virtual KLVHandler& getHandler() const;

private:
    KLVHandler* target_;
};

// Forwards every event unchanged, setLocator included.
class DullKLVFilter : public KLVFilter {
public:
    explicit DullKLVFilter(KLVHandler* target = nullptr) : KLVFilter(target) {}
    ~DullKLVFilter() override;
    KLV_HANDLER_EVENTS
};

// Runs preAction and postAction around every forwarded event but setLocator.
class ActionKLVFilter : public DullKLVFilter {
public:
    explicit ActionKLVFilter(KLVHandler* target = nullptr) : DullKLVFilter(target) {}
    ~ActionKLVFilter() override;
    KLV_HANDLER_EVENTS
    virtual void preAction() = 0;
    virtual void postAction() = 0;
};

// Feeds an embedded stream into a handler that is already inside a stream: the stream events stop here.
class KLVStreamFilter : public DullKLVFilter {
public:
    explicit KLVStreamFilter(KLVHandler* target = nullptr) : DullKLVFilter(target) {}
    ~KLVStreamFilter() override;
    void setLocator(Locator const& locator) override;
    void startStream(bool accurate) override;
    void endStream(bool aborted) override;
};

// Sends each event to whichever handler getHandler names at that moment.
class KLVForwarder : public KLVHandler {
public:
    ~KLVForwarder() override;
    KLV_HANDLER_EVENTS
    virtual KLVHandler& getHandler() = 0;
};
