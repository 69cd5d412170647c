/*
 * Defines the destructors of four metadata classes out of line, each with default behaviour.
 */
#include <wtqx/AcquisitionMetadata.h>

AcquisitionMetadataObject::~AcquisitionMetadataObject() = default;
CameraUnitMetadata::~CameraUnitMetadata() = default;
LensUnitMetadata::~LensUnitMetadata() = default;
UserDefinedAcquisitionMetadata::~UserDefinedAcquisitionMetadata() = default;
