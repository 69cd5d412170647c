// Property values of the header-metadata sets as text in the form of the independent reader
// st377.py ("sets"), with a renderer for every property name it prints.
#pragma once

#include "DescriptorExtensions.h"
#include <fixtures/mxf/KitTestSupport.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace kittest {

// Value texts in st377.py's form.
inline std::string text(long v) {
    // Integers print in plain decimal, with a minus sign where negative. The overloads differ only
    // in their parameter type: a type with neither an exact match nor a promotion here, such as
    // unsigned long or long long, converts equally well to several of them, so the call would be
    // ambiguous and not compile.
    return std::to_string(v);
}
inline std::string text(unsigned int v) {
    // The unsigned overload keeps large values positive: 0xFFFFFFFF prints as 4294967295, where
    // int would give -1.
    return std::to_string(v);
}
inline std::string text(int v) {
    // Unscoped enums whose values fit in int are promoted to it, so they print as their number
    // through this overload.
    return std::to_string(v);
}
inline std::string text(short v) {
    return std::to_string(v);
}
inline std::string text(unsigned short v) {
    return std::to_string(v);
}
inline std::string text(signed char v) {
    // std::to_string promotes the char type to int, so a value of -7 gives the text "-7" and not a
    // character.
    return std::to_string(v);
}
inline std::string text(unsigned char v) {
    // A single byte prints in decimal, 16 as "16". Inside a vector the byte batch overload below
    // takes over and the same value prints as "10".
    return std::to_string(v);
}
inline std::string text(bool v) {
    // A flag prints as a digit like the integers, not as true or false.
    return v ? "1" : "0";
}
inline std::string text(MXFRational const& r) {
    // The fraction is neither reduced nor divided: 50/2 stays "50/2", and a zero denominator is
    // printed like any other number.
    return std::to_string(r.numerator) + "/" + std::to_string(r.denominator);
}
inline std::string text(KLVKey const& k) {
    // Sixteen bytes are copied from the key's storage and give 32 digits in one run. This differs
    // from KLVKey::toString(), which puts dots between the bytes.
    return hex(std::vector<unsigned char>(k.data(), k.data() + 16));
}
inline std::string text(MXFUID const& u) {
    // The same form as a key, so a label and an identifier with equal bytes have equal texts.
    return hex(std::vector<unsigned char>(u.data(), u.data() + 16));
}
inline std::string text(UMID const& u) {
    // The UMID supplies its own byte sequence, so no length is fixed here.
    return hex(u.getBytes());
}
inline std::string text(std::wstring const& s) {
    std::string out;
    for (wchar_t c : s) {
        // Space (0x20) up to tilde (0x7E) pass unchanged; control characters, DEL (0x7F) and
        // everything above go to the escape branch. Where wchar_t is signed, a negative value
        // fails the first test and is escaped too.
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            // Room for the longest escape: backslash and u, eight hexadecimal digits of a 32-bit
            // value and the terminating null make 11 characters.
            char e[12];
            std::snprintf(e, sizeof e, "\\u%04X", static_cast<unsigned>(c));
            out += e;
        }
    }
    return out;
}
inline std::string text(MXFTimestamp const& t) {
    char b[48];
    // Numbers are not padded with zeros, so 5 January 2024, 09:07:03 prints as "2024-1-5 9:7:3."
    // and then the last field. That field is the raw count of quarter milliseconds: half a second
    // prints as 2000 if the field could hold it as such, and no conversion to milliseconds takes
    // place. An all-zero timestamp gives "0-0-0 0:0:0.0".
    std::snprintf(b, sizeof b, "%d-%d-%d %d:%d:%d.%d", t.year, t.month, t.day, t.hour, t.minute, t.second,
                  t.quarterMilliseconds);
    return b;
}
inline std::string text(MXFProductVersion const& v) {
    // Five numbers in the order major, minor, patch, build, release, joined by dots. All five are
    // printed even when zero, so an empty version is "0.0.0.0.0" and not a shorter text.
    return std::to_string(v.majorVersion) + "." + std::to_string(v.minorVersion) + "." +
           std::to_string(v.patchVersion) + "." + std::to_string(v.buildVersion) + "." +
           std::to_string(v.releaseVersion);
}
inline std::string text(AES3ChannelStatusData const& d) {
    // The whole block is one value, so its bytes form a single run of digits, without the brackets
    // and commas that a byte batch gets.
    return hex(std::vector<unsigned char>(d.bytes.begin(), d.bytes.end()));
}
inline std::string text(AVCParameterSetArray const& a) {
    // Here the items are whole parameter sets: each prints as one run of digits. Sets of {01, 02}
    // and {03} give "[0102,03]", and an array without sets gives "[]".
    std::string out = "[";
    // The comma goes before every item but the first, so none trails at the end.
    for (std::size_t i = 0; i < a.parameterSets.size(); ++i)
        out += (i ? "," : "") + hex(a.parameterSets[i]);
    return out + "]";
}
// Byte batches print their items in hexadecimal.
inline std::string text(std::vector<unsigned char> const& items) {
    // For a vector of bytes this ordinary function wins over the template below, which would
    // otherwise print the items in decimal. The bytes 1 and 255 give "[01,FF]".
    std::string out = "[";
    // Each byte is wrapped in a vector of its own because hex() joins the bytes it gets without a
    // separator.
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + hex(std::vector<unsigned char>(1, items[i]));
    return out + "]";
}
// Prints each item with the text() overload for its type, so {1, 2} gives "[1,2]" and an empty
// vector "[]"; vectors of vectors recurse. For item types such as int, only the overloads declared
// above this point are found, so a new one has to go before the template and not after it.
template <class T> inline std::string text(std::vector<T> const& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + text(items[i]);
    return out + "]";
}

// A common signature for getters of different classes and result types: it takes any set through
// its base class and returns the finished text, which lets all of them share one map.
typedef std::function<std::string(MetadataRoot const&)> Render;

// Wraps a getter in a Render. Both C and T are deduced from the member pointer, so the choice of
// text() is made at compile time, and a property type without an overload stops the build. The
// getter has to be const and return a const reference; one that returns by value does not match.
// For an inherited getter, C is the class that declares it, whichever derived class the expression
// names.
template <class C, class T> inline Render value(T const& (C::*get)() const) {
    // The member pointer is captured by value, since the Render lives on after value() has
    // returned.
    return [get](MetadataRoot const& o) {
        // The pointer form of dynamic_cast gives null on a mismatch instead of throwing. It also
        // accepts objects of classes derived from C, so a base class property can be rendered on a
        // derived set.
        C const* c = dynamic_cast<C const*>(&o);
        // A set of another class yields this marker as its text, so the mismatch can show up in a
        // comparison and no null pointer is dereferenced.
        return c ? text((c->*get)()) : std::string("<not a set of this class>");
    };
}

// The values compared with st377.py: every value property of the sets ffmpeg writes (references
// are compared as bytes by the round trip).
inline std::map<std::string, Render> const& renderers() {
    // Built once, on the first call, and shared by later callers. A key is the class name, a dot
    // and the property name, and has to be spelled as the reader prints it, because lookup is by
    // exact text. The compiler does not check that key and getter belong together, and a repeated
    // key is dropped without an error. To add a property, add a line here and, if its type is new,
    // a text() overload above the vector template.
    static std::map<std::string, Render> const r = {
        {"Preface.lastModifiedDate", value(&Preface::getLastModifiedDate)},
        {"Preface.version", value(&Preface::getVersion)},
        {"Preface.objectModelVersion", value(&Preface::getObjectModelVersion)},
        {"Preface.operationalPattern", value(&Preface::getOperationalPattern)},
        {"Preface.essenceContainers", value(&Preface::getEssenceContainers)},
        {"Preface.dmSchemes", value(&Preface::getDMSchemes)},
        {"Identification.thisGenerationUID", value(&Identification::getThisGenerationUID)},
        {"Identification.companyName", value(&Identification::getCompanyName)},
        {"Identification.productName", value(&Identification::getProductName)},
        {"Identification.productVersion", value(&Identification::getProductVersion)},
        {"Identification.versionString", value(&Identification::getVersionString)},
        {"Identification.platform", value(&Identification::getPlatform)},
        {"Identification.productUID", value(&Identification::getProductUID)},
        {"Identification.modificationDate", value(&Identification::getModificationDate)},
        {"Identification.toolkitVersion", value(&Identification::getToolkitVersion)},
        {"EssenceContainerData.linkedPackageUID", value(&EssenceContainerData::getLinkedPackageUID)},
        {"EssenceContainerData.indexSID", value(&EssenceContainerData::getIndexSID)},
        {"EssenceContainerData.bodySID", value(&EssenceContainerData::getBodySID)},
        {"GenericPackage.packageUID", value(&GenericPackage::getPackageUID)},
        {"GenericPackage.name", value(&GenericPackage::getName)},
        {"GenericPackage.packageCreationDate", value(&GenericPackage::getPackageCreationDate)},
        {"GenericPackage.packageModifiedDate", value(&GenericPackage::getPackageModifiedDate)},
        {"Track.trackID", value(&Track::getTrackID)},
        {"Track.trackNumber", value(&Track::getTrackNumber)},
        {"Track.trackName", value(&Track::getTrackName)},
        {"TimelineTrack.editRate", value(&TimelineTrack::getEditRate)},
        {"TimelineTrack.origin", value(&TimelineTrack::getOrigin)},
        {"Component.dataDefinition", value(&Component::getDataDefinition)},
        {"Component.duration", value(&Component::getDuration)},
        {"TimecodeComponent.startTimecode", value(&TimecodeComponent::getStartTimecode)},
        {"TimecodeComponent.roundedTimecodeBase", value(&TimecodeComponent::getRoundedTimecodeBase)},
        {"TimecodeComponent.dropFrame", value(&TimecodeComponent::getDropFrame)},
        {"SourceReference.sourcePackageID", value(&SourceReference::getSourcePackageID)},
        {"SourceReference.sourceTrackID", value(&SourceReference::getSourceTrackID)},
        {"SourceClip.startPosition", value(&SourceClip::getStartPosition)},
        {"FileDescriptor.linkedTrackID", value(&FileDescriptor::getLinkedTrackID)},
        {"FileDescriptor.sampleRate", value(&FileDescriptor::getSampleRate)},
        {"FileDescriptor.containerDuration", value(&FileDescriptor::getContainerDuration)},
        {"FileDescriptor.essenceContainer", value(&FileDescriptor::getEssenceContainer)},
        {"PictureDescriptor.signalStandard", value(&PictureDescriptor::getSignalStandard)},
        {"PictureDescriptor.frameLayout", value(&PictureDescriptor::getFrameLayout)},
        {"PictureDescriptor.storedWidth", value(&PictureDescriptor::getStoredWidth)},
        {"PictureDescriptor.storedHeight", value(&PictureDescriptor::getStoredHeight)},
        {"PictureDescriptor.storedF2Offset", value(&PictureDescriptor::getStoredF2Offset)},
        {"PictureDescriptor.sampledWidth", value(&PictureDescriptor::getSampledWidth)},
        {"PictureDescriptor.sampledHeight", value(&PictureDescriptor::getSampledHeight)},
        {"PictureDescriptor.sampledXOffset", value(&PictureDescriptor::getSampledXOffset)},
        {"PictureDescriptor.sampledYOffset", value(&PictureDescriptor::getSampledYOffset)},
        {"PictureDescriptor.displayWidth", value(&PictureDescriptor::getDisplayWidth)},
        {"PictureDescriptor.displayHeight", value(&PictureDescriptor::getDisplayHeight)},
        {"PictureDescriptor.displayXOffset", value(&PictureDescriptor::getDisplayXOffset)},
        {"PictureDescriptor.displayYOffset", value(&PictureDescriptor::getDisplayYOffset)},
        {"PictureDescriptor.displayF2Offset", value(&PictureDescriptor::getDisplayF2Offset)},
        {"PictureDescriptor.aspectRatio", value(&PictureDescriptor::getAspectRatio)},
        {"PictureDescriptor.videoLineMap", value(&PictureDescriptor::getVideoLineMap)},
        {"PictureDescriptor.imageStartOffset", value(&PictureDescriptor::getImageStartOffset)},
        {"PictureDescriptor.imageEndOffset", value(&PictureDescriptor::getImageEndOffset)},
        {"PictureDescriptor.pictureEssenceCoding", value(&PictureDescriptor::getPictureEssenceCoding)},
        {"CDCIPictureDescriptor.componentDepth", value(&CDCIPictureDescriptor::getComponentDepth)},
        {"CDCIPictureDescriptor.horizontalSubsampling",
         value(&CDCIPictureDescriptor::getHorizontalSubsampling)},
        {"CDCIPictureDescriptor.verticalSubsampling", value(&CDCIPictureDescriptor::getVerticalSubsampling)},
        {"CDCIPictureDescriptor.colourSiting", value(&CDCIPictureDescriptor::getColourSiting)},
        {"CDCIPictureDescriptor.paddingBits", value(&CDCIPictureDescriptor::getPaddingBits)},
        {"CDCIPictureDescriptor.blackReferenceLevel", value(&CDCIPictureDescriptor::getBlackReferenceLevel)},
        {"CDCIPictureDescriptor.whiteReferenceLevel", value(&CDCIPictureDescriptor::getWhiteReferenceLevel)},
        {"CDCIPictureDescriptor.colourRange", value(&CDCIPictureDescriptor::getColourRange)},
        {"SoundDescriptor.audioSamplingRate", value(&SoundDescriptor::getAudioSamplingRate)},
        {"SoundDescriptor.locked", value(&SoundDescriptor::getLocked)},
        {"SoundDescriptor.audioReferenceLevel", value(&SoundDescriptor::getAudioReferenceLevel)},
        {"SoundDescriptor.electroSpatialFormulation", value(&SoundDescriptor::getElectroSpatialFormulation)},
        {"SoundDescriptor.channelCount", value(&SoundDescriptor::getChannelCount)},
        {"SoundDescriptor.quantizationBits", value(&SoundDescriptor::getQuantizationBits)},
        {"SoundDescriptor.dialNorm", value(&SoundDescriptor::getDialNorm)},
        {"SoundDescriptor.soundEssenceCompression", value(&SoundDescriptor::getSoundEssenceCompression)},
        {"WaveAudioDescriptor.blockAlign", value(&WaveAudioDescriptor::getBlockAlign)},
        {"WaveAudioDescriptor.sequenceOffset", value(&WaveAudioDescriptor::getSequenceOffset)},
        {"WaveAudioDescriptor.averageBytesPerSecond", value(&WaveAudioDescriptor::getAverageBytesPerSecond)},
        {"WaveAudioDescriptor.channelAssignment", value(&WaveAudioDescriptor::getChannelAssignment)},
        {"WaveAudioDescriptor.peakEnvelopeDataStream",
         value(&WaveAudioDescriptor::getPeakEnvelopeDataStream)},
        {"AES3AudioDescriptor.emphasis", value(&AES3AudioDescriptor::getEmphasis)},
        {"AES3AudioDescriptor.blockStartOffset", value(&AES3AudioDescriptor::getBlockStartOffset)},
        {"AES3AudioDescriptor.auxiliaryBitsMode", value(&AES3AudioDescriptor::getAuxiliaryBitsMode)},
        {"AES3AudioDescriptor.channelStatusDataMode", value(&AES3AudioDescriptor::getChannelStatusDataMode)},
        {"AES3AudioDescriptor.fixedChannelStatusData",
         value(&AES3AudioDescriptor::getFixedChannelStatusData)},
        {"MPEGVideoDescriptor.singleSequence", value(&MPEGVideoDescriptor::getSingleSequence)},
        {"MPEGVideoDescriptor.constantBFrames", value(&MPEGVideoDescriptor::getConstantBFrames)},
        {"MPEGVideoDescriptor.codedContentType", value(&MPEGVideoDescriptor::getCodedContentType)},
        {"MPEGVideoDescriptor.lowDelay", value(&MPEGVideoDescriptor::getLowDelay)},
        {"MPEGVideoDescriptor.closedGOP", value(&MPEGVideoDescriptor::getClosedGOP)},
        {"MPEGVideoDescriptor.identicalGOP", value(&MPEGVideoDescriptor::getIdenticalGOP)},
        {"MPEGVideoDescriptor.maxGOP", value(&MPEGVideoDescriptor::getMaxGOP)},
        {"MPEGVideoDescriptor.bPictureCount", value(&MPEGVideoDescriptor::getBPictureCount)},
        {"MPEGVideoDescriptor.bitRate", value(&MPEGVideoDescriptor::getBitRate)},
        {"MPEGVideoDescriptor.profileAndLevel", value(&MPEGVideoDescriptor::getProfileAndLevel)},
        {"AVCVideoSubDescriptor.constantBPicture", value(&AVCVideoSubDescriptor::getConstantBPicture)},
        {"AVCVideoSubDescriptor.codedContentKind", value(&AVCVideoSubDescriptor::getCodedContentKind)},
        {"AVCVideoSubDescriptor.closedGOP", value(&AVCVideoSubDescriptor::getClosedGOP)},
        {"AVCVideoSubDescriptor.identicalGOP", value(&AVCVideoSubDescriptor::getIdenticalGOP)},
        {"AVCVideoSubDescriptor.maxGOP", value(&AVCVideoSubDescriptor::getMaxGOP)},
        {"AVCVideoSubDescriptor.bPictureCount", value(&AVCVideoSubDescriptor::getBPictureCount)},
        {"AVCVideoSubDescriptor.maximumBitRate", value(&AVCVideoSubDescriptor::getMaximumBitRate)},
        {"AVCVideoSubDescriptor.averageBitRate", value(&AVCVideoSubDescriptor::getAverageBitRate)},
        {"AVCVideoSubDescriptor.profile", value(&AVCVideoSubDescriptor::getProfile)},
        {"AVCVideoSubDescriptor.profileConstraint", value(&AVCVideoSubDescriptor::getProfileConstraint)},
        {"AVCVideoSubDescriptor.level", value(&AVCVideoSubDescriptor::getLevel)},
        {"AVCVideoSubDescriptor.decodingDelay", value(&AVCVideoSubDescriptor::getDecodingDelay)},
        {"AVCVideoSubDescriptor.maximumRefFrames", value(&AVCVideoSubDescriptor::getMaximumRefFrames)},
        {"AVCVideoSubDescriptor.sequenceParameterSetFlag",
         value(&AVCVideoSubDescriptor::getSequenceParameterSetFlag)},
        {"AVCVideoSubDescriptor.pictureParameterSetFlag",
         value(&AVCVideoSubDescriptor::getPictureParameterSetFlag)},
        {"AVCVideoSubDescriptor.sequenceParameterSetArray",
         value(&AVCVideoSubDescriptor::getSequenceParameterSetArray)},
        {"AVCVideoSubDescriptor.pictureParameterSetArray",
         value(&AVCVideoSubDescriptor::getPictureParameterSetArray)},
    };
    // The reference stays valid until the program's static objects are destroyed. The map is
    // const, so callers have to use find() or at(), as operator[] would need to insert.
    return r;
}

} // namespace kittest
