// The message controller's queues without a message centre: broadcasts go in through the notify face,
// the chosen message comes out as signals, replies through closeMessage.
#include "ShellTestSupport.h"

#include <mainpanelshell/MainMessageController.h>
#include <mainpanelshell/MessageCatalogue.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using MC = MainMessageController;

// With box left at -1 the tests expect the queue to follow from the identifier: 13 lands in ERROR,
// 41 in CONFIRMATION. A box given here travels with the message instead.
MessageDefine::_tagMessageParam msg(int id, int box = -1, const wchar_t* arg1 = L"") {
    MessageDefine::_tagMessageParam p;
    p.messageID = id;
    p.boxType = box;
    p.text = arg1;
    return p;
}

class ControllerTest : public shelltest::ShellTest {
protected:
    // The base goes first so that logging runs before the controller is fetched, and both spies
    // are attached before a test posts, since a spy records only later emissions.
    void SetUp() override {
        ShellTest::SetUp();
        c = MC::getInstance();
        ASSERT_NE(c, nullptr);
        // The signature is matched as text, so the parameter types must be spelled as the signal
        // declares them. A mismatch leaves a spy that records nothing, and the checks for a count
        // of 0 would then pass for the wrong reason.
        shown = std::make_unique<QSignalSpy>(
            c, SIGNAL(signalShowMessage(MessageDefine::emBoxType, MessageDefine::tagMessageParam)));
        dialog = std::make_unique<QSignalSpy>(c, SIGNAL(signalShowDialog(bool)));
    }
    // The spies go before clearInstance because they watch the controller, and the base goes last
    // because it stops logging. Clearing the instance keeps one test's queues out of the next.
    void TearDown() override {
        shown.reset();
        dialog.reset();
        MC::clearInstance();
        ShellTest::TearDown();
    }
    // Keeps queue order, so comparing with a list checks positions as well as membership.
    std::vector<int> ids(MC::Queue q) const {
        std::vector<int> out;
        for (const auto& p : c->queue(q))
            out.push_back(p.messageID);
        return out;
    }
    // (box, id) of every show signal so far.
    std::vector<std::pair<int, int>> shows() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& args : *shown)
            out.emplace_back(args[0].toInt(), args[1].value<MessageDefine::tagMessageParam>().messageID);
        return out;
    }
    MC* c = nullptr;
    std::unique_ptr<QSignalSpy> shown, dialog;
};

// Runs without initFinish, so nothing is answered and the queues only fill up. Later blocks
// therefore still see the entries of earlier ones, such as 13 and 184 in ERROR.
TEST_F(ControllerTest, QueueingRules) {
    // Errors: once per identifier, logged once with its first argument.
    c->postMessageNotify(msg(13, -1, L"Title 7"));
    c->postMessageNotify(msg(13, -1, L"Title 7"));
    EXPECT_EQ(ids(MC::ERROR), std::vector<int>({13}));
    EXPECT_EQ(logLinesWith("3030, Cannot create Title 7.The Internal Disk is full."), 1);
    // Errors without a log text are not logged.
    c->postMessageNotify(msg(184));
    EXPECT_EQ(ids(MC::ERROR), std::vector<int>({13, 184}));
    EXPECT_EQ(logLinesWith("2067"), 0);
    // Anything whose identifier is pending as a warning is dropped, whatever its type.
    c->postMessageNotify(msg(2));
    // Boxes 13 and 2 are those that error 13 and question 41 are shown with, so these two posts
    // would show up in ERROR or CONFIRMATION if the pending warning did not stop them.
    c->postMessageNotify(msg(2, 13));
    c->postMessageNotify(msg(2, 2));
    EXPECT_EQ(ids(MC::WARNING), std::vector<int>({2}));
    EXPECT_EQ(ids(MC::ERROR), std::vector<int>({13, 184}));
    // Confirmations and information once each.
    c->postMessageNotify(msg(41));
    c->postMessageNotify(msg(41));
    c->postMessageNotify(msg(17));
    c->postMessageNotify(msg(17));
    EXPECT_EQ(ids(MC::CONFIRMATION), std::vector<int>({41}));
    // Progress: only the latest of an identifier, at the end.
    c->postMessageNotify(msg(138, -1, L"10"));
    c->postMessageNotify(msg(127));
    // Before this post the queue reads 17, 138, 127. The old 138 goes and the new one is appended,
    // which gives 17, 127, 138 with the text "50".
    c->postMessageNotify(msg(138, -1, L"50"));
    EXPECT_EQ(ids(MC::INFORMATION), std::vector<int>({17, 127, 138}));
    EXPECT_EQ(c->queue(MC::INFORMATION).last().text, std::wstring(L"50"));
    // Power-off once, whatever its box type.
    c->postMessageNotify(msg(141, 0));
    c->postMessageNotify(msg(141));
    EXPECT_EQ(ids(MC::SHUTDOWN), std::vector<int>({141}));
    // Messages 100 and 101 are questions; 74 has no entry and reads as information.
    c->postMessageNotify(msg(100));
    c->postMessageNotify(msg(74));
    EXPECT_EQ(ids(MC::CONFIRMATION), std::vector<int>({41, 100}));
    EXPECT_EQ(ids(MC::INFORMATION).back(), 74);
    // Nothing shown before initFinish.
    EXPECT_EQ(shown->count(), 0);
}

// Posts run from the lowest class to the highest, so the order of display cannot come from the
// order of arrival.
TEST_F(ControllerTest, InitFinishShowsTheHighestClassAndRepliesSelectTheNext) {
    c->postMessageNotify(msg(17));
    c->postMessageNotify(msg(41));
    c->postMessageNotify(msg(2));
    c->postMessageNotify(msg(13));
    EXPECT_EQ(shown->count(), 0);
    c->initFinish();
    c->initFinish();
    ASSERT_EQ(shows(), (std::vector<std::pair<int, int>>{{13, 13}}));
    // The same message is not shown twice while it is up.
    c->postMessageNotify(msg(8));
    EXPECT_EQ(shows().size(), 1u);
    // A reply for a message that heads no queue changes nothing, and the error stays up.
    c->closeMessage(1, MessageDef::Message_ID(127));
    EXPECT_EQ(ids(MC::ERROR), std::vector<int>({13, 8}));
    c->closeMessage(1, MessageDef::Message_ID(13));
    c->closeMessage(1, MessageDef::Message_ID(8));
    c->closeMessage(1, MessageDef::Message_ID(2));
    c->closeMessage(2, MessageDef::Message_ID(41));
    c->closeMessage(1, MessageDef::Message_ID(17));
    // The second {13, 13} comes from the reply for 127: it removes nothing, but the message on top
    // is signalled again. After that each matching reply brings up the next one, 8, 2, 41 and 17,
    // and the reply for 17 leaves nothing to show.
    const std::vector<std::pair<int, int>> order = {{13, 13}, {13, 13}, {13, 8}, {8, 2}, {2, 41}, {0, 17}};
    EXPECT_EQ(shows(), order);
    EXPECT_FALSE(dialog->isEmpty());
    EXPECT_EQ(dialog->last()[0].toBool(), false);
    const QStringList ops = newOperations();
    EXPECT_TRUE(ops.contains(QStringLiteral("MsgCtrl|cType 2 41"))) << ops.join('\n').toStdString();
    EXPECT_TRUE(ops.contains(QStringLiteral("Message|TapYes Button.")));
    EXPECT_TRUE(ops.contains(QStringLiteral("Message|TapOk Button.")));
    EXPECT_TRUE(ops.contains(QStringLiteral("MsgCtrl|before MessageCenter closeMessage")));
}

// Unlike an error that is already up, a repeated progress message must be signalled again, or the
// window would stay at the first value.
TEST_F(ControllerTest, ProgressUpdatesReachTheWindowEveryTime) {
    c->initFinish();
    c->postMessageNotify(msg(138, -1, L"10"));
    c->postMessageNotify(msg(138, -1, L"50"));
    ASSERT_EQ(shown->count(), 2);
    EXPECT_EQ(shown->at(1)[1].value<MessageDefine::tagMessageParam>().text, std::wstring(L"50"));
    c->closeMessage(0, MessageDef::Message_ID(138));
    EXPECT_TRUE(c->queue(MC::INFORMATION).isEmpty());
}

// One reply, closeType, to message id, and whether it must close the controller for good.
struct ClosingCase {
    const char* name;
    int id;
    int closeType;
    bool closes;
};

class ClosingTest : public ControllerTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingTest, PowerOffAndHardwareErrorCloseForGood) {
    const ClosingCase& k = GetParam();
    c->initFinish();
    // Leaves a message waiting in another queue, so the closed cases prove that every queue is
    // emptied and not just the one answered.
    c->postMessageNotify(msg(17));
    c->postMessageNotify(msg(k.id));
    c->closeMessage(k.closeType, static_cast<MessageDef::Message_ID>(k.id));
    EXPECT_EQ(c->isClosed(), k.closes);
    // Counted after the reply, because the reply itself may bring up 17. Only a show caused by the
    // following post of 13 may raise it.
    const int before = shown->count();
    c->postMessageNotify(msg(13));
    EXPECT_EQ(shown->count() > before, !k.closes);
    if (k.closes) {
        for (int q = 0; q < MC::QUEUES; ++q)
            EXPECT_TRUE(c->queue(static_cast<MC::Queue>(q)).isEmpty());
        EXPECT_EQ(dialog->last()[0].toBool(), false);
    }
}

// Each identifier appears with two replies of opposite outcome, so neither the message nor the
// reply alone decides. The names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(Controller, ClosingTest,
                         ::testing::Values(ClosingCase{"PowerOffYes", 141, 2, true},
                                           ClosingCase{"PowerOffNo", 141, 4, false},
                                           ClosingCase{"HardwareOk", 167, 1, true},
                                           ClosingCase{"HardwareNoButton", 167, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, TopWindowAndBar) {
    EXPECT_TRUE(c->GetMianIsTop());
    c->getTopWindowNotify(MessageDefine::TOP_WINDOW_TITLER);
    EXPECT_FALSE(c->GetMianIsTop());
    QSignalSpy bar(c, SIGNAL(signalShowBar(bool)));
    MessageDefine::_tagBarParam b;
    b.isShow = true;
    c->showBarNotify(b);
    ASSERT_EQ(bar.count(), 1);
    EXPECT_TRUE(bar.at(0)[0].toBool());
    QSignalSpy closes(c, SIGNAL(signalCloseMessage(MessageDefine::tagCloseParam)));
    MessageDefine::_tagCloseParam p;
    p.clientID = -1;
    p.messageID = 41;
    p.closeType = 2;
    // No message 41 was posted in this test, so the close notice must be passed on whatever the
    // queues hold.
    c->closeMessageNotify(p);
    ASSERT_EQ(closes.count(), 1);
    EXPECT_EQ(closes.at(0)[0].value<MessageDefine::tagCloseParam>().messageID, 41);
}

TEST(Catalogue, TablesAndNames) {
    const auto boxes = mainpanel::buildBoxTypeMap();
    EXPECT_EQ(boxes.size(), 186);
    // Asked with contains, since value() gives an empty string for a missing key and would not
    // tell it from an empty entry.
    EXPECT_FALSE(boxes.contains(74));
    EXPECT_FALSE(boxes.contains(176));
    EXPECT_EQ(boxes.value(100), QStringLiteral("2"));
    EXPECT_EQ(boxes.value(101), QStringLiteral("2"));
    EXPECT_EQ(boxes.value(184), QStringLiteral("13"));
    EXPECT_EQ(boxes.value(141), QStringLiteral("2"));
    EXPECT_EQ(boxes.value(138), QStringLiteral("14"));
    const auto logs = mainpanel::buildLogMap();
    EXPECT_EQ(logs.size(), 30);
    EXPECT_EQ(logs.value(11), QStringLiteral("3006, "));
    // "%1" is where the first argument of the message goes when the line is logged.
    EXPECT_EQ(logs.value(12), QStringLiteral("3007, The camera (%1)  is not responding."));
    const auto text = mainpanel::buildMessageText();
    EXPECT_EQ(text.size(), 186);
    EXPECT_EQ(text.value(137), QStringList({"30XX", "Device check", "Write Error!"}));
    EXPECT_EQ(mainpanel::closeTypeName(1), QStringLiteral("Ok"));
    EXPECT_EQ(mainpanel::closeTypeName(5), QStringLiteral("NoToAl"));
    // Numbers outside the known close types, above or below, share one name.
    EXPECT_EQ(mainpanel::closeTypeName(11), QStringLiteral("Unknow"));
    EXPECT_EQ(mainpanel::closeTypeName(-1), QStringLiteral("Unknow"));
}

} // namespace
