// Complete CDCI picture descriptors for DV (SMPTE 383) and D-10 (SMPTE 386) essence, filled from the
// essence container label alone. util::assertion_failure for a label of another container.
#pragma once

#include <wtqx/MetadataSets.h>

// `value` comes from the DV source and only chooses the colour siting of 625-line essence.
boost::shared_ptr<CDCIPictureDescriptor> createDVPictureDescriptor(KLVKey const& essenceContainer,
                                                                   unsigned short value);
boost::shared_ptr<CDCIPictureDescriptor> createD10PictureDescriptor(KLVKey const& essenceContainer);
