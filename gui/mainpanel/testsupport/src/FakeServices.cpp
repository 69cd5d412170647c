/*
 * Points mainpanellists at this object's fakes for its lifetime, then puts a default-constructed
 * Services in their place.
 */
#include <mainpaneltest/FakeServices.h>

namespace liststest {

FakeServices::FakeServices() {
    mainpanellists::Services s;
    s.messages = &messages;
    s.sources = &sources;
    s.mediaFiles = &mediaFiles;
    mainpanellists::setServices(s);
}

FakeServices::~FakeServices() {
    mainpanellists::setServices({});
}

} // namespace liststest
