// The append tool's masks and labels: which keys the generic-container masks take.
#include "SpliceTestSupport.h"

#include <mxfsplice/SpliceLabels.h>

#include <gtest/gtest.h>

namespace {

// Tries the essence mask and the system mask on keys of both kinds and on container labels, since
// a mask that is too wide would take one kind of key for the other.
TEST(SpliceLabels, MasksTellSystemItemsFromEssenceElements) {
    testing_support::TempRootGuard root;
    for (KLVKey const& element :
         {MPEG_FRAME_WRAP_ELEMENT, MPEG_CLIP_WRAP_ELEMENT, MPEG_CUSTOM_WRAP_ELEMENT}) {
        EXPECT_TRUE(GC_ESSENCE_MASK.matches(element));
        EXPECT_FALSE(GC_SYSTEM_MASK.matches(element));
    }
    // The system mask's own pattern serves as a sample system key.
    EXPECT_FALSE(GC_ESSENCE_MASK.matches(GC_SYSTEM_MASK.pattern()));
    for (KLVKey const& label :
         {MPEG_ES_FRAME_WRAP, MPEG_PES_FRAME_WRAP, MPEG_PS_FRAME_WRAP, MPEG_TS_FRAME_WRAP, AVC_NAL_FRAME_WRAP,
          AVC_BYTE_FRAME_WRAP, MPEG_ES_CUSTOM_WRAP_CLOSED_GOP})
        EXPECT_FALSE(GC_ESSENCE_MASK.matches(label));
    // Written out in full, so this match does not depend on the mask's own pattern.
    KLVKey const systemPack = kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01,
                                       0x04, 0x01, 0x01, 0x00);
    EXPECT_TRUE(GC_SYSTEM_MASK.matches(systemPack));
    EXPECT_EQ(mxfutil::UNKNOWN_AUDIO_SAMPLING_RATE.numerator, 0);
    EXPECT_EQ(mxfutil::UNKNOWN_AUDIO_SAMPLING_RATE.denominator, 1);
}

} // namespace
