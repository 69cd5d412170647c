// The fake back-end of the list controllers' tests: the generated stubs of the AUX, effect, logo,
// media-file, source, sub panel, titler and title services with their frames journalled.
#pragma once

#include <mainpaneltest/ControllerTestSupport.h>

#include <mainpanelshell/MainPanelFactory.h>

namespace ctltest {

class ListFactory : public MainPanelFactory {
public:
    explicit ListFactory(FakeBackEnd& backEnd) : mBackEnd(backEnd) {}
    void createInstance(long id, void** out) override;

private:
    FakeBackEnd& mBackEnd;
};

// Packs the ids a service's notice carries.
inline std::vector<int> ids(std::initializer_list<int> l) {
    return std::vector<int>(l);
}

} // namespace ctltest
