// Placement of a layer: location (16 units are half the visible width), rotations in turns, scale.
// Setters store the value as given and its converted form; the matrix builder reads the converted one.
// Every parameter set of the renderer has one mutex held for one field (a setter with its conversion),
// so another thread may set while a pass reads.
#pragma once

#include <memory>
#include <mutex>

class Param3DLinear {
public:
    typedef std::shared_ptr<Param3DLinear> Ptr;
    struct Params {
        float mLocX;
        float mLocY;
        float mLocZ;
        float mRotX;
        float mRotY;
        float mRotZ;
        float mScale;
    };
    typedef std::shared_ptr<Params> ParamsPtr;

    Param3DLinear();
    ~Param3DLinear();
    Param3DLinear(const Param3DLinear&) = delete;
    Param3DLinear& operator=(const Param3DLinear&) = delete;

    void init();
    void printParams() const {}

    void setLocX(float val);
    void setLocY(float val);
    void setLocZ(float val);
    void setRotX(float val);
    void setRotY(float val);
    void setRotZ(float val);
    void setScale(float val);
    float getLocX(bool isConvParam);
    float getLocY(bool isConvParam);
    float getLocZ(bool isConvParam);
    float getRotX(bool isConvParam);
    float getRotY(bool isConvParam);
    float getRotZ(bool isConvParam);
    float getScale(bool isConvParam);

private:
    void set(float Params::*field, float raw, float conv);
    float get(float Params::*field, bool isConvParam);

    std::mutex mMutex;
    ParamsPtr mParams;
    ParamsPtr mParamsConv;
};
