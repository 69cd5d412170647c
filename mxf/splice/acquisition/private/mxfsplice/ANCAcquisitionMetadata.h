// Acquisition metadata in ANC packets: the coded sets of an edit unit cut into SMPTE ST 436 packets
// of at most 254 metadata bytes each (DID 0x43, SDID 0x05, data count, packet counter, data), and the
// ANC frame element that carries them.
#pragma once

#include <mxfsplice/AcquisitionMetadataSource.h>

#include <wtqx/AcquisitionCoding.h>

#include <wtqx/MXFANCPacket.h>
#include <wtqxutil/Util.h>

#include <cstdint>
#include <vector>

namespace MXFANCAcquisitionMetadata {

constexpr std::uint8_t ACQUISITION_METADATA_DID = 0x43;
constexpr std::uint8_t ACQUISITION_METADATA_SDID = 0x05;

namespace impl {
// Appends one packet carrying data ("valid payloadSampleCoding").
void addDataToANCFrame(std::vector<std::uint8_t> data, std::uint8_t packetCounter, std::uint16_t lineNumber,
                       std::uint8_t wrappingType, std::uint8_t payloadSampleCoding, MXFANCFrameValue& frame);
} // namespace impl

// The coded sets in packets: a set that fits one packet starts a packet of its own unless it fits
// beside the data before it in 253 bytes; a longer set runs over consecutive packets.
MXFANCFrameValue packCodedSets(MXFMetadataItems const& coded, ANCParameters const& parameters);

// The packets of one edit unit for the sets given: checks the parameters ("valid wrapping type",
// "supported sample coding", "valid payloadSampleCoding"), codes and packs.
MXFANCFrameValue codeANCFrame(AcquisitionMetadataSets const& sets, MXFAcquisitionMetadataModelCoder& coder,
                              ANCParameters const& parameters);

// The ANC data element of a frame: packet count, then per packet line number, wrapping type, sample
// coding, sample count, payload array header (count, element size 1) and payload, big-endian. No
// packets give no bytes at all ("valid number of ANC Packets" above 65535).
void writeANCFrame(MXFANCFrameValue const& frame, util::buffer& element);

} // namespace MXFANCAcquisitionMetadata
