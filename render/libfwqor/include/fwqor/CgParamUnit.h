// One named uniform of a shader: its type code, element count, handle and a host copy of its value.
#pragma once

#include <fwqor/CgGL.h>

#include <cstdint>
#include <string>
#include <vector>

class CgParamUnit {
public:
    CgParamUnit();
    CgParamUnit(std::string name, uint32_t type, uint32_t size);
    CgParamUnit(std::string name, uint32_t type, uint32_t size, const float* value);

    void setParam(CGparameter param) { mParam = param; }
    CGparameter getParam() const { return mParam; }
    void setValue(const float* value); // exactly getTotalSize() floats
    const float* getValue() const { return mValue.data(); }
    float* getValue() { return mValue.data(); }
    const std::string& getName() const { return mName; }
    uint32_t getType() const { return mType; }
    uint32_t getSize() const { return mSize; }
    uint32_t getTotalSize() const;

    // Floats one element of a type code takes: 1 for codes 0 and 1, 2, 3, 16 for code 14, else 4.
    static uint32_t floatsPerElement(uint32_t type);

private:
    std::string mName;
    CGparameter mParam = nullptr;
    uint32_t mType = 0;
    uint32_t mSize = 0;
    std::vector<float> mValue;
};
