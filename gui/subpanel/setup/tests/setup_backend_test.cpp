// The hub and the setup controllers against the real back-end (the shared fixture), in-process at the
// sub panel's identity with the real process factory: registration brings the first data of every
// category, and an others and a language change land in the project's stored system setup, read back
// with xmllint.
#include "SetupTestSupport.h"

#include <subpanelsetup/ISysSetupManagerController.h>

#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>
#include <ucsfixture/RealBackEnd.h>

#include <QDirIterator>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

#ifdef SETUP_REAL_BACKEND
// The current project's stored system setup under the back-end's root.
QString systemSetupFile(const std::string& root) {
    QDirIterator it(QString::fromStdString(root), {QStringLiteral("SystemSetupB.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QStringLiteral("CurrentProject")))
            return path;
    }
    return QString();
}

QString xpath(const QString& file, const QString& expression) {
    QProcess x;
    x.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, file});
    x.waitForFinished(10000);
    return QString::fromUtf8(x.readAllStandardOutput()).trimmed();
}
#endif

TEST(SetupOnTheRealBackEnd, RegistrationBringsEveryCategoryAndChangesAreStored) {
#ifndef SETUP_REAL_BACKEND
    GTEST_SKIP() << "needs the real back-end, which is not built";
#else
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

    auto* factory = new SubPanelFactory();
    ASSERT_TRUE(factory->initialize());
    ISysSetupManagerController* hub = ISysSetupManagerController::getInstance();
    std::vector<std::unique_ptr<QSignalSpy>> first;
    for (const char* s :
         {SIGNAL(signalsLanguageCallBack()), SIGNAL(signalsDateTimeCallBack()), SIGNAL(signalsIPv4CallBack()),
          SIGNAL(signalsIPv6CallBack()), SIGNAL(signalsSNMPCallBack()), SIGNAL(signalsVideoInputCallBack()),
          SIGNAL(signalsVideoFormatCallBack()), SIGNAL(signalsVideoOutputCallBack()),
          SIGNAL(signalsVideoTimeCodeCallBack()), SIGNAL(signalsOthersCallBack()),
          SIGNAL(signalsServiceCallBack()), SIGNAL(signalsVersionCallBack()),
          SIGNAL(signalsBackLightCallBack()), SIGNAL(signalSetSysProjectController())})
        first.push_back(std::make_unique<QSignalSpy>(hub, s));
    QSignalSpy projects(ISysProjectController::getInstance(), SIGNAL(signalsGetProjectResourceOK()));
    hub->initialize(factory);
    ASSERT_TRUE(setuptest::settle(
        [&] {
            for (const auto& spy : first)
                if (spy->count() == 0)
                    return false;
            return true;
        },
        60000))
        << "not every category arrived";
    for (const auto& spy : first)
        EXPECT_EQ(spy->count(), 1);
    EXPECT_FALSE(ISysDateTimeController::getInstance()->getData()->wstrArea.empty());
    EXPECT_EQ(ISysVideoController::getInstance()->getVideoSetupInputData()->size(), 6);
    EXPECT_NE(ISysVideoController::getInstance()->getVideoSysFormatData()->emFormat,
              SystemSetupDef::SYSTEM_FORMAT_UNKNOWN);
    ISysProjectController::getInstance()->getProjectResource();
    EXPECT_TRUE(setuptest::settle([&] { return projects.count() == 1; }, 30000)) << "no project list";

    const QString file = systemSetupFile(ucs.root());
    ASSERT_FALSE(file.isEmpty()) << "no stored system setup under " << ucs.root();
    ISysOthersController::getInstance()->setSysOthersGPIOut(1, 7);
    ISysLanguageController::getInstance()->setSystemLanguage(SystemSetupDef::SYSTEM_CHINESE);
    QString gpi, language;
    EXPECT_TRUE(setuptest::settle(
        [&] {
            gpi = xpath(file, QStringLiteral(
                                  "string(/boost_serialization/SystemSetup/mGPIFunctionOut/elems/item[2])"));
            language =
                xpath(file, QStringLiteral("string(/boost_serialization/SystemSetup/mSystemLanguage)"));
            return gpi == QLatin1String("7") && language == QLatin1String("2");
        },
        30000))
        << "stored GPI output 2: " << gpi.toStdString() << ", language: " << language.toStdString();

    ISysSetupManagerController::clearInstance();
    delete factory;
    UNINIT_LOGGING();
    ILogManager::clearUp();
#endif
}

} // namespace
