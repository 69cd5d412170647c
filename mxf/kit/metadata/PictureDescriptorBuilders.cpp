#include "PictureDescriptorBuilders.h"

#include "StreamLabels.h"

#include <algorithm>
#include <iterator>

namespace {

using labels::K;

// Bytes 0-6 and 8-13 of the container labels; byte 7, the registry version, only has to be non-zero.
constexpr KLVKey DVContainer =
    K(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x02, 0, 0);
constexpr KLVKey D10Container =
    K(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x01, 0, 0);
constexpr KLVKey Gamma625 =
    K(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x04, 0x01, 0x01, 0x01, 0x01, 0x01, 0, 0);
constexpr KLVKey Gamma525 =
    K(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x04, 0x01, 0x01, 0x01, 0x01, 0x02, 0, 0);

bool matchesContainer(KLVKey const& label, KLVKey const& reference) {
    for (int i = 0; i < 14; ++i)
        if (i != 7 && label[i] != reference[i])
            return false;
    return label[7] != 0;
}

struct DVCoding {
    unsigned char mm;
    bool lines625;
    unsigned char group, number; // compression label bytes 13 and 14
    unsigned horizontal, vertical;
};

// SMPTE 383 containers the builder describes.
constexpr DVCoding DVCodings[] = {
    {0x01, false, 0x01, 0x01, 4, 1}, {0x02, true, 0x01, 0x02, 2, 2},  {0x03, false, 0x01, 0x03, 4, 1},
    {0x04, true, 0x01, 0x04, 2, 2},  {0x40, false, 0x02, 0x01, 4, 1}, {0x41, true, 0x02, 0x02, 4, 1},
    {0x50, false, 0x02, 0x03, 2, 1}, {0x51, true, 0x02, 0x04, 2, 1},
};
constexpr unsigned char DVValid[] = {0x01, 0x02, 0x03, 0x04, 0x3F, 0x40, 0x41,
                                     0x50, 0x51, 0x60, 0x61, 0x62, 0x63, 0x7F};

KLVKey compressionLabel(unsigned char b12, unsigned char b13, unsigned char b14, unsigned char b15) {
    return K(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x04, 0x01, 0x02, 0x02, b12, b13, b14, b15);
}

// The properties both builders set, in the order they set them.
struct Frame {
    bool lines625;
    unsigned storedHeight, displayHeight;
    int displayYOffset;
    int firstLine, secondLine;
};

void fill(CDCIPictureDescriptor& d, KLVKey const& container, Frame const& f) {
    d.setSampleRate(f.lines625 ? MXFRational{25, 1} : MXFRational{30000, 1001});
    d.setEssenceContainer(container);
    d.setSignalStandard(1);
    d.setFrameLayout(1);
    d.setStoredWidth(720);
    d.setStoredHeight(f.storedHeight);
    d.setStoredF2Offset(0);
    d.setSampledWidth(720);
    d.setSampledHeight(f.storedHeight);
    d.setSampledXOffset(0);
    d.setSampledYOffset(0);
    d.setDisplayHeight(f.displayHeight);
    d.setDisplayWidth(720);
    d.setDisplayXOffset(0);
    d.setDisplayYOffset(f.displayYOffset);
    d.setDisplayF2Offset(0);
    d.setAspectRatio(MXFRational{4, 3});
    d.setVideoLineMap(std::vector<int>{f.firstLine, f.secondLine});
    d.setCaptureGamma(f.lines625 ? Gamma625 : Gamma525);
    d.setImageAlignmentOffset(0);
    d.setImageStartOffset(0);
    d.setImageEndOffset(0);
    d.setFieldDominance(1);
}

void fillLevels(CDCIPictureDescriptor& d) {
    d.setReversedByteOrder(false);
    d.setPaddingBits(0);
    d.setBlackReferenceLevel(16);
    d.setWhiteReferenceLevel(235);
    d.setColourRange(225);
}

} // namespace

boost::shared_ptr<CDCIPictureDescriptor> createDVPictureDescriptor(KLVKey const& essenceContainer,
                                                                   unsigned short value) {
    boost::shared_ptr<CDCIPictureDescriptor> const d = CDCIPictureDescriptor::create();
    unsigned char const mm = essenceContainer[14], ww = essenceContainer[15];
    util::assertion_check(matchesContainer(essenceContainer, DVContainer) &&
                              std::find(std::begin(DVValid), std::end(DVValid), mm) != std::end(DVValid) &&
                              (ww == 0x01 || ww == 0x02),
                          "valid DV essence container");
    DVCoding const* coding = nullptr;
    for (DVCoding const& c : DVCodings)
        if (c.mm == mm)
            coding = &c;
    util::assertion_check(coding != nullptr, "supported DV essence container");
    fill(*d, essenceContainer,
         coding->lines625 ? Frame{true, 288, 288, 0, 23, 335} : Frame{false, 240, 240, 0, 23, 285});
    d->setPictureEssenceCoding(compressionLabel(0x02, coding->group, coding->number, 0x00));
    d->setComponentDepth(8);
    d->setHorizontalSubsampling(coding->horizontal);
    d->setVerticalSubsampling(coding->vertical);
    d->setColourSiting(coding->lines625 ? (value > 258 ? 5 : 255) : 0);
    fillLevels(*d);
    return d;
}

boost::shared_ptr<CDCIPictureDescriptor> createD10PictureDescriptor(KLVKey const& essenceContainer) {
    boost::shared_ptr<CDCIPictureDescriptor> const d = CDCIPictureDescriptor::create();
    unsigned char const mm = essenceContainer[14], ww = essenceContainer[15];
    util::assertion_check(matchesContainer(essenceContainer, D10Container) && mm >= 0x01 && mm <= 0x06 &&
                              (ww == 0x01 || ww == 0x02 || ww == 0x7F),
                          "valid D-10 essence container");
    bool const lines625 = (mm & 1) != 0;
    fill(*d, essenceContainer,
         lines625 ? Frame{true, 304, 288, 16, 7, 320} : Frame{false, 256, 243, 13, 7, 270});
    d->setPictureEssenceCoding(compressionLabel(0x01, 0x02, 0x01, mm));
    d->setComponentDepth(8);
    d->setHorizontalSubsampling(2);
    d->setVerticalSubsampling(1);
    d->setColourSiting(0);
    fillLevels(*d);
    return d;
}
