// The calls back that the media service makes, as they leave the proxies, and the factory's choice of
// proxy classes.
#include "IMediaPlayerService.h"
#include "MediaServiceFactory.h"
#include "mediaservice_core_server_stubs.h"

#include "ptc_catalogue.h"
#include <ptc/PTC.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Keeps what a proxy hands over; the sender owns the event, the caller keeps the payload.
class RecordingSender : public PTC::ISender {
public:
    long getId() override { return 8; }
    void send(PTC::Event* event) override {
        method = event->methodIndex;
        objectId = event->objectId;
        callback = event->callback;
        payload.assign(event->payload, event->payload + event->payloadLength);
        event->payload = nullptr;
        delete event;
    }
    long method = -1;
    long objectId = -1;
    bool callback = false;
    std::vector<unsigned char> payload;
};

} // namespace

TEST(MediaServiceWire, PowerOffCallBackCarriesFourZeroBytes) {
    RecordingSender sender;
    std::unique_ptr<PTC::CallbackProxy> proxy(
        mediaservice_core_server_stubs::createCallbackProxy(PtcCatalogue::IMediaPlayerServiceCallBack_ID, 5));
    ASSERT_TRUE(proxy);
    proxy->setSender(&sender);
    auto* cb = dynamic_cast<IMediaPlayerServiceCallBack*>(proxy.get());
    ASSERT_NE(cb, nullptr);
    cb->powerOffMediaPlayerCallBack();
    EXPECT_EQ(sender.method, 9);
    EXPECT_EQ(sender.objectId, 5);
    EXPECT_TRUE(sender.callback);
    EXPECT_EQ(sender.payload, (std::vector<unsigned char>{0, 0, 0, 0}));
}

TEST(MediaServiceWire, ProxiesOnlyForTheCallBackAndNotifyInterfaces) {
    MediaServiceFactory factory;
    // Service ids and unknown ids get none at once, even from the back-end's identity.
    for (long id : {51L, 56L, 62L, 53L, 65L, 0L})
        EXPECT_EQ(factory.createProxy(id, 3, MediaServiceFactory::identity() - 8), nullptr) << id;
}
