// The camera records and enumerations that cross processes (namespace CameraCtrl).
#pragma once

#include <payload/CameraCtrlProp.h>
#include <payload/CameraCtrlSnapshot.h>
#include <payload/CameraCtrlWhiteBalance.h>
#include <payload/images/CameraSetting.h>
