/*
 * Holds one parameter's values in a float array whose length is fixed at construction as count
 * times floats per element: type 14 with count 2 gives 32.
 */
#include <fwqor/CgParamUnit.h>

#include <algorithm>

uint32_t CgParamUnit::floatsPerElement(uint32_t type) {
    switch (type) {
    case 0:
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    case 14:
        return 16;
    default:
        return 4;
    }
}

CgParamUnit::CgParamUnit() = default;

CgParamUnit::CgParamUnit(std::string name, uint32_t type, uint32_t size)
    : mName(std::move(name)), mType(type), mSize(size),
      mValue(static_cast<size_t>(size) * floatsPerElement(type), 0.0f) {}

CgParamUnit::CgParamUnit(std::string name, uint32_t type, uint32_t size, const float* value)
    : CgParamUnit(std::move(name), type, size) {
    setValue(value);
}

// Reads exactly getTotalSize() floats from the source; null keeps the current values.
void CgParamUnit::setValue(const float* value) {
    if (value)
        std::copy(value, value + mValue.size(), mValue.begin());
}

uint32_t CgParamUnit::getTotalSize() const {
    return static_cast<uint32_t>(mValue.size());
}
