#include <wtqx/KLVFilter.h>

#include <wtqx/util/assertion.h>

KLVFilter::~KLVFilter() = default;
void KLVFilter::setHandler(KLVHandler* target) {
    target_ = target;
}
[[gnu::hot]] KLVHandler& KLVFilter::getHandler() const {
    // Every event passes here: the check's call is kept for the failure.
    if (target_ == nullptr)
        util::assertion_check(false, "handler is present");
    return *target_;
}

DullKLVFilter::~DullKLVFilter() = default;
void DullKLVFilter::setLocator(Locator const& locator) {
    getHandler().setLocator(locator);
}
[[gnu::hot]] void DullKLVFilter::startStream(bool accurate) {
    getHandler().startStream(accurate);
}
[[gnu::hot]] void DullKLVFilter::endStream(bool aborted) {
    getHandler().endStream(aborted);
}
void DullKLVFilter::changeBERLengthForm(unsigned char form) {
    getHandler().changeBERLengthForm(form);
}
bool DullKLVFilter::startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) {
    return getHandler().startIndividualItem(key, length, buffer);
}
void DullKLVFilter::endIndividualItem(KLVKey const& key) {
    getHandler().endIndividualItem(key);
}
bool DullKLVFilter::startLabel(KLVKey const& key) {
    return getHandler().startLabel(key);
}
void DullKLVFilter::endLabel(KLVKey const& key) {
    getHandler().endLabel(key);
}
bool DullKLVFilter::startUniversalSet(KLVKey const& key, uint64_t length) {
    return getHandler().startUniversalSet(key, length);
}
void DullKLVFilter::endUniversalSet(KLVKey const& key) {
    getHandler().endUniversalSet(key);
}
bool DullKLVFilter::startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                                  LocalLengthType lengthType) {
    return getHandler().startLocalSet(key, length, tagType, lengthType);
}
void DullKLVFilter::endLocalSet(KLVKey const& key) {
    getHandler().endLocalSet(key);
}
bool DullKLVFilter::startLocalItem(uint32_t tag, uint64_t length, char*& buffer) {
    return getHandler().startLocalItem(tag, length, buffer);
}
void DullKLVFilter::endLocalItem(uint32_t tag) {
    getHandler().endLocalItem(tag);
}
bool DullKLVFilter::startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) {
    return getHandler().startFixedLengthPack(key, length, buffer);
}
void DullKLVFilter::endFixedLengthPack(KLVKey const& key) {
    getHandler().endFixedLengthPack(key);
}
bool DullKLVFilter::startVariableLengthPack(KLVKey const& key, uint64_t length, LocalLengthType lengthType) {
    return getHandler().startVariableLengthPack(key, length, lengthType);
}
void DullKLVFilter::endVariableLengthPack(KLVKey const& key) {
    getHandler().endVariableLengthPack(key);
}
bool DullKLVFilter::startVariableLengthItem(uint64_t length, char*& buffer) {
    return getHandler().startVariableLengthItem(length, buffer);
}
void DullKLVFilter::endVariableLengthItem() {
    getHandler().endVariableLengthItem();
}
bool DullKLVFilter::startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType,
                                 char*& buffer) {
    return getHandler().startWrapper(key, length, wrapperType, buffer);
}
void DullKLVFilter::endWrapper(KLVKey const& key) {
    getHandler().endWrapper(key);
}
void DullKLVFilter::value(char const* data, uint64_t size) {
    getHandler().value(data, size);
}

ActionKLVFilter::~ActionKLVFilter() = default;
void ActionKLVFilter::setLocator(Locator const& locator) {
    getHandler().setLocator(locator);
}
void ActionKLVFilter::startStream(bool accurate) {
    preAction();
    getHandler().startStream(accurate);
    postAction();
}
void ActionKLVFilter::endStream(bool aborted) {
    preAction();
    getHandler().endStream(aborted);
    postAction();
}
void ActionKLVFilter::changeBERLengthForm(unsigned char form) {
    preAction();
    getHandler().changeBERLengthForm(form);
    postAction();
}
bool ActionKLVFilter::startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) {
    preAction();
    bool const result = getHandler().startIndividualItem(key, length, buffer);
    postAction();
    return result;
}
void ActionKLVFilter::endIndividualItem(KLVKey const& key) {
    preAction();
    getHandler().endIndividualItem(key);
    postAction();
}
bool ActionKLVFilter::startLabel(KLVKey const& key) {
    preAction();
    bool const result = getHandler().startLabel(key);
    postAction();
    return result;
}
void ActionKLVFilter::endLabel(KLVKey const& key) {
    preAction();
    getHandler().endLabel(key);
    postAction();
}
bool ActionKLVFilter::startUniversalSet(KLVKey const& key, uint64_t length) {
    preAction();
    bool const result = getHandler().startUniversalSet(key, length);
    postAction();
    return result;
}
void ActionKLVFilter::endUniversalSet(KLVKey const& key) {
    preAction();
    getHandler().endUniversalSet(key);
    postAction();
}
bool ActionKLVFilter::startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                                    LocalLengthType lengthType) {
    preAction();
    bool const result = getHandler().startLocalSet(key, length, tagType, lengthType);
    postAction();
    return result;
}
void ActionKLVFilter::endLocalSet(KLVKey const& key) {
    preAction();
    getHandler().endLocalSet(key);
    postAction();
}
bool ActionKLVFilter::startLocalItem(uint32_t tag, uint64_t length, char*& buffer) {
    preAction();
    bool const result = getHandler().startLocalItem(tag, length, buffer);
    postAction();
    return result;
}
void ActionKLVFilter::endLocalItem(uint32_t tag) {
    preAction();
    getHandler().endLocalItem(tag);
    postAction();
}
bool ActionKLVFilter::startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) {
    preAction();
    bool const result = getHandler().startFixedLengthPack(key, length, buffer);
    postAction();
    return result;
}
void ActionKLVFilter::endFixedLengthPack(KLVKey const& key) {
    preAction();
    getHandler().endFixedLengthPack(key);
    postAction();
}
bool ActionKLVFilter::startVariableLengthPack(KLVKey const& key, uint64_t length,
                                              LocalLengthType lengthType) {
    preAction();
    bool const result = getHandler().startVariableLengthPack(key, length, lengthType);
    postAction();
    return result;
}
void ActionKLVFilter::endVariableLengthPack(KLVKey const& key) {
    preAction();
    getHandler().endVariableLengthPack(key);
    postAction();
}
bool ActionKLVFilter::startVariableLengthItem(uint64_t length, char*& buffer) {
    preAction();
    bool const result = getHandler().startVariableLengthItem(length, buffer);
    postAction();
    return result;
}
void ActionKLVFilter::endVariableLengthItem() {
    preAction();
    getHandler().endVariableLengthItem();
    postAction();
}
bool ActionKLVFilter::startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType,
                                   char*& buffer) {
    preAction();
    bool const result = getHandler().startWrapper(key, length, wrapperType, buffer);
    postAction();
    return result;
}
void ActionKLVFilter::endWrapper(KLVKey const& key) {
    preAction();
    getHandler().endWrapper(key);
    postAction();
}
void ActionKLVFilter::value(char const* data, uint64_t size) {
    preAction();
    getHandler().value(data, size);
    postAction();
}

KLVStreamFilter::~KLVStreamFilter() = default;
void KLVStreamFilter::setLocator(Locator const&) {}
void KLVStreamFilter::startStream(bool) {}
void KLVStreamFilter::endStream(bool) {}

KLVForwarder::~KLVForwarder() = default;
void KLVForwarder::setLocator(Locator const& locator) {
    getHandler().setLocator(locator);
}
void KLVForwarder::startStream(bool accurate) {
    getHandler().startStream(accurate);
}
void KLVForwarder::endStream(bool aborted) {
    getHandler().endStream(aborted);
}
void KLVForwarder::changeBERLengthForm(unsigned char form) {
    getHandler().changeBERLengthForm(form);
}
bool KLVForwarder::startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) {
    return getHandler().startIndividualItem(key, length, buffer);
}
void KLVForwarder::endIndividualItem(KLVKey const& key) {
    getHandler().endIndividualItem(key);
}
bool KLVForwarder::startLabel(KLVKey const& key) {
    return getHandler().startLabel(key);
}
void KLVForwarder::endLabel(KLVKey const& key) {
    getHandler().endLabel(key);
}
bool KLVForwarder::startUniversalSet(KLVKey const& key, uint64_t length) {
    return getHandler().startUniversalSet(key, length);
}
void KLVForwarder::endUniversalSet(KLVKey const& key) {
    getHandler().endUniversalSet(key);
}
bool KLVForwarder::startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                                 LocalLengthType lengthType) {
    return getHandler().startLocalSet(key, length, tagType, lengthType);
}
void KLVForwarder::endLocalSet(KLVKey const& key) {
    getHandler().endLocalSet(key);
}
bool KLVForwarder::startLocalItem(uint32_t tag, uint64_t length, char*& buffer) {
    return getHandler().startLocalItem(tag, length, buffer);
}
void KLVForwarder::endLocalItem(uint32_t tag) {
    getHandler().endLocalItem(tag);
}
bool KLVForwarder::startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) {
    return getHandler().startFixedLengthPack(key, length, buffer);
}
void KLVForwarder::endFixedLengthPack(KLVKey const& key) {
    getHandler().endFixedLengthPack(key);
}
bool KLVForwarder::startVariableLengthPack(KLVKey const& key, uint64_t length, LocalLengthType lengthType) {
    return getHandler().startVariableLengthPack(key, length, lengthType);
}
void KLVForwarder::endVariableLengthPack(KLVKey const& key) {
    getHandler().endVariableLengthPack(key);
}
bool KLVForwarder::startVariableLengthItem(uint64_t length, char*& buffer) {
    return getHandler().startVariableLengthItem(length, buffer);
}
void KLVForwarder::endVariableLengthItem() {
    getHandler().endVariableLengthItem();
}
bool KLVForwarder::startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType,
                                char*& buffer) {
    return getHandler().startWrapper(key, length, wrapperType, buffer);
}
void KLVForwarder::endWrapper(KLVKey const& key) {
    getHandler().endWrapper(key);
}
void KLVForwarder::value(char const* data, uint64_t size) {
    getHandler().value(data, size);
}
