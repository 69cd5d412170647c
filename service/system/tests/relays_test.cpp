// The relay and message-centre rules in one process, with panels as in-process callback and notify
// objects: who hears what, and with which client id.
#include <svcsystem/APPEventFilter.h>
#include <svcsystem/MessageCenter.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Panel : IMessageCenterCallBack, IMessageCenterNotify, IAPPEventFilterCallBack, IAPPEventFilterNotify {
    int id = 0;
    std::vector<std::string> heard;
    void setClientID(int clientID) override { id = clientID; }
    void getTopWindowCallBack(MessageDefine::_emTopWindow w) override {
        heard.push_back("top " + std::to_string(w));
    }
    void postMessageNotify(MessageDefine::_tagMessageParam p) override {
        heard.push_back("message " + std::to_string(p.clientID) + " " + std::to_string(p.messageID));
    }
    void closeMessageNotify(MessageDefine::_tagCloseParam p) override {
        heard.push_back("close " + std::to_string(p.clientID) + " " + std::to_string(p.closeType));
    }
    void getTopWindowNotify(MessageDefine::_emTopWindow w) override {
        heard.push_back("window " + std::to_string(w));
    }
    void showBarNotify(MessageDefine::_tagBarParam p) override {
        heard.push_back("bar " + std::to_string(p.clientID) + " " + std::to_string(p.isShow));
    }
    void postAPPEventFilterNotify(APPEventDefine::_tagAPPEvent e) override {
        heard.push_back("event " + std::to_string(e.iClientID) + " " + std::to_string(e.bIsLock));
    }
    void postRestoreOriginalNotify(APPEventDefine::_tagAPPEvent e) override {
        heard.push_back("restore " + std::to_string(e.iClientID) + " " + std::to_string(e.emRevicer));
    }
    void postRestoreFocusNotify() override { heard.push_back("focus"); }
};

TEST(MessageCenterRelay, ClosesAndBarsReachTheRegisteredNotifyClientsOnly) {
    MessageCenter center;
    Panel a, b;
    center.registerCallBack(static_cast<IMessageCenterCallBack*>(&a));
    center.registerCallBack(static_cast<IMessageCenterCallBack*>(&b));
    center.registerNotify({&a, a.id});
    center.registerNotify({&b, b.id});
    center.closeMessage({b.id, 4, 17});
    center.showBar({b.id, true});
    center.closeMessage({99, 4, 17}); // unknown client: nothing
    center.showBar({99, true});
    center.getTopWindow(99);
    center.unregisterNotify(a.id);
    center.showBar({a.id, false}); // a still asks as a registered caller, but hears no more
    EXPECT_EQ(a.heard, (std::vector<std::string>{"close -1 4", "bar 2 1"}));
    EXPECT_EQ(b.heard, (std::vector<std::string>{"close -1 4", "bar 2 1", "bar 1 0"}));
    center.unregisterCallBack(a.id);
    center.showBar({a.id, true});
    EXPECT_EQ(b.heard.size(), 3u);
    EXPECT_EQ(center.currentTopWindow(), MessageDefine::TOP_WINDOW_MAIN_PANEL);
}

TEST(APPEventRelay, RestoreOriginalCarriesNoClientIdAndUnregisteredPanelsPostNothing) {
    APPEventFilter relay;
    Panel main, sub;
    relay.registerCallBack(static_cast<IAPPEventFilterCallBack*>(&main));
    relay.registerCallBack(static_cast<IAPPEventFilterCallBack*>(&sub));
    relay.registerNotify({&main, main.id});
    relay.registerNotify({&sub, sub.id});
    relay.postRestoreOriginal(
        {sub.id, APPEventDefine::LOCKTYPE_NONE, false, APPEventDefine::REVICER_SUB_PANEL});
    relay.postRestoreFocus(42);
    relay.unregisterCallBack(sub.id);
    relay.postAPPEventFilter(
        {sub.id, APPEventDefine::LOCKTYPE_TOUCH, true, APPEventDefine::REVICER_SUB_PANEL});
    relay.postRestoreFocus(main.id);
    for (Panel* p : {&main, &sub})
        EXPECT_EQ(p->heard, (std::vector<std::string>{"restore 0 2", "focus"}));
}

} // namespace
