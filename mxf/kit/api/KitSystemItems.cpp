// System item coders of the writer and the package metadata functions.
#include "KitSystemItems.h"

#include "KLVReader.h"
#include "KitStreamFilters.h"
#include <wtqx/GenericKLVWriter.h>
#include <wtqx/ValueEncodings.h>

#include <wtqx/WTQXPackageMetadata.h>
#include <wtqx/util/assertion.h>

#include <sstream>

WTQXSystemCoder::WTQXSystemCoder(MXFGCSystemHandler& target)
    : sdtiCP_(new MXFSDTICPSystemCoder(target)), proxy_(new MXFZKProxySystemCoder(target)) {}

WTQXSystemCoder::~WTQXSystemCoder() = default;

WTQXPackageItems createWTQXPackageMetadata(UMID const& umid, std::vector<unsigned char> const& userBytes) {
    WTQXPackageItems items;
    items.emplace_back(0x83, umid.getBytes());
    // Empty user bytes produce no 0x88 item at all; parsing such a list gives an empty vector
    // back.
    if (!userBytes.empty())
        items.emplace_back(0x88, userBytes);
    return items;
}

std::pair<UMID, std::vector<unsigned char>> parseWTQXPackageMetadata(WTQXPackageItems const& items) {
    // The result starts as a UMID of 32 zero bytes without user bytes, which is what a list
    // lacking both tags yields. If a tag occurs twice, the later item wins.
    std::pair<UMID, std::vector<unsigned char>> result(UMID(std::vector<unsigned char>(32, 0)),
                                                       std::vector<unsigned char>());
    for (auto const& item : items) {
        if (item.first == 0x83) {
            // A UMID has 32 bytes in its basic form and 64 in its extended form; another size
            // fails the assertion.
            util::assertion_check(item.second.size() == 32 || item.second.size() == 64, "valid size");
            result.first = UMID(item.second);
        } else if (item.first == 0x88) {
            result.second = item.second;
        }
    }
    return result;
}

namespace {

std::vector<unsigned char> packageKLVItem(KLVKey const& key, std::vector<unsigned char> const& text) {
    std::ostringstream out;
    {
        // The inner scope ends the writer's life before the collected bytes are taken from the
        // stream.
        GenericKLVWriter writer(out);
        writer.startStream(true);
        // A BER length below 128 fits into one byte. From 128 on, the long form 0x83 is followed
        // by three length bytes, so 200 bytes of text are announced as 83 00 00 C8.
        writer.changeBERLengthForm(text.size() < 128 ? 1 : 0x83);
        char* buffer = nullptr;
        if (writer.startIndividualItem(key, text.size(), buffer))
            writer.value(reinterpret_cast<char const*>(text.data()), text.size());
        writer.endIndividualItem(key);
        writer.endStream(false);
    }
    std::string const bytes = out.str();
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

} // namespace

std::vector<unsigned char> createWTQXPackageKLVMetadata(std::string const& text) {
    if (text.empty())
        return {};
    return packageKLVItem(EssenceMarkKey, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<unsigned char> createWTQXPackageKLVMetadata(std::wstring const& text) {
    if (text.empty())
        return {};
    std::vector<unsigned char> utf16;
    mxfutil::externalize(text, utf16, true);
    return packageKLVItem(EssenceMarkUTF16Key, utf16);
}

std::wstring parseWTQXPackageKLVMetadata(std::vector<unsigned char> const& bytes) {
    if (bytes.empty())
        return {};
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    EssenceMarkGrabber grabber;
    GenericKLVReader reader(&grabber);
    // The reader drives the grabber through the blob; if no essence mark turns up, the returned
    // text is empty.
    reader.read(in);
    return grabber.getText();
}
