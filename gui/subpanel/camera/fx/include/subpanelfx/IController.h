// Base of the sub panel's controller interfaces (declared with the camera controller's interface).
#pragma once

#include <subpanelcommon/ISubCameraController.h>
