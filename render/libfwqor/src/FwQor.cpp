#include <fwqor/FwQor.h>

FwQor* FwQor::spAvio = nullptr;

FwQor::FwQor() {
    spAvio = this;
}

FwQor::~FwQor() {
    // Nothing may reach an instance that is gone.
    if (spAvio == this)
        spAvio = nullptr;
}

bool FwQor::onInit(int argc, char** ppArgv) {
    return true;
}
void FwQor::onShutdown() {}
void FwQor::onRender(int frameIndex) {}
void FwQor::onResize(int w, int h) {}
void FwQor::onIdle() {}
