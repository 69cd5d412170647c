// The common base of the sub panel's feature controller interfaces: only a virtual destructor, so
// that the registry can delete any controller through it.
#pragma once

class IController {
public:
    virtual ~IController();
};
