#include <wtqx/MXFSystemItems.h>

#include "ReaderLabels.h"
#include <wtqx/ValueEncodings.h>

#include <wtqx/util/assertion.h>

#include <cstdio>

namespace {

// Metadata set and control element keys: bytes 14 and 15 are free, byte 7 is the version.
bool matchesSetPattern(KLVKey const& key, unsigned char kindByte) {
    KLVKey const& t = labels::SDTICPControlElementKey;
    for (std::size_t i = 0; i < 14; ++i) {
        if (i == 7)
            continue;
        unsigned char const expected = i == 5 ? kindByte : t[i];
        if (key[i] != expected)
            return false;
    }
    return true;
}

char const* const MetadataNames[4] = {"package", "picture", "sound", "data"};

} // namespace

KLVKey labels::sdtiCPMetadataSetKey(unsigned char type, std::size_t itemCount) {
    KLVKey key = SDTICPControlElementKey;
    key[5] = 0x43;
    key[14] = type;
    key[15] = static_cast<unsigned char>(itemCount & 0xFF);
    return key;
}

std::vector<unsigned char> codeSDTICPSystemMetadata(MXFSDTICPSystemMetadata const& m) {
    std::vector<unsigned char> bytes;
    bytes.reserve(57);
    bytes.push_back(m.systemMetadataBitmap);
    bytes.push_back(m.contentPackageRate);
    bytes.push_back(m.contentPackageType);
    mxfutil::appendBigEndian(bytes, m.channelHandle, 2);
    mxfutil::appendBigEndian(bytes, m.continuityCount, 2);
    bytes.insert(bytes.end(), m.label.data(), m.label.data() + 16);
    bytes.insert(bytes.end(), m.creationDateTimeStamp.begin(), m.creationDateTimeStamp.end());
    bytes.insert(bytes.end(), m.userDateTimeStamp.begin(), m.userDateTimeStamp.end());
    return bytes;
}

MXFSDTICPSystemMetadata parseSDTICPSystemMetadata(std::vector<unsigned char> const& bytes) {
    mxfutil::ByteReader in(bytes);
    MXFSDTICPSystemMetadata m;
    m.systemMetadataBitmap = in.get();
    m.contentPackageRate = in.get();
    m.contentPackageType = in.get();
    m.channelHandle = static_cast<uint16_t>(in.getBigEndian(2));
    m.continuityCount = static_cast<uint16_t>(in.getBigEndian(2));
    in.read(m.label.data(), 16);
    in.read(m.creationDateTimeStamp.data(), 17);
    in.read(m.userDateTimeStamp.data(), 17);
    in.finish();
    return m;
}

MXFSDTICPSystemHandler::~MXFSDTICPSystemHandler() = default;
MXFSDTICPSystemCoder::~MXFSDTICPSystemCoder() = default;

void MXFSDTICPSystemCoder::systemMetadata(MXFSDTICPSystemMetadata const& m) {
    if (target_.wantsSystemElement(labels::SDTICPSystemMetadataPackKey))
        target_.fixedPackElement(labels::SDTICPSystemMetadataPackKey, codeSDTICPSystemMetadata(m));
}

void MXFSDTICPSystemCoder::metadataSet(unsigned char type, MXFGCLocalItems const& items) {
    KLVKey const key = labels::sdtiCPMetadataSetKey(type, items.size());
    if (target_.wantsSystemElement(key))
        target_.localSetElement(key, items);
}

void MXFSDTICPSystemCoder::packageMetadata(MXFGCLocalItems const& items) {
    metadataSet(0x02, items);
}
void MXFSDTICPSystemCoder::pictureMetadata(MXFGCLocalItems const& items) {
    metadataSet(0x03, items);
}
void MXFSDTICPSystemCoder::soundMetadata(MXFGCLocalItems const& items) {
    metadataSet(0x04, items);
}
void MXFSDTICPSystemCoder::dataMetadata(MXFGCLocalItems const& items) {
    metadataSet(0x05, items);
}

void MXFSDTICPSystemCoder::controlElement(unsigned int type, std::vector<unsigned char> const& data) {
    if (target_.wantsSystemElement(labels::SDTICPControlElementKey))
        target_.localSetElement(labels::SDTICPControlElementKey, MXFGCLocalItems{{type, data}});
}

MXFSDTICPSystemParser::~MXFSDTICPSystemParser() = default;

void MXFSDTICPSystemParser::setErrorHandler(ErrorHandler* handler) {
    errorHandler_ = handler;
}

void MXFSDTICPSystemParser::report(bool warning, util::uuid const& code, std::string const& text) {
    reportFinding(errorHandler_, warning, code, text);
}

bool MXFSDTICPSystemParser::wantsSystemElement(KLVKey const& key) {
    if (key == labels::SDTICPSystemMetadataPackKey || matchesSetPattern(key, 0x43) ||
        matchesSetPattern(key, 0x63))
        return true;
    report(false, labels::SDTICPElementInvalid, "invalid SDTI-CP system element - " + key.toString());
    return false;
}

void MXFSDTICPSystemParser::fixedPackElement(KLVKey const& key, std::vector<unsigned char> const& value) {
    util::assertion_check(key == labels::SDTICPSystemMetadataPackKey, "valid SDTI-CP fixed length pack");
    if (state_ == 1)
        report(false, labels::SDTICPControlData, "missing SDTI-CP control data");
    std::fill(std::begin(seen_), std::end(seen_), false);
    MXFSDTICPSystemMetadata const m = parseSDTICPSystemMetadata(value);
    state_ = (m.systemMetadataBitmap & 0x01) ? 1 : 2;
    target_.systemMetadata(m);
}

void MXFSDTICPSystemParser::localSetElement(KLVKey const& key, MXFGCLocalItems const& items) {
    bool const metadata = matchesSetPattern(key, 0x43) && key[14] >= 0x02 && key[14] <= 0x05;
    bool const control = matchesSetPattern(key, 0x63) && key[14] == 0x06;
    if (!metadata && !control) {
        report(false, labels::SDTICPElementInvalid, "invalid SDTI-CP system element - " + key.toString());
        return;
    }
    if (state_ == 0) {
        report(false, labels::SDTICPSystemMetadataMissing, "missing SDTI-CP system metadata");
        std::fill(std::begin(seen_), std::end(seen_), false);
        state_ = 2;
    }
    if (metadata) {
        int const kind = key[14] - 0x02;
        std::string const name = MetadataNames[kind];
        if (seen_[kind])
            report(false, labels::SDTICPExtraMetadata, "unexpected extra SDTI-CP " + name + " metadata");
        if (key[15] != (items.size() & 0xFF))
            report(true, labels::SDTICPBlockCount, "incorrect SDTI-CP " + name + " metadata block count");
        seen_[kind] = true;
        switch (kind) {
        case 0:
            target_.packageMetadata(items);
            break;
        case 1:
            target_.pictureMetadata(items);
            break;
        case 2:
            target_.soundMetadata(items);
            break;
        default:
            target_.dataMetadata(items);
        }
        return;
    }
    if (state_ == 2)
        report(false, labels::SDTICPControlData, "unexpected SDTI-CP control data");
    if (items.size() != 1)
        report(false, labels::SDTICPControlData, "incorrect SDTI-CP control data block count");
    state_ = 0;
    // A control set without items has nothing to pass on.
    if (!items.empty())
        target_.controlElement(items.front().first, items.front().second);
}

void MXFSDTICPSystemParser::variablePackElement(KLVKey const&,
                                                std::vector<std::vector<unsigned char>> const&) {
    util::assertion_check(false, "valid SDTI-CP variable length pack");
}

// ---- disc proxy -------------------------------------------------------------------------------

MXFZKProxySystemHandler::~MXFZKProxySystemHandler() = default;
MXFZKProxySystemCoder::~MXFZKProxySystemCoder() = default;

void MXFZKProxySystemCoder::proxySystemItem(unsigned int frameCount,
                                            std::vector<std::vector<unsigned char>> const& timecodes) {
    MXFGCLocalItems items(2);
    items[0].first = 0x0101;
    mxfutil::appendBigEndian(items[0].second, frameCount, 4);
    items[1].first = 0x0102;
    std::vector<unsigned char>& batch = items[1].second;
    mxfutil::appendBigEndian(batch, timecodes.size(), 4);
    mxfutil::appendBigEndian(batch, 8, 4);
    for (auto const& entry : timecodes) {
        util::assertion_check(entry.size() == 8, "valid entry externalize()");
        batch.insert(batch.end(), entry.begin(), entry.end());
    }
    target_.localSetElement(labels::ZKProxySystemItemKey, items);
}

MXFZKProxySystemParser::~MXFZKProxySystemParser() = default;

void MXFZKProxySystemParser::setErrorHandler(ErrorHandler* handler) {
    errorHandler_ = handler;
}

void MXFZKProxySystemParser::report(bool warning, util::uuid const& code, std::string const& text) {
    reportFinding(errorHandler_, warning, code, text);
}

bool MXFZKProxySystemParser::wantsSystemElement(KLVKey const& key) {
    if (key == labels::ZKProxySystemItemKey)
        return true;
    report(false, labels::ZKProxyElementInvalid, "invalid ZKProxy system element - " + key.toString());
    return false;
}

void MXFZKProxySystemParser::localSetElement(KLVKey const& key, MXFGCLocalItems const& items) {
    util::assertion_check(key == labels::ZKProxySystemItemKey, "valid ZKProxy local set");
    bool haveCount = false, haveTimecodes = false;
    unsigned int frameCount = 0;
    std::vector<std::vector<unsigned char>> timecodes;
    for (auto const& item : items) {
        if (item.first == 0x0102 || item.first == 0x0101) {
            bool const isCount = item.first == 0x0101;
            char const* const name = isCount ? "frameCount" : "timecodes";
            bool& have = isCount ? haveCount : haveTimecodes;
            if (have) {
                report(false, labels::ZKProxyRepeated, std::string("unexpected repeated ") + name);
                continue;
            }
            have = true;
            try {
                if (isCount) {
                    mxfutil::internalize(item.second, frameCount);
                } else {
                    mxfutil::ByteReader in(item.second);
                    mxfutil::readBatch(in, timecodes, 8, [](mxfutil::ByteReader& r) {
                        std::vector<unsigned char> entry(8);
                        r.read(entry.data(), 8);
                        return entry;
                    });
                    in.finish();
                }
            } catch (std::exception const& e) {
                if (isCount)
                    frameCount = 0;
                else
                    timecodes.clear();
                report(false, labels::ZKProxyInconsistent,
                       std::string("invalid ") + name + " value - " + e.what());
            }
            continue;
        }
        char tag[8];
        std::snprintf(tag, sizeof tag, "%02X.%02X", (item.first >> 8) & 0xFF, item.first & 0xFF);
        report(true, labels::ZKProxyUnrecognized, std::string("unrecognized ZKProxy metadata item - ") + tag);
    }
    if (!haveCount)
        report(false, labels::ZKProxyMissing, "missing frameCount");
    if (!haveTimecodes)
        report(false, labels::ZKProxyMissing, "missing timecodes");
    if (haveCount && haveTimecodes && frameCount != timecodes.size())
        report(true, labels::ZKProxyInconsistent, "inconsistent frameCount and timecodes");
    target_.proxySystemItem(frameCount, timecodes);
}

void MXFZKProxySystemParser::fixedPackElement(KLVKey const&, std::vector<unsigned char> const&) {
    util::assertion_check(false, "valid ZKProxy fixed length pack");
}
void MXFZKProxySystemParser::variablePackElement(KLVKey const&,
                                                 std::vector<std::vector<unsigned char>> const&) {
    util::assertion_check(false, "valid ZKProxy variable length pack");
}
