// Packing coded acquisition sets into ANC packets and the ANC frame element.
#include <mxfsplice/ANCAcquisitionMetadata.h>

#include <wtqx/util/assertion.h>

#include <algorithm>

using util::assertion_check;

namespace MXFANCAcquisitionMetadata {

namespace {
// Spreads the coded bytes of acquisition sets over ANC packets and serialises the packets as one
// frame element. codeANCFrame checks the parameters and has the coder turn the sets into bytes,
// packCodedSets cuts and joins these into packet loads, and addDataToANCFrame adds the header
// bytes and padding of one packet. writeANCFrame is a separate step that takes the finished frame.
// A load stops at 254 bytes because the count byte also covers the packet counter: 254 + 1 = 255.
constexpr std::size_t MaxPacketData = 254;
// A set that fits beside what a packet holds shares it only up to this many bytes.
constexpr std::size_t SharedPacketData = 253;
} // namespace

namespace impl {

void addDataToANCFrame(std::vector<std::uint8_t> data, std::uint8_t packetCounter, std::uint16_t lineNumber,
                       std::uint8_t wrappingType, std::uint8_t payloadSampleCoding, MXFANCFrameValue& frame) {
    std::size_t const n = data.size();
    // Four bytes precede the data: DID, SDID, count and packet counter.
    std::uint16_t const sampleCount = static_cast<std::uint16_t>(n + 4);
    assertion_check(payloadSampleCoding <= 12, "valid payloadSampleCoding");
    unsigned const bits = MXFANCPacket::bitsPerSample(payloadSampleCoding);
    // 8-bit samples one to a byte; 10-bit samples three to four bytes.
    std::size_t const length = bits == 8 ? (sampleCount + 3u) / 4u * 4u : (sampleCount + 2u) / 3u * 4u;
    MXFANCPacket packet;
    packet.lineNumber = lineNumber;
    packet.wrappingType = wrappingType;
    packet.payloadSampleCoding = payloadSampleCoding;
    packet.payloadSampleCount = sampleCount;
    packet.payload.reserve(length);
    packet.payload.push_back(ACQUISITION_METADATA_DID);
    packet.payload.push_back(ACQUISITION_METADATA_SDID);
    packet.payload.push_back(static_cast<std::uint8_t>(n + 1));
    packet.payload.push_back(packetCounter);
    packet.payload.insert(packet.payload.end(), data.begin(), data.end());
    // Zero padding up to the length: 254 data bytes make 258 samples, which 8-bit coding pads to
    // 260 bytes.
    packet.payload.resize(std::max(length, packet.payload.size()), 0);
    frame.push_back(std::move(packet));
}

} // namespace impl

MXFANCFrameValue packCodedSets(MXFMetadataItems const& coded, ANCParameters const& parameters) {
    MXFANCFrameValue frame;
    std::vector<std::uint8_t> accumulator;
    std::uint8_t counter = 1;
    auto emit = [&] {
        impl::addDataToANCFrame(accumulator, counter, parameters.lineNumber, parameters.wrappingType,
                                parameters.payloadSampleCoding, frame);
        ++counter;
        accumulator.clear();
    };
    for (auto const& item : coded) {
        std::vector<unsigned char> const& bytes = item.second;
        // A pending load of 200 bytes still takes a set of 53, but a set of 54 sends it off first.
        // Past this test a set either fits whole behind the pending bytes or starts an empty
        // packet, so take below is at least 1.
        if (!accumulator.empty() && accumulator.size() + bytes.size() > SharedPacketData)
            emit();
        std::size_t offset = 0;
        while (offset < bytes.size()) {
            std::size_t const take = std::min(MaxPacketData - accumulator.size(), bytes.size() - offset);
            accumulator.insert(accumulator.end(), bytes.begin() + static_cast<long>(offset),
                               bytes.begin() + static_cast<long>(offset + take));
            offset += take;
            // A set of 600 bytes gives two packets of 254 and leaves 92 bytes pending, which the
            // next set may share. The last piece stays pending even when it fills the packet.
            if (offset < bytes.size())
                emit();
        }
    }
    if (!accumulator.empty())
        emit();
    return frame;
}

MXFANCFrameValue codeANCFrame(AcquisitionMetadataSets const& sets, MXFAcquisitionMetadataModelCoder& coder,
                              ANCParameters const& parameters) {
    // The parameters are checked before the coder runs. Codings 7 to 9 fail with a message of
    // their own; 4 to 6 and 10 to 12 pass.
    assertion_check(parameters.wrappingType >= 1 && parameters.wrappingType <= 4, "valid wrapping type");
    std::uint8_t const coding = parameters.payloadSampleCoding;
    assertion_check(coding < 7 || coding > 9, "supported sample coding");
    assertion_check((coding >= 4 && coding <= 6) || (coding >= 10 && coding <= 12),
                    "valid payloadSampleCoding");
    return packCodedSets(coder.code(sets), parameters);
}

namespace {
// Big-endian, for at most 8 bytes, the size of b: a value of 258 in 2 bytes appends 1, 2.
void put(util::buffer& out, std::uint64_t value, unsigned bytes) {
    unsigned char b[8];
    for (unsigned i = 0; i < bytes; ++i)
        b[i] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - i)));
    out.append(b, bytes);
}
} // namespace

void writeANCFrame(MXFANCFrameValue const& frame, util::buffer& element) {
    // The packet count is written in two bytes.
    assertion_check(frame.size() <= 65535, "valid number of ANC Packets");
    element.clear();
    // An empty frame leaves the element empty instead of holding a count of zero.
    if (frame.empty())
        return;
    put(element, frame.size(), 2);
    for (MXFANCPacket const& packet : frame) {
        put(element, packet.lineNumber, 2);
        put(element, packet.wrappingType, 1);
        put(element, packet.payloadSampleCoding, 1);
        put(element, packet.payloadSampleCount, 2);
        put(element, packet.payload.size(), 4);
        // Item size of the payload array: its items are single bytes, so the length before it is
        // the item count.
        put(element, 1, 4);
        element.append(packet.payload.data(), packet.payload.size());
    }
}

} // namespace MXFANCAcquisitionMetadata
