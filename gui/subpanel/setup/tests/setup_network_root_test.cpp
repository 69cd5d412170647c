// The network and language pages driving the real back-end, as root, in a private network namespace
// whose veth is named eth0: the addresses the pages apply land in the interface file under the run's
// root (read by bash) with the network restart in the platform-daemon double's journal, and the IPv4
// side as the interface then has it in the stored system setup (read by xmllint); the community
// reaches snmpd.conf (0600) with the agent's restart and no log; the language lands in the stored system
// setup (read by xmllint); refused input leaves those files and the journal as they were (sha256).
#include "SetupTestSupport.h"

#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelsetup/SysBasicControllers.h>
#include <subpanelsetup/SysDateTimeView.h>
#include <subpanelsetup/SysLanguageView.h>
#include <subpanelsetup/SysNetWorkController.h>
#include <subpanelsetup/SysNetWorkViews.h>
#include <subpanelsetup/SysSetupMainPanel.h>

#include <subpanelshell/SubPanelFactory.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <xvfb/QtEnvironment.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>
#include <ucsfixture/RealBackEnd.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

namespace {

#ifdef SETUP_REAL_BACKEND
QString fileUnder(const std::string& root, const QString& name, const QString& within = QString()) {
    QDirIterator it(QString::fromStdString(root), {name}, QDir::Files | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (within.isEmpty() || path.contains(within))
            return path;
    }
    return QString();
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A variable of the interface file as the network scripts' shell reads it.
QString sourced(const QString& file, const char* variable) {
    return run(QStringLiteral("/bin/bash"),
               {QStringLiteral("-c"),
                QStringLiteral(". \"$1\"; printf %s \"$%1\"").arg(QLatin1String(variable)),
                QStringLiteral("bash"), file});
}

QByteArray digest(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return "missing";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// A set result as the spy kept it (the enumeration is known to Qt by name only).
int stateOf(const QSignalSpy& spy) {
    return *static_cast<const int32_t*>(spy.at(0).at(0).constData());
}

void apply(VXPushbutton* button) {
    emit button->pressed(0);
    emit button->signalReleased(false, 0);
}
#endif

TEST(NetworkSetupAsRoot, AppliedPagesReachTheInterfaceFileTheJournalAndTheStoredSetup) {
#ifndef SETUP_REAL_BACKEND
    GTEST_SKIP() << "needs the real back-end, which is not built";
#else
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: the run gets a private network namespace with a veth named eth0";
    // Only this thread and what it starts move: the X connection made before keeps working.
    ASSERT_EQ(unshare(CLONE_NEWNET), 0) << strerror(errno);
    ASSERT_EQ(QProcess::execute(QStringLiteral("ip"), {"link", "set", "lo", "up"}), 0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("ip"),
                                {"link", "add", "eth0", "type", "veth", "peer", "name", "eth0p"}),
              0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("ip"), {"link", "set", "eth0", "up"}), 0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("ip"), {"link", "set", "eth0p", "up"}), 0);

    setenv("ORVANTA_BUILD", SETUP_REAL_BUILD, 0);
    setenv("UCS_PROGRAM", SETUP_REAL_UCS, 0);
    setenv("SYSDAEMONS", SETUP_REAL_SYSDAEMONS, 0);
    setenv("PTC_WORKERS", SETUP_REAL_WORKERS, 0);
    setenv("PTC_CATALOGUE", SETUP_PEER_CATALOGUE, 0);
    setenv("PYTHONPATH", SETUP_REAL_PYTHONPATH, 0);
    ucsfixture::RealBackEnd ucs;
    ASSERT_TRUE(ucs.ready()) << ucs.error();
    ucs.applyEnvironment();
    PTC::applyTestIdentityBase();
    j4sys_exit();
    j4sys_init();
    INIT_LOGGING(L"subpanelsetup");
    const QString journal =
        QFileInfo(QString::fromStdString(ucs.logPath())).dir().filePath("sysdaemons.jsonl");
    auto journalText = [&] {
        QFile f(journal);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    auto* factory = new SubPanelFactory();
    ASSERT_TRUE(factory->initialize());
    ISysSetupManagerController* hub = ISysSetupManagerController::getInstance();
    QSignalSpy v6(ISysNetWorkController::getInstance(), SIGNAL(signalUpdateNetWorkIPV6Data()));
    QSignalSpy snmpData(ISysNetWorkController::getInstance(), SIGNAL(signalUpdateNetWorkSNMPData()));
    QSignalSpy languages(ISysLanguageController::getInstance(), SIGNAL(signalUpdateLanguageData()));
    hub->initialize(factory);
    ASSERT_TRUE(setuptest::settle(
        [&] { return v6.count() >= 1 && snmpData.count() >= 1 && languages.count() >= 1; }, 60000))
        << "no network or language data";

    QFont font;
    auto frame = std::make_unique<SysSetupMainPanel>(&font, nullptr);
    frame->setSysIPv4Controller();
    frame->setSysIPv6Controller();
    frame->setSysSNMPController();
    frame->setSysDateTimeController();
    frame->setSysLanguageController(ISysLanguageController::getInstance());
    frame->resize(1264, 702);
    frame->show();
    frame->slotLoadSysNetWorkPanel();
    SysNetWorkMainPanel* net = frame->networkView();
    // The records arrived before the pages were handed their controller: ask for them again.
    ISysNetWorkController::getInstance()->getIPv4(true);
    ASSERT_TRUE(setuptest::settle([&] { return v6.count() >= 2; }, 30000));
    ASSERT_TRUE(setuptest::settle([&] { return snmpData.count() >= 2; }, 30000));

    // Everything the back-end handled before now has been answered: a back-light query's reply comes after.
    QSignalSpy lcd(ISysLCDController::getInstance(), SIGNAL(signalUpdateLCDData()));
    auto barrier = [&] {
        const int before = lcd.count();
        ISysLCDController::getInstance()->getBackLightInfo();
        return setuptest::settle([&] { return lcd.count() > before; }, 30000);
    };
    qRegisterMetaType<SystemSetupDef::emSetAttributeState>("SystemSetupDef::emSetAttributeState");
    QSignalSpy v4Result(ISysNetWorkController::getInstance(),
                        SIGNAL(signalIPv4CallBack(SystemSetupDef::emSetAttributeState)));
    QSignalSpy v6Result(ISysNetWorkController::getInstance(),
                        SIGNAL(signalIPv6CallBack(SystemSetupDef::emSetAttributeState)));
    QSignalSpy snmpResult(ISysNetWorkController::getInstance(),
                          SIGNAL(signalSNMPCallBack(SystemSetupDef::emSetAttributeState)));

    const QString setup =
        fileUnder(ucs.root(), QStringLiteral("SystemSetupB.xml"), QStringLiteral("CurrentProject"));
    ASSERT_FALSE(setup.isEmpty());
    const QString root = QString::fromStdString(ucs.root());
    const QString ifcfg = root + QStringLiteral("/etc/sysconfig/network-scripts/ifcfg-eth0");
    const QString snmpd = root + QStringLiteral("/etc/snmp/snmpd.conf");
    struct Snapshot {
        QByteArray ifcfg, snmpd, setup, journal;
        bool operator==(const Snapshot& o) const {
            return ifcfg == o.ifcfg && snmpd == o.snmpd && setup == o.setup && journal == o.journal;
        }
    };
    auto snapshot = [&] {
        return Snapshot{digest(ifcfg), digest(snmpd), digest(setup),
                        QCryptographicHash::hash(journalText(), QCryptographicHash::Sha256).toHex()};
    };

    // IPv4 Manual 192.168.7.10/255.255.255.0; a three-part address first changes nothing.
    SysNetIPV4View* ipv4 = net->ipv4View();
    ipv4->modeBox()->setCurrentIndex(1);
    ipv4->dnsModeBox()->setCurrentIndex(0); // names off: no DNS server to give
    ipv4->ipAddress()->setText(QStringLiteral("192.168.7"));
    ipv4->subnetMask()->setText(QStringLiteral("255.255.255.0"));
    ipv4->gateway()->setText(QString());
    Snapshot before = snapshot();
    apply(ipv4->applyButton());
    ASSERT_TRUE(barrier());
    EXPECT_EQ(v4Result.count(), 0);
    EXPECT_TRUE(snapshot() == before) << "a refused address changed files or the journal";
    ipv4->ipAddress()->setText(QStringLiteral("192.168.7.10"));
    apply(ipv4->applyButton());
    ASSERT_TRUE(setuptest::settle([&] { return v4Result.count() == 1; }, 60000)) << "no IPv4 result";
    EXPECT_EQ(stateOf(v4Result), SystemSetupDef::SYSTEMSETUP_SUCCESS);
    EXPECT_EQ(sourced(ifcfg, "IPADDR"), QStringLiteral("192.168.7.10"));
    EXPECT_TRUE(journalText().contains("service network restart"));

    // The restart is only journalled here: the test gives the interface the address the network scripts
    // would (the IPv6 apply checks the IPv4 side as the interface has it).
    ASSERT_EQ(QProcess::execute(QStringLiteral("ip"), {"addr", "add", "192.168.7.10/24", "dev", "eth0"}), 0);

    // IPv6 Manual 2001:db8::10/64; prefix 127 first changes nothing.
    ASSERT_TRUE(setuptest::settle([&] { return v6.count() >= 3; }, 30000))
        << "no refresh after the IPv4 result";
    net->slotIPv6ButtonReleased(false);
    SysNetIPV6View* ipv6 = net->ipv6View();
    ipv6->modeBox()->setCurrentIndex(1);
    ipv6->dnsModeBox()->setCurrentIndex(0);
    ipv6->ipAddress()->setText(QStringLiteral("2001:db8::10"));
    ipv6->gateway()->setText(QStringLiteral("2001:db8::1"));
    ipv6->prefixLength()->setText(QStringLiteral("127"));
    ASSERT_TRUE(barrier());
    before = snapshot();
    apply(ipv6->applyButton());
    ASSERT_TRUE(barrier());
    EXPECT_EQ(v6Result.count(), 0);
    EXPECT_TRUE(snapshot() == before) << "a refused prefix changed files or the journal";
    ipv6->prefixLength()->setText(QStringLiteral("64"));
    apply(ipv6->applyButton());
    ASSERT_TRUE(setuptest::settle([&] { return v6Result.count() == 1; }, 60000)) << "no IPv6 result";
    EXPECT_EQ(stateOf(v6Result), SystemSetupDef::SYSTEMSETUP_SUCCESS);
    EXPECT_TRUE(sourced(ifcfg, "IPV6ADDR").startsWith(QStringLiteral("2001:db8::10")))
        << sourced(ifcfg, "IPV6ADDR").toStdString();

    // SNMP: equal communities change nothing; COMMSECRET reaches snmpd.conf (0600) and no log. The box
    // comes with an agent configuration, whose community lines the back-end replaces.
    {
        QDir().mkpath(root + QStringLiteral("/etc/snmp"));
        QFile seed(snmpd);
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write("syslocation studio\ncom2sec local localhost ferny\ngroup local v1 local\n");
        seed.close();
        ASSERT_EQ(chmod(snmpd.toLocal8Bit().constData(), 0600), 0);
    }
    // Every SNMP reading asked so far (at registration, by this test, after the two results) has come
    // back before the page is edited: a late one would refill the fields.
    ASSERT_TRUE(setuptest::settle([&] { return snmpData.count() >= 4; }, 90000)) << snmpData.count();
    // The readings after the IPv6 result stored the IPv4 side as the interface has it.
    EXPECT_TRUE(setuptest::settle(
        [&] {
            return !run(QStringLiteral("xmllint"),
                        {QStringLiteral("--xpath"), QStringLiteral("//*[text()='192.168.7.10']"), setup})
                        .isEmpty();
        },
        30000))
        << "the stored setup lacks the address";
    net->slotSNMPButtonReleased(false);
    SysNetSNMPView* snmp = net->snmpView();
    snmp->agentBox()->setCurrentIndex(0);
    snmp->readOnly()->setText(QStringLiteral("COMMSECRET"));
    snmp->readWrite()->setText(QStringLiteral("COMMSECRET"));
    ASSERT_TRUE(barrier());
    before = snapshot();
    apply(snmp->applyButton());
    ASSERT_TRUE(barrier());
    EXPECT_EQ(snmpResult.count(), 0);
    EXPECT_TRUE(snapshot() == before) << "equal communities changed files or the journal";
    snmp->readWrite()->setText(QStringLiteral("RWSECRET2"));
    apply(snmp->applyButton());
    ASSERT_TRUE(setuptest::settle([&] { return snmpResult.count() == 1; }, 60000)) << "no SNMP result";
    QFile conf(snmpd);
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly)) << snmpd.toStdString();
    EXPECT_TRUE(conf.readAll().contains("COMMSECRET"));
    struct stat st {};
    ASSERT_EQ(stat(snmpd.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(journalText().contains("service snmpd restart"));
    EXPECT_TRUE(
        run(QStringLiteral("grep"), {QStringLiteral("-rl"), QStringLiteral("COMMSECRET"), root + "/var/log"})
            .isEmpty())
        << "a log holds the community";

    // Language 2 is stored.
    frame->slotLoadSysLanguagePanel();
    frame->languageView()->systemBox()->setCurrentIndex(1);
    QString language;
    EXPECT_TRUE(setuptest::settle(
        [&] {
            language =
                run(QStringLiteral("xmllint"),
                    {QStringLiteral("--xpath"),
                     QStringLiteral("string(/boost_serialization/SystemSetup/mSystemLanguage)"), setup});
            return language == QLatin1String("2");
        },
        30000))
        << language.toStdString();

    frame.reset();
    ISysSetupManagerController::clearInstance();
    delete factory;
    UNINIT_LOGGING();
    ILogManager::clearUp();
#endif
}

} // namespace
