// One named vertex input or sampler of a shader, with the address it was set at and its handle.
#pragma once

#include <fwqor/CgGL.h>

#include <cstdint>
#include <string>

class CgResourceUnit {
public:
    CgResourceUnit() = default;
    explicit CgResourceUnit(uint32_t type) : mType(type) {}

    void setType(uint32_t type) { mType = type; }
    uint32_t getType() const { return mType; }
    void setName(std::string name) { mName = std::move(name); }
    const std::string& getName() const { return mName; }
    void setParam(CGparameter param) { mParam = param; }
    CGparameter getParam() const { return mParam; }
    void printResourceUnit() const {}

private:
    uint32_t mType = 0;
    std::string mName;
    CGparameter mParam = nullptr;
};
