// Shared pieces of the controllers' unit tests: a temporary root with the system log captured, the
// lists' tick source, and a fake back-end: the factory hands out the real generated stubs with their
// sending replaced by a journal, so every request is seen with its method and packed arguments, and
// every registration's callback or notify target is kept.
#pragma once

#include <mainpanelshell/MainPanelFactory.h>

#include <IMessageCenter.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <ptc/MsgPack.h>
#include <vxtoolkit/VXTickSource.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ctltest {

struct Sent {
    long interfaceId;
    long method;
    std::string payload;
};

class FakeBackEnd {
public:
    std::vector<Sent> sent;
    std::map<long, void*> targets; // callback or notify class id -> the registered object
    int adapters = 0;

    // Requests to one interface (method -1: any), in order.
    std::vector<Sent> to(long interfaceId, long method = -1) const;
    int count(long interfaceId, long method) const {
        return static_cast<int>(to(interfaceId, method).size());
    }
    void clear() { sent.clear(); }
};

// Decodes a request's packed arguments with a generated record reader.
template <class T, class Read> T decode(const Sent& s, Read read) {
    T value{};
    PTC::PayloadReader reader(reinterpret_cast<const unsigned char*>(s.payload.data()),
                              static_cast<long>(s.payload.size()));
    EXPECT_TRUE(read(reader, value)) << "request " << s.method << " of " << s.interfaceId << " unreadable";
    return value;
}
int decodeInt(const Sent& s);

class FakeFactory : public MainPanelFactory {
public:
    explicit FakeFactory(FakeBackEnd& backEnd) : mBackEnd(backEnd) {}
    ~FakeFactory() override;
    // Ids of this set only; any other id makes nothing, as a missing service does.
    void createInstance(long id, void** out) override;

private:
    FakeBackEnd& mBackEnd;
    // The shell's message controller leaves its stub to the factory.
    std::vector<IMessageCenter*> mMessageCenters;
};

class ControllerTest : public testing_support::TempRoot {
protected:
    void SetUp() override;
    void TearDown() override;
    static int logLinesWith(const std::string& part);
    static void clearLog();

    FakeBackEnd backEnd;
    std::unique_ptr<FakeFactory> factory;
    std::unique_ptr<VXTickSource> ticks;
};

} // namespace ctltest
