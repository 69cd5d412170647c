// Placement parameters: 16 location units are one unit of the matrix builder; Y turns its sign so
// that the converted value is positive upwards.
#include <gpucompose/Param3DLinear.h>

namespace {
const float kLocScale = 0.0625f;
}

Param3DLinear::Param3DLinear() {
    init();
}

Param3DLinear::~Param3DLinear() = default;

// Makes both blocks afresh, then goes through the setters so that the raw and converted values
// start out in agreement.
void Param3DLinear::init() {
    {
        // The lock ends with this scope, since each setter below takes the same non-recursive
        // mutex in set() and would deadlock if it were still held.
        std::lock_guard<std::mutex> lock(mMutex);
        mParams = std::make_shared<Params>(Params{});
        mParamsConv = std::make_shared<Params>(Params{});
    }
    setLocX(0);
    setLocY(0);
    setLocZ(0);
    setRotX(0);
    setRotY(0);
    setRotZ(0);
    // Scale is the one neutral value that is not 0; a scale of 0 would collapse the object to a
    // point.
    setScale(1.0f);
}

// Writes the same member in both blocks under one lock, so they agree whenever the mutex is free.
void Param3DLinear::set(float Params::*field, float raw, float conv) {
    std::lock_guard<std::mutex> lock(mMutex);
    (*mParams).*field = raw;
    (*mParamsConv).*field = conv;
}

float Param3DLinear::get(float Params::*field, bool isConvParam) {
    std::lock_guard<std::mutex> lock(mMutex);
    return isConvParam ? (*mParamsConv).*field : (*mParams).*field;
}

void Param3DLinear::setLocX(float val) {
    set(&Params::mLocX, val, val * kLocScale);
}
// A raw 32 is kept as 32 and converted to -2.
void Param3DLinear::setLocY(float val) {
    set(&Params::mLocY, val, val * -kLocScale);
}
void Param3DLinear::setLocZ(float val) {
    set(&Params::mLocZ, val, val * kLocScale);
}
// Rotations are counted in turns and need no conversion: RenderObject::updateMatrix multiplies
// them by 2 pi, so 0.25 is a quarter turn.
void Param3DLinear::setRotX(float val) {
    set(&Params::mRotX, val, val);
}
void Param3DLinear::setRotY(float val) {
    set(&Params::mRotY, val, val);
}
void Param3DLinear::setRotZ(float val) {
    set(&Params::mRotZ, val, val);
}
void Param3DLinear::setScale(float val) {
    set(&Params::mScale, val, val);
}
float Param3DLinear::getLocX(bool isConvParam) {
    return get(&Params::mLocX, isConvParam);
}
float Param3DLinear::getLocY(bool isConvParam) {
    return get(&Params::mLocY, isConvParam);
}
float Param3DLinear::getLocZ(bool isConvParam) {
    return get(&Params::mLocZ, isConvParam);
}
float Param3DLinear::getRotX(bool isConvParam) {
    return get(&Params::mRotX, isConvParam);
}
float Param3DLinear::getRotY(bool isConvParam) {
    return get(&Params::mRotY, isConvParam);
}
float Param3DLinear::getRotZ(bool isConvParam) {
    return get(&Params::mRotZ, isConvParam);
}
float Param3DLinear::getScale(bool isConvParam) {
    return get(&Params::mScale, isConvParam);
}
