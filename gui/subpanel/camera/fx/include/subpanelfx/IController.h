// Base of the sub panel's controller interfaces: only a virtual destructor, so the registry can delete
// any controller through it.
#pragma once

#ifndef SUBPANEL_ICONTROLLER_DEFINED
#define SUBPANEL_ICONTROLLER_DEFINED
class IController {
public:
    virtual ~IController() {}
};
#endif
