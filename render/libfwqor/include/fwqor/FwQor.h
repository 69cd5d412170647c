// Base of a GL application with overridable life-cycle hooks; spAvio is the latest instance alive.
#pragma once

class FwQor {
public:
    FwQor();
    virtual ~FwQor();
    FwQor(const FwQor&) = delete;
    FwQor& operator=(const FwQor&) = delete;

    virtual bool onInit(int argc, char** ppArgv);
    virtual void onShutdown();
    virtual void onRender(int frameIndex);
    virtual void onResize(int w, int h);
    virtual void onIdle();

    static FwQor* spAvio;
};
