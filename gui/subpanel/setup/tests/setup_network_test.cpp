// The network section (IPv4, IPv6 and SNMP pages and their frame) with the real hub, network controller
// and message controller, against the back-end and message centre played by the Python frame peer: the
// checks before Apply and their messages, the records sent, the results shown, the leave question and
// what reaches the operation log (never a typed text, never a community).
#include "SetupPagesFixture.h"

#include <subpanelsetup/SysNetWorkController.h>
#include <subpanelsetup/SysNetWorkViews.h>

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace {

constexpr long long kSetIPv4 = 22, kSetIPv6 = 23, kSetSNMP = 24;

class NetworkPages : public SetupPages {
protected:
    void SetUp() override {
        SetupPages::SetUp();
        if (HasFatalFailure())
            return;
        qRegisterMetaType<SystemSetupDef::emSetAttributeState>("SystemSetupDef::emSetAttributeState");
        mFrame->setSysIPv4Controller();
        mFrame->setSysIPv6Controller();
        mFrame->setSysSNMPController();
        mNet = mFrame->networkView();
        ASSERT_NE(mNet, nullptr);
    }
    // The IPv4 and IPv6 records as the back-end answers them; the pages refresh once both are in.
    void stored(const QByteArray& v4, const QByteArray& v6) {
        QSignalSpy loaded(ISysNetWorkController::getInstance(), SIGNAL(signalUpdateNetWorkIPV6Data()));
        ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getNetworkIPV4CallBack", v4));
        ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getNetworkIPV6CallBack", v6));
        ASSERT_TRUE(setuptest::settle([&] { return loaded.count() == 1; }));
    }
    void storedSNMP(const QByteArray& json) {
        QSignalSpy loaded(ISysNetWorkController::getInstance(), SIGNAL(signalUpdateNetWorkSNMPData()));
        ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getNetworkSNMPCallBack", json));
        ASSERT_TRUE(setuptest::settle([&] { return loaded.count() == 1; }));
    }
    // A manual IPv4 record with manual DNS beside an IPv6 that is off.
    void manualIPv4() {
        stored(
            R"({"iClientID": 5, "wstrHostname": "box", "wstrMACAddress": "00-11-22-33-44-55", "emMode": 2,)"
            R"( "wstrIPAddress": "192.168.1.5", "wstrSubNetWork": "255.255.255.0",)"
            R"( "wstrDefaultGateWay": "192.168.1.1", "emDNSMode": 2, "wstrDomainName": "example.org",)"
            R"( "wstrPrimaryDNS": "192.168.1.1", "wstrSecondaryDNS": ""})",
            R"({"iClientID": 5, "emMode": 1, "emDNSMode": 2, "wstrDomainName": "example.org",)"
            R"( "wstrPrimaryDNS": "192.168.1.1"})");
    }
    // The records sent with a set request since from, as the peer decoded them.
    std::vector<Frame> sets(long long method, size_t from) {
        std::vector<Frame> out;
        for (const Frame& f : mPeer->framesTo(kSetup, from))
            if (f.method == method)
                out.push_back(f);
        return out;
    }
    void apply(VXPushbutton* button) {
        emit button->pressed(0);
        emit button->signalReleased(false, 0);
    }
    // The frame's menu button released inside.
    void tapTab(int tab) {
        emit mNet->tab(tab)->pressed(0);
        emit mNet->tab(tab)->signalReleased(false, 0);
    }
    // A set result from the back-end, once the controller has passed it to the pages.
    void result(const char* method, const char* signal, int state) {
        QSignalSpy arrived(ISysNetWorkController::getInstance(), signal);
        ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", method,
                                QStringLiteral(R"({"result": %1})").arg(state).toUtf8()));
        ASSERT_TRUE(setuptest::settle([&] { return arrived.count() == 1; }));
        barrier();
    }
    SysNetWorkMainPanel* mNet = nullptr;
};

// ---- IPv4 ----------------------------------------------------------------------------------------

TEST_F(NetworkPages, IPv4ChecksRunInOrderAndOnlyAPassingPageIsSentWithItsFields) {
    manualIPv4();
    SysNetIPV4View* page = mNet->ipv4View();
    barrier();
    EXPECT_TRUE(newLog().isEmpty()) << "filling from the record logs nothing";
    EXPECT_FALSE(page->applyButton()->isEnabled());
    EXPECT_EQ(page->macLabel()->text(), QStringLiteral("00-11-22-33-44-55"));

    struct Case {
        const char* what;
        std::function<void()> edit;
        std::vector<Posted> messages; // empty: the record is sent
    };
    const Case cases[] = {
        {"three-part address",
         [&] { page->ipAddress()->setText("192.168.1"); },
         {{MessageDef::ID_3032, "IP Address"}}},
        {"empty address", [&] { page->ipAddress()->setText(""); }, {{MessageDef::ID_2027, ""}}},
        // The address check comes before the empty-mask check.
        {"empty mask and three-part address",
         [&] {
             page->subnetMask()->setText("");
             page->ipAddress()->setText("1.2.3");
         },
         {{MessageDef::ID_3032, "IP Address"}}},
        {"empty mask", [&] { page->subnetMask()->setText(""); }, {{MessageDef::ID_2029, ""}}},
        {"gateway in two parts",
         [&] { page->gateway()->setText("192.168"); },
         {{MessageDef::ID_3032, "Default Gateway"}}},
        {"empty primary DNS", [&] { page->primaryDNS()->setText(""); }, {{MessageDef::ID_2028, ""}}},
        {"IPv6 primary DNS while IPv6 is off",
         [&] { page->primaryDNS()->setText("fe80::1"); },
         {{MessageDef::ID_2062, "6"}}},
        {"secondary DNS in three parts",
         [&] { page->secondaryDNS()->setText("8.8.8"); },
         {{MessageDef::ID_3032, "Secondary DNS"}}},
        {"IPv6 secondary DNS passes the part count", [&] { page->secondaryDNS()->setText("fe80::2"); }, {}},
        {"four parts with an empty one go to the back-end",
         [&] { page->ipAddress()->setText("1..2.3"); },
         {}},
    };
    for (const Case& c : cases) {
        // Back to the stored page before each case.
        page->ipAddress()->setText("192.168.1.5");
        page->subnetMask()->setText("255.255.255.0");
        page->gateway()->setText("192.168.1.1");
        page->primaryDNS()->setText("192.168.1.1");
        page->secondaryDNS()->setText("");
        c.edit();
        barrier();
        const size_t from = mark();
        newLog();
        apply(page->applyButton());
        barrier();
        if (c.messages.empty()) {
            EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_0037, "1"}})) << c.what;
            ASSERT_EQ(sets(kSetIPv4, from).size(), 1u) << c.what;
        } else {
            EXPECT_EQ(posted(from), c.messages) << c.what;
            EXPECT_TRUE(sets(kSetIPv4, from).empty()) << c.what;
        }
        // The 2062 refusal writes no line; every other end writes one.
        const QStringList expected = c.messages.size() == 1 && c.messages[0].id == MessageDef::ID_2062
                                         ? QStringList()
                                         : QStringList{"Network-IPv4|Tap Apply Button"};
        EXPECT_EQ(newLog(), expected) << c.what;
    }

    // The record as sent: every field from the page (the last case).
    const size_t from = mark();
    page->ipAddress()->setText("10.1.2.3");
    page->hostName()->setText("studio-1");
    apply(page->applyButton());
    barrier();
    const std::vector<Frame> sent = sets(kSetIPv4, from);
    ASSERT_EQ(sent.size(), 1u);
    const Frame& f = sent[0];
    EXPECT_EQ(f.number(0), 5);
    EXPECT_EQ(f.text(1), QStringLiteral("studio-1"));
    EXPECT_EQ(f.text(2), QStringLiteral("00-11-22-33-44-55")) << "the MAC address is never written";
    EXPECT_EQ(f.number(3), 2);
    EXPECT_EQ(f.text(4), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(f.text(5), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(f.number(7), 2);
    EXPECT_EQ(f.text(9), QStringLiteral("192.168.1.1"));
    // Typed values never reach the operation log.
    for (const QString& line : newLog())
        EXPECT_FALSE(line.contains("10.1.2.3") || line.contains("studio-1")) << line.toStdString();

    // After a project load the pages run their checks for the messages only.
    page->ipAddress()->setText("10.1.2");
    barrier();
    const size_t loaded = mark();
    emit mFrame->projectView()->signalLoadProjectFinishForNetWork();
    barrier();
    EXPECT_EQ(posted(loaded), (std::vector<Posted>{{MessageDef::ID_3032, "IP Address"}}));
    EXPECT_TRUE(sets(kSetIPv4, loaded).empty());
    EXPECT_TRUE(sets(kSetIPv6, loaded).empty());
}

TEST_F(NetworkPages, IPv4ResultStatesBecomeTheirMessagesWithTheFieldsLabels) {
    manualIPv4();
    struct Case {
        int state;
        std::vector<Posted> messages;
    };
    const Case cases[] = {
        {1, {{MessageDef::ID_0037, "0"}}},
        {2, {{MessageDef::ID_0037, "0"}, {MessageDef::ID_3021, ""}}},
        {4, {{MessageDef::ID_0037, "0"}, {MessageDef::ID_3024, ""}}},
        {5, {{MessageDef::ID_0037, "0"}}},
        {6, {{MessageDef::ID_0037, "0"}, {MessageDef::ID_3032, "Host Name"}}},
        {8, {{MessageDef::ID_0037, "0"}, {MessageDef::ID_3033, "IP Address"}}},
        {10, {{MessageDef::ID_0037, "0"}, {MessageDef::ID_3032, "Subnet Mask"}}},
        {13, {{MessageDef::ID_0037, "0"}, {MessageDef::ID_3033, "Default Gateway"}}},
        {20, {{MessageDef::ID_0037, "0"}, {MessageDef::ID_3033, "Secondary DNS"}}},
        {21, {{MessageDef::ID_0037, "0"}}},
    };
    SysNetIPV4View* page = mNet->ipv4View();
    for (const Case& c : cases) {
        apply(page->applyButton());
        barrier();
        const size_t from = mark();
        result("setNetworkIPV4CallBack", SIGNAL(signalIPv4CallBack(SystemSetupDef::emSetAttributeState)),
               c.state);
        EXPECT_EQ(posted(from), c.messages) << "state " << c.state;
        // The controller asks for the records again after every result.
        EXPECT_FALSE(sent(kSetup, 3, from).empty()) << "state " << c.state;
    }
}

// Only a page's own Apply has a result to show. The records read at start (or applied from a project)
// carry the result of that read: on a box without a network interface it failed, and that is logged,
// not a box; a result nobody applied for is not shown either.
TEST_F(NetworkPages, AReadsResultAndAResultWithoutAnApplyShowNothing) {
    size_t from = mark();
    stored(R"({"iClientID": 5, "wstrHostname": "box", "emMode": 3, "emDNSMode": 3, "iResult": 2})",
           R"({"iClientID": 5, "emMode": 1, "emDNSMode": 3, "iResult": 2})");
    storedSNMP(R"({"iClientID": 5, "iSNMPEnable": 1, "wstrSysName": "box"})");
    barrier();
    EXPECT_EQ(posted(from), std::vector<Posted>());
    result("setNetworkIPV4CallBack", SIGNAL(signalIPv4CallBack(SystemSetupDef::emSetAttributeState)), 2);
    result("setNetworkIPV6CallBack", SIGNAL(signalIPv6CallBack(SystemSetupDef::emSetAttributeState)), 2);
    result("setNetworkSNMPCallBack", SIGNAL(signalSNMPCallBack(SystemSetupDef::emSetAttributeState)), 2);
    EXPECT_EQ(posted(from), std::vector<Posted>());
    // An Apply's result is shown once, and the records read again after it (with that read's failure)
    // add nothing.
    manualIPv4();
    apply(mNet->ipv4View()->applyButton());
    barrier();
    from = mark();
    result("setNetworkIPV4CallBack", SIGNAL(signalIPv4CallBack(SystemSetupDef::emSetAttributeState)), 2);
    stored(R"({"iClientID": 5, "wstrHostname": "box", "emMode": 3, "emDNSMode": 3, "iResult": 2})",
           R"({"iClientID": 5, "emMode": 1, "emDNSMode": 3, "iResult": 2})");
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_0037, "0"}, {MessageDef::ID_3021, ""}}));
}

// The MAC row shows the interface's address as the records carry it; a box whose system reports no
// interface (its records carry no address) keeps the form the page shows before any data.
TEST_F(NetworkPages, TheMACRowShowsTheAddressOrItsEmptyFormNeverNothing) {
    QLabel* mac = mNet->ipv4View()->macLabel();
    EXPECT_EQ(mac->text(), QStringLiteral("00-00-00-00-00-00")) << "before any data";
    manualIPv4();
    EXPECT_EQ(mac->text(), QStringLiteral("00-11-22-33-44-55"));
    stored(R"({"iClientID": 5, "wstrHostname": "box", "emMode": 3, "emDNSMode": 3})",
           R"({"iClientID": 5, "emMode": 1, "emDNSMode": 3})");
    EXPECT_EQ(mac->text(), QStringLiteral("00-00-00-00-00-00")) << "a record without an address";
}

TEST_F(NetworkPages, IPv4ModesDecideTheDNSChoicesAndAnEditBackToTheStoredValueDisablesApply) {
    // Manual with DNS by DHCP beside an IPv6 in Auto: DNS by DHCP is not offered, so the page shows
    // Manual and counts as changed at once.
    stored(R"({"iClientID": 5, "wstrHostname": "box", "emMode": 2, "wstrIPAddress": "192.168.1.5",)"
           R"( "wstrSubNetWork": "255.255.255.0", "emDNSMode": 3})",
           R"({"iClientID": 5, "emMode": 4, "emDNSMode": 2, "wstrDomainName": "six.example",)"
           R"( "wstrPrimaryDNS": "2001:db8::53"})");
    SysNetIPV4View* page = mNet->ipv4View();
    mFrame->slotLoadSysNetWorkPanel();
    auto items = [](VXCombobox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    EXPECT_EQ(items(page->dnsModeBox()), (QStringList{"Off", "Manual"}));
    EXPECT_EQ(page->dnsModeBox()->currentText(), QStringLiteral("Manual"));
    EXPECT_TRUE(page->applyButton()->isEnabled());
    EXPECT_TRUE(page->hasUnappliedChanges());
    EXPECT_TRUE(page->ipAddress()->isEnabled());
    barrier();
    EXPECT_TRUE(newLog().isEmpty());
    snapshot("network-ipv4");

    page->modeBox()->setCurrentIndex(2);
    EXPECT_EQ(items(page->dnsModeBox()), QStringList{"DHCP"});
    EXPECT_FALSE(page->ipAddress()->isEnabled());
    EXPECT_FALSE(page->primaryDNS()->isEnabled());
    // Off while IPv6 is on: IPv6's names, shown read-only.
    page->modeBox()->setCurrentIndex(0);
    EXPECT_EQ(items(page->dnsModeBox()), QStringList{"Manual"});
    EXPECT_EQ(page->domainName()->text(), QStringLiteral("six.example"));
    EXPECT_EQ(page->primaryDNS()->text(), QStringLiteral("2001:db8::53"));
    EXPECT_FALSE(page->domainName()->isEnabled());
    barrier();
    EXPECT_EQ(newLog(),
              (QStringList{"Network-IPv4|Change IP Mode to DHCP", "Network-IPv4|Change IP Mode to OFF"}));

    // A stored record equal to the page: an edit and its undoing toggle Apply.
    manualIPv4();
    EXPECT_FALSE(page->applyButton()->isEnabled());
    page->gateway()->setText("192.168.1.9");
    EXPECT_TRUE(page->applyButton()->isEnabled());
    page->gateway()->setText("192.168.1.1");
    EXPECT_FALSE(page->applyButton()->isEnabled());
    EXPECT_FALSE(page->hasUnappliedChanges());

    // Live streaming locks every control; its end frees what the modes allow.
    page->gateway()->setText("192.168.1.9");
    emit mFrame->signalStreamingLiveIsStart(true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{page->hostName(), page->ipAddress(), page->domainName(),
                                         page->modeBox(), page->dnsModeBox(), page->applyButton()})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    emit mFrame->signalStreamingLiveIsStart(false);
    EXPECT_TRUE(page->hostName()->isEnabled());
    EXPECT_TRUE(page->ipAddress()->isEnabled());
    EXPECT_TRUE(page->primaryDNS()->isEnabled());
    EXPECT_TRUE(page->applyButton()->isEnabled()) << "the edit is still unapplied";
}

// ---- IPv6 ----------------------------------------------------------------------------------------

// Before the first record the IPv6 page's edits change their texts and are logged, and nothing else.
TEST_F(NetworkPages, IPv6EditsBeforeTheFirstRecordAreLoggedAndChangeNothingElse) {
    SysNetIPV6View* page = mNet->ipv6View();
    newLog();
    const struct {
        VXLineEdit* field;
        const char* line;
    } edits[] = {{page->ipAddress(), "Network-IPv6|Input IP Address"},
                 {page->gateway(), "Network-IPv6|Input Default Gateway"},
                 {page->primaryDNS(), "Network-IPv6|Input Primary DNS"}};
    for (const auto& e : edits) {
        e.field->setText("2001:db8::1");
        barrier();
        EXPECT_EQ(newLog(), QStringList{QLatin1String(e.line)});
    }
    EXPECT_TRUE(page->applyButton()->isEnabled()) << "no change check runs without a record";
}

TEST_F(NetworkPages, IPv6PrefixesOutsideThreeTo126AreRefusedAndTheZoneSuffixIsNotShown) {
    stored(
        R"({"iClientID": 5, "emMode": 2, "wstrIPAddress": "192.168.1.5", "wstrSubNetWork": "255.255.255.0",)"
        R"( "emDNSMode": 1})",
        R"({"iClientID": 5, "emMode": 2, "wstrIPAddress": "2001:db8::10%eth0", "wstrRouter": "2001:db8::1",)"
        R"( "iPrefixLength": 64, "emDNSMode": 1})");
    mFrame->slotLoadSysNetWorkPanel();
    mNet->slotIPv6ButtonPressed();
    mNet->slotIPv6ButtonReleased(false);
    ASSERT_EQ(mNet->shownTab(), SysNetWorkMainPanel::IPv6Tab);
    SysNetIPV6View* page = mNet->ipv6View();
    EXPECT_EQ(page->ipAddress()->text(), QStringLiteral("2001:db8::10"));
    EXPECT_EQ(page->prefixLength()->text(), QStringLiteral("64"));
    EXPECT_TRUE(page->applyButton()->isEnabled()) << "shown without its suffix, the address differs";
    snapshot("network-ipv6");

    struct Case {
        const char* prefix;
        bool sent;
    };
    const Case cases[] = {{"2", false}, {"3", true}, {"126", true}, {"127", false}, {"", false}};
    for (const Case& c : cases) {
        page->prefixLength()->setText(QLatin1String(c.prefix));
        barrier();
        const size_t from = mark();
        apply(page->applyButton());
        barrier();
        const std::vector<Frame> sent = sets(kSetIPv6, from);
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u) << c.prefix;
            EXPECT_EQ(sent[0].number(4), QByteArray(c.prefix).toInt()) << c.prefix;
            EXPECT_EQ(sent[0].text(2), QStringLiteral("2001:db8::10")) << "sent as typed";
            EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_0037, "1"}})) << c.prefix;
        } else {
            EXPECT_TRUE(sent.empty()) << c.prefix;
            EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_2063, ""}})) << c.prefix;
        }
    }

    // DNS typed as IPv4 while IPv4 is off.
    stored(R"({"iClientID": 5, "emMode": 1, "emDNSMode": 1})",
           R"({"iClientID": 5, "emMode": 2, "wstrIPAddress": "2001:db8::10", "wstrRouter": "2001:db8::1",)"
           R"( "iPrefixLength": 64, "emDNSMode": 2, "wstrPrimaryDNS": "2001:db8::53"})");
    page->primaryDNS()->setText("192.168.1.1");
    size_t from = mark();
    apply(page->applyButton());
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_2062, "4"}}));
    EXPECT_TRUE(sets(kSetIPv6, from).empty());

    // Results 14 to 25 name their fields.
    struct Result {
        int state;
        Posted message;
    };
    const Result results[] = {{14, {MessageDef::ID_3032, "Domain Name"}},
                              {21, {MessageDef::ID_3032, "IP Address"}},
                              {22, {MessageDef::ID_3033, "IP Address"}},
                              {25, {MessageDef::ID_3033, "Default Gateway"}}};
    page->primaryDNS()->setText("2001:db8::53");
    for (const Result& r : results) {
        apply(page->applyButton());
        barrier();
        from = mark();
        result("setNetworkIPV6CallBack", SIGNAL(signalIPv6CallBack(SystemSetupDef::emSetAttributeState)),
               r.state);
        EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_0037, "0"}, r.message})) << r.state;
    }
}

// ---- SNMP ----------------------------------------------------------------------------------------

// Python's reading of a network address (strict=False also takes a host address with a prefix).
std::map<QString, bool> pythonVerdicts(const QStringList& hosts) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import ipaddress, json, sys\n"
                                                       "out = {}\n"
                                                       "for h in json.load(sys.stdin):\n"
                                                       "    try:\n"
                                                       "        ipaddress.ip_network(h, strict=False)\n"
                                                       "        out[h] = True\n"
                                                       "    except ValueError:\n"
                                                       "        out[h] = False\n"
                                                       "print(json.dumps(out))\n")});
    python.write(QJsonDocument(QJsonArray::fromStringList(hosts)).toJson());
    python.closeWriteChannel();
    python.waitForFinished(30000);
    std::map<QString, bool> out;
    const QJsonObject verdicts = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (auto it = verdicts.begin(); it != verdicts.end(); ++it)
        out[it.key()] = it.value().toBool();
    return out;
}

TEST_F(NetworkPages, SNMPHostsAreTakenAsPythonReadsThemAndOtherwiseRefusedWith3032) {
    storedSNMP(R"({"iClientID": 5, "iSNMPEnable": 1, "wstrSysName": "box", "wstrReadOnlyCommunity": "ro",)"
               R"( "wstrReadWriteCommunity": "rw"})");
    mFrame->slotLoadSysNetWorkPanel();
    mNet->slotSNMPButtonReleased(false);
    SysNetSNMPView* page = mNet->snmpView();
    ASSERT_EQ(mNet->shownTab(), SysNetWorkMainPanel::SNMPTab);
    snapshot("network-snmp");
    // The characters the field takes: digits, periods and slashes.
    const QStringList hosts{
        "10.0.0.1",    "10.0.0.0/24", "10.0.0.0/",  "10.0.0.0/32", "10.0.0.0/2.4",      "10.0.0.0/8/8",
        "10.0.0",      "10..0.1",     "10.0.0.256", "10.0.0.0/33", "0.0.0.0/0",         "010.0.0.1",
        "10.0.0.0/08", "/24",         "10.0.0.1.",  "1.2.3.4//8",  "255.255.255.255/32"};
    const std::map<QString, bool> python = pythonVerdicts(hosts);
    ASSERT_EQ(python.size(), static_cast<size_t>(hosts.size()));
    for (const QString& host : hosts) {
        page->host1()->setText(host);
        barrier();
        const size_t from = mark();
        apply(page->applyButton());
        barrier();
        const bool taken = !sets(kSetSNMP, from).empty();
        EXPECT_EQ(taken, python.at(host)) << host.toStdString();
        EXPECT_EQ(taken, SysNetSNMPView::isCommunicationHost(host)) << host.toStdString();
        if (!taken) {
            EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_3032, "IP Address 1"}}))
                << host.toStdString();
        }
    }
    // Python also takes a dotted mask after the slash; a community host is an address or a CIDR prefix.
    EXPECT_FALSE(SysNetSNMPView::isCommunicationHost("10.0.0.0/255.0.0.0"));
}

TEST_F(NetworkPages, SNMPCommunitiesMustDifferAreNeverLoggedAndEmptyHostsMeanTheBoxItself) {
    storedSNMP(R"({"iClientID": 5, "iSNMPEnable": 1, "wstrSysName": "box", "wstrReadOnlyCommunity": "ro",)"
               R"( "wstrReadWriteCommunity": "rw"})");
    SysNetSNMPView* page = mNet->snmpView();
    barrier();
    newLog();

    // Equal communities: refused before anything is filled in or sent.
    page->readOnly()->setText("COMMSECRET");
    page->readWrite()->setText("COMMSECRET");
    size_t from = mark();
    apply(page->applyButton());
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_2064, ""}}));
    EXPECT_TRUE(sets(kSetSNMP, from).empty());
    EXPECT_TRUE(page->host1()->text().isEmpty());

    // Both hosts empty: the box itself; only the second: it moves up.
    page->readWrite()->setText("OTHERSECRET");
    from = mark();
    apply(page->applyButton());
    barrier();
    std::vector<Frame> sent = sets(kSetSNMP, from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text(5), QStringLiteral("COMMSECRET"));
    EXPECT_EQ(sent[0].text(6), QStringLiteral("OTHERSECRET"));
    EXPECT_EQ(sent[0].text(7), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(sent[0].text(8), QString());
    page->host1()->setText("");
    page->host2()->setText("192.168.7.0/24");
    from = mark();
    apply(page->applyButton());
    barrier();
    sent = sets(kSetSNMP, from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text(7), QStringLiteral("192.168.7.0/24"));
    EXPECT_EQ(sent[0].text(8), QString());

    // With the agent off nothing is checked: equal communities go as they are.
    page->agentBox()->setCurrentIndex(1);
    EXPECT_FALSE(page->readOnly()->isEnabled());
    page->readWrite()->setText("COMMSECRET");
    from = mark();
    apply(page->applyButton());
    barrier();
    sent = sets(kSetSNMP, from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].number(1), 0);

    // A refused set is reported, a success only ends the progress message.
    struct Result {
        int state;
        std::vector<Posted> messages;
    };
    const Result results[] = {{1, {{MessageDef::ID_0037, "0"}}},
                              {2, {{MessageDef::ID_0037, "0"}, {MessageDef::ID_3021, ""}}}};
    for (const Result& r : results) {
        apply(page->applyButton());
        barrier();
        from = mark();
        result("setNetworkSNMPCallBack", SIGNAL(signalSNMPCallBack(SystemSetupDef::emSetAttributeState)),
               r.state);
        EXPECT_EQ(posted(from), r.messages) << r.state;
    }

    // No community in any log under the root.
    const QStringList lines = newLog();
    EXPECT_TRUE(lines.contains("Network-SNMP|Input Read-only Community"));
    QDirIterator it(QString::fromStdString(tempRoot.sys("/var").string()), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        EXPECT_FALSE(data.contains("COMMSECRET") || data.contains("OTHERSECRET"))
            << f.fileName().toStdString();
    }
}

// ---- the frame -----------------------------------------------------------------------------------

TEST_F(NetworkPages, EditsAskBeforeAnySwitchYesReloadsNoStaysAndTheFirstShowWarnsOnce) {
    storedSNMP(R"({"iClientID": 5, "iSNMPEnable": 1, "wstrSysName": "box", "wstrReadOnlyCommunity": "ro",)"
               R"( "wstrReadWriteCommunity": "rw"})");
    size_t from = mark();
    mFrame->slotLoadSysNetWorkPanel();
    ASSERT_EQ(mFrame->shownPage(), SysSetupMainPanel::Network);
    EXPECT_EQ(mNet->shownTab(), SysNetWorkMainPanel::IPv4Tab);
    manualIPv4();
    SysNetIPV4View* page = mNet->ipv4View();

    // Without edits a switch asks nothing.
    tapTab(SysNetWorkMainPanel::IPv6Tab);
    EXPECT_EQ(mNet->shownTab(), SysNetWorkMainPanel::IPv6Tab);
    tapTab(SysNetWorkMainPanel::IPv4Tab);
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_0024, ""}}));

    // With an edit: 1029; No keeps the page and the edit, Yes reloads and switches.
    page->ipAddress()->setText("192.168.1.77");
    from = mark();
    tapTab(SysNetWorkMainPanel::SNMPTab);
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_1029, ""}}));
    EXPECT_EQ(mNet->shownTab(), SysNetWorkMainPanel::IPv4Tab);
    close(MessageDef::ID_0037, 1); // another message's close changes nothing
    EXPECT_EQ(mNet->shownTab(), SysNetWorkMainPanel::IPv4Tab);
    close(MessageDef::ID_1029, 4);
    EXPECT_EQ(mNet->shownTab(), SysNetWorkMainPanel::IPv4Tab);
    EXPECT_TRUE(mNet->tab(SysNetWorkMainPanel::IPv4Tab)->isSelected());
    EXPECT_FALSE(mNet->tab(SysNetWorkMainPanel::SNMPTab)->isSelected());
    EXPECT_EQ(page->ipAddress()->text(), QStringLiteral("192.168.1.77"));
    tapTab(SysNetWorkMainPanel::SNMPTab);
    close(MessageDef::ID_1029, 2);
    EXPECT_EQ(mNet->shownTab(), SysNetWorkMainPanel::SNMPTab);
    EXPECT_EQ(page->ipAddress()->text(), QStringLiteral("192.168.1.5"));
    EXPECT_FALSE(page->hasUnappliedChanges());

    // The setup tab released again, from a page with an edit: No stays, Yes shows the menu.
    QSignalSpy leave(mFrame.get(), SIGNAL(signalChangePanelFormNetWork(bool)));
    mNet->snmpView()->sysName()->setText("renamed");
    barrier();
    from = mark();
    mFrame->slotSysSetupButtonRelease();
    close(MessageDef::ID_1029, 4);
    EXPECT_EQ(mFrame->shownPage(), SysSetupMainPanel::Network);
    mFrame->slotSysSetupButtonRelease();
    close(MessageDef::ID_1029, 2);
    EXPECT_EQ(mFrame->shownPage(), SysSetupMainPanel::Top);
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_1029, ""}, {MessageDef::ID_1029, ""}}));

    // Another tab asks from outside: without edits the answer comes within the call.
    mFrame->slotLoadSysNetWorkPanel();
    leave.clear();
    mFrame->postMessage1029();
    ASSERT_EQ(leave.count(), 1);
    EXPECT_TRUE(leave.at(0).at(0).toBool());
    EXPECT_EQ(mNet->shownTab(), SysNetWorkMainPanel::SNMPTab);
    mNet->snmpView()->sysName()->setText("renamed");
    leave.clear();
    mFrame->postMessage1029();
    EXPECT_EQ(leave.count(), 0);
    close(MessageDef::ID_1029, 4);
    ASSERT_EQ(leave.count(), 1);
    EXPECT_FALSE(leave.at(0).at(0).toBool());

    // A No to the setup tab's own question leaves nothing pending: the next outside question gets its
    // answer, No included.
    mFrame->slotSysSetupButtonRelease();
    close(MessageDef::ID_1029, 4);
    leave.clear();
    mFrame->postMessage1029();
    close(MessageDef::ID_1029, 4);
    ASSERT_EQ(leave.count(), 1);
    EXPECT_FALSE(leave.at(0).at(0).toBool());
    EXPECT_EQ(mFrame->shownPage(), SysSetupMainPanel::Network);

    // The return: without edits straight to the menu; a second opening posts no 0024.
    barrier();
    from = mark();
    mNet->snmpView()->sysName()->setText("box");
    emit mNet->header()->signalMousePress();
    emit mNet->header()->signalReleased(false);
    EXPECT_EQ(mFrame->shownPage(), SysSetupMainPanel::Top);
    barrier();
    EXPECT_TRUE(posted(from).empty());
}

} // namespace
