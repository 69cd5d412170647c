#include <wtqx/KLVHandler.h>
#include <wtqx/MXFMetadataHandler.h>

// Run by every edit-unit request (its memory reader's locator and stand-in handler): with the request path.
[[gnu::hot]] Locator::~Locator() = default;

InputLocator::InputLocator() : position_(std::streamoff(-1)) {}
InputLocator::~InputLocator() = default;
std::streampos const& InputLocator::getPosition() const {
    return position_;
}
void InputLocator::setPosition(std::streampos const& position) {
    position_ = position;
}

[[gnu::hot]] KLVHandler::~KLVHandler() = default;
ErrorHandler::~ErrorHandler() = default;
MXFMetadataHandler::~MXFMetadataHandler() = default;

[[gnu::hot]] DullKLVHandler::~DullKLVHandler() = default;
void DullKLVHandler::setLocator(Locator const&) {}
void DullKLVHandler::startStream(bool) {}
void DullKLVHandler::endStream(bool) {}
void DullKLVHandler::changeBERLengthForm(unsigned char) {}
bool DullKLVHandler::startIndividualItem(KLVKey const&, uint64_t, char*&) {
    return false;
}
void DullKLVHandler::endIndividualItem(KLVKey const&) {}
bool DullKLVHandler::startLabel(KLVKey const&) {
    return false;
}
void DullKLVHandler::endLabel(KLVKey const&) {}
bool DullKLVHandler::startUniversalSet(KLVKey const&, uint64_t) {
    return false;
}
void DullKLVHandler::endUniversalSet(KLVKey const&) {}
bool DullKLVHandler::startLocalSet(KLVKey const&, uint64_t, LocalTagType, LocalLengthType) {
    return false;
}
void DullKLVHandler::endLocalSet(KLVKey const&) {}
bool DullKLVHandler::startLocalItem(uint32_t, uint64_t, char*&) {
    return false;
}
void DullKLVHandler::endLocalItem(uint32_t) {}
bool DullKLVHandler::startFixedLengthPack(KLVKey const&, uint64_t, char*&) {
    return false;
}
void DullKLVHandler::endFixedLengthPack(KLVKey const&) {}
bool DullKLVHandler::startVariableLengthPack(KLVKey const&, uint64_t, LocalLengthType) {
    return false;
}
void DullKLVHandler::endVariableLengthPack(KLVKey const&) {}
bool DullKLVHandler::startVariableLengthItem(uint64_t, char*&) {
    return false;
}
void DullKLVHandler::endVariableLengthItem() {}
bool DullKLVHandler::startWrapper(KLVKey const&, uint64_t, unsigned char, char*&) {
    return false;
}
void DullKLVHandler::endWrapper(KLVKey const&) {}
void DullKLVHandler::value(char const*, uint64_t) {}
