#include <subpanelcommon/IController.h>

IController::~IController() = default;
