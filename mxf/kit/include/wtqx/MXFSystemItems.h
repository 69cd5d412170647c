// System items of the generic container: the content-package (SDTI-CP) system item that D-10 and
// other content-package essence open each edit unit with, and the disc-proxy item that tells the
// frames and time codes an edit unit of a proxy file covers.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/KLVHandler.h>
#include <wtqx/MXFGCHandlers.h>

#include <array>
#include <cstdint>
#include <vector>

struct MXFSDTICPSystemMetadata {
    uint8_t systemMetadataBitmap = 0;
    uint8_t contentPackageRate = 0;
    uint8_t contentPackageType = 0;
    uint16_t continuityCount = 0;
    uint16_t channelHandle = 0;
    KLVKey label;
    std::array<unsigned char, 17> creationDateTimeStamp{};
    std::array<unsigned char, 17> userDateTimeStamp{};
};

// The 57-byte pack value in wire order (the channel handle before the continuity count).
std::vector<unsigned char> codeSDTICPSystemMetadata(MXFSDTICPSystemMetadata const& m);
// Exactly 57 bytes; fails as the value decoders do.
MXFSDTICPSystemMetadata parseSDTICPSystemMetadata(std::vector<unsigned char> const& bytes);

class WTQX_API MXFSDTICPSystemHandler {
public:
    virtual ~MXFSDTICPSystemHandler();
    virtual void systemMetadata(MXFSDTICPSystemMetadata const& m) = 0;
    virtual void packageMetadata(MXFGCLocalItems const& items) = 0;
    virtual void pictureMetadata(MXFGCLocalItems const& items) = 0;
    virtual void soundMetadata(MXFGCLocalItems const& items) = 0;
    virtual void dataMetadata(MXFGCLocalItems const& items) = 0;
    virtual void controlElement(unsigned int type, std::vector<unsigned char> const& data) = 0;
};

class MXFSDTICPSystemCoder : public MXFSDTICPSystemHandler {
public:
    explicit MXFSDTICPSystemCoder(MXFGCSystemHandler& target) : target_(target) {}
    ~MXFSDTICPSystemCoder() override;
    void systemMetadata(MXFSDTICPSystemMetadata const& m) override;
    void packageMetadata(MXFGCLocalItems const& items) override;
    void pictureMetadata(MXFGCLocalItems const& items) override;
    void soundMetadata(MXFGCLocalItems const& items) override;
    void dataMetadata(MXFGCLocalItems const& items) override;
    void controlElement(unsigned int type, std::vector<unsigned char> const& data) override;

private:
    void metadataSet(unsigned char type, MXFGCLocalItems const& items);

    MXFGCSystemHandler& target_;
};

class MXFSDTICPSystemParser : public MXFGCSystemHandler {
public:
    explicit MXFSDTICPSystemParser(MXFSDTICPSystemHandler& target) : target_(target) {}
    ~MXFSDTICPSystemParser() override;
    bool wantsSystemElement(KLVKey const& key) override;
    void localSetElement(KLVKey const& key, MXFGCLocalItems const& items) override;
    void fixedPackElement(KLVKey const& key, std::vector<unsigned char> const& value) override;
    void variablePackElement(KLVKey const& key,
                             std::vector<std::vector<unsigned char>> const& items) override;
    virtual void setErrorHandler(ErrorHandler* handler);

private:
    void report(bool warning, util::uuid const& code, std::string const& text);

    MXFSDTICPSystemHandler& target_;
    ErrorHandler* errorHandler_ = nullptr;
    int state_ = 0;
    bool seen_[4] = {};
};

namespace labels {
inline constexpr KLVKey SDTICPControlElementKey = KLVKey(std::array<unsigned char, 16>{
    0x06, 0x0E, 0x2B, 0x34, 0x02, 0x63, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x04, 0x01, 0x06, 0x00});
inline constexpr KLVKey ZKProxySystemItemKey = KLVKey(std::array<unsigned char, 16>{
    0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x14, 0x02, 0x01, 0x00});
// Package, picture, sound and data metadata: byte 14 the type (02..05), byte 15 the item count.
KLVKey sdtiCPMetadataSetKey(unsigned char type, std::size_t itemCount);
} // namespace labels

class MXFZKProxySystemHandler {
public:
    virtual ~MXFZKProxySystemHandler();
    // Entries of 8 bytes each, not interpreted.
    virtual void proxySystemItem(unsigned int frameCount,
                                 std::vector<std::vector<unsigned char>> const& timecodes) = 0;
};

class MXFZKProxySystemCoder : public MXFZKProxySystemHandler {
public:
    explicit MXFZKProxySystemCoder(MXFGCSystemHandler& target) : target_(target) {}
    ~MXFZKProxySystemCoder() override;
    void proxySystemItem(unsigned int frameCount,
                         std::vector<std::vector<unsigned char>> const& timecodes) override;

private:
    MXFGCSystemHandler& target_;
};

class MXFZKProxySystemParser : public MXFGCSystemHandler {
public:
    explicit MXFZKProxySystemParser(MXFZKProxySystemHandler& target) : target_(target) {}
    ~MXFZKProxySystemParser() override;
    bool wantsSystemElement(KLVKey const& key) override;
    void localSetElement(KLVKey const& key, MXFGCLocalItems const& items) override;
    void fixedPackElement(KLVKey const& key, std::vector<unsigned char> const& value) override;
    void variablePackElement(KLVKey const& key,
                             std::vector<std::vector<unsigned char>> const& items) override;
    virtual void setErrorHandler(ErrorHandler* handler);

private:
    void report(bool warning, util::uuid const& code, std::string const& text);

    MXFZKProxySystemHandler& target_;
    ErrorHandler* errorHandler_ = nullptr;
};
