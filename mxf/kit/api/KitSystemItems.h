// The writer's holder of the two system item coders.
#pragma once

#include <wtqx/MXFSystemItems.h>

#include <memory>

class WTQXSystemCoder {
public:
    // Not owned.
    explicit WTQXSystemCoder(MXFGCSystemHandler& target);
    virtual ~WTQXSystemCoder();
    virtual MXFSDTICPSystemCoder& getSDTICPSystemCoder() { return *sdtiCP_; }
    virtual MXFZKProxySystemCoder& getZKProxySystemCoder() { return *proxy_; }

private:
    std::unique_ptr<MXFSDTICPSystemCoder> sdtiCP_;
    std::unique_ptr<MXFZKProxySystemCoder> proxy_;
};
