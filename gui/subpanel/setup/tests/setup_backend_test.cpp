// The hub and the setup controllers against the real back-end (the shared fixture), in-process at the
// sub panel's identity with the real process factory: registration brings the first data of every
// category, and an others and a language change land in the project's stored system setup, read back
// with xmllint.
#include "SetupTestSupport.h"

#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelsetup/SysOthersMainPanel.h>
#include <subpanelsetup/SysSetupMainPanel.h>
#include <subpanelsetup/SysSetupProjectView.h>
#include <subpanelsetup/SysSetupTopViewPanel.h>

#include <subpanelshell/SubMessageController.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXPicker.h>
#include <vxtoolkit/VXSlider.h>
#include <vxtoolkit/VXTreeView.h>

#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>
#include <ucsfixture/RealBackEnd.h>

#include <QDirIterator>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

#ifdef SETUP_REAL_BACKEND
// The current project's stored system setup under the back-end's root.
QString systemSetupFile(const std::string& root) {
    // Searches the whole tree below the root, since other SystemSetupB.xml copies may sit outside
    // the current project. The first path containing "CurrentProject" wins; an empty string means
    // none was found, which the callers assert on.
    QDirIterator it(QString::fromStdString(root), {QStringLiteral("SystemSetupB.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QStringLiteral("CurrentProject")))
            return path;
    }
    return QString();
}

// The file of that name under the root, or none.
QString fileUnder(const std::string& root, const QString& name) {
    // Returns the first hit of the recursive walk, so the name should occur only once under the
    // root.
    QDirIterator it(QString::fromStdString(root), {name}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// True as soon as one directory of that name turns up at any depth; its content is not looked at.
bool folderUnder(const std::string& root, const QString& name) {
    QDirIterator it(QString::fromStdString(root), {name}, QDir::Dirs, QDirIterator::Subdirectories);
    return it.hasNext();
}

// Evaluates one XPath expression by running xmllint and returns its trimmed standard output. The
// exit code is not read: a failed run or one past the ten-second wait leaves whatever was printed,
// often nothing. Callers that poll then see no match and try again.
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
    // The last argument 0 keeps a value the caller's environment already has, so a run can be
    // pointed at another build from outside. The variables are set before the fixture is
    // constructed.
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
    // j4sys is shut down and started again only after the environment and the test identity are in
    // place, so that its start happens under them.
    j4sys_exit();
    j4sys_init();
    INIT_LOGGING(L"subpanelsetup");

    auto* factory = new SubPanelFactory();
    ASSERT_TRUE(factory->initialize());
    ISysSetupManagerController* hub = ISysSetupManagerController::getInstance();
    // The spies are held by pointer because a QSignalSpy can be neither copied nor moved into a
    // vector.
    std::vector<std::unique_ptr<QSignalSpy>> first;
    for (const char* s :
         {SIGNAL(signalsLanguageCallBack()), SIGNAL(signalsDateTimeCallBack()), SIGNAL(signalsIPv4CallBack()),
          SIGNAL(signalsIPv6CallBack()), SIGNAL(signalsSNMPCallBack()), SIGNAL(signalsVideoInputCallBack()),
          SIGNAL(signalsVideoFormatCallBack()), SIGNAL(signalsVideoOutputCallBack()),
          SIGNAL(signalsVideoTimeCodeCallBack()), SIGNAL(signalsOthersCallBack()),
          SIGNAL(signalsServiceCallBack()), SIGNAL(signalsVersionCallBack()),
          SIGNAL(signalsBackLightCallBack()), SIGNAL(signalSetSysProjectController())})
        first.push_back(std::make_unique<QSignalSpy>(hub, s));
    // Like the spies above, this one exists before the hub is initialized, so that no early signal
    // is missed. It therefore also counts any project list that comes during the initialization.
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
    // The wait above ends when each category has come at least once. This stricter check catches a
    // category that has been announced twice by then.
    for (const auto& spy : first)
        EXPECT_EQ(spy->count(), 1);
    EXPECT_FALSE(ISysDateTimeController::getInstance()->getData()->wstrArea.empty());
    EXPECT_EQ(ISysVideoController::getInstance()->getVideoSetupInputData()->size(), 6);
    EXPECT_NE(ISysVideoController::getInstance()->getVideoSysFormatData()->emFormat,
              SystemSetupDef::SYSTEM_FORMAT_UNKNOWN);
    // The answer arrives later as a signal. Since the spy has been counting from before the hub's
    // initialization, a count of exactly 1 also means that no list came before this request.
    ISysProjectController::getInstance()->getProjectResource();
    EXPECT_TRUE(setuptest::settle([&] { return projects.count() == 1; }, 30000)) << "no project list";

    const QString file = systemSetupFile(ucs.root());
    ASSERT_FALSE(file.isEmpty()) << "no stored system setup under " << ucs.root();
    // The output index starts at 0 here while XPath positions start at 1, so index 1 is read back
    // as item[2] below.
    ISysOthersController::getInstance()->setSysOthersGPIOut(1, 7);
    ISysLanguageController::getInstance()->setSystemLanguage(SystemSetupDef::SYSTEM_CHINESE);
    QString gpi, language;
    // The setters return before the file is written, so the file is read again on each poll until
    // both values match. SYSTEM_CHINESE is stored as the number 2. Both strings live outside the
    // lambda so that a failure prints what was read last.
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

    // Teardown runs against the order of setup: the hub, which was given the factory, goes before
    // the factory is deleted, and logging ends last.
    ISysSetupManagerController::clearInstance();
    delete factory;
    UNINIT_LOGGING();
    ILogManager::clearUp();
#endif
}

// The setup pages on the real back-end: what the operator sets on them lands in the stored system setup
// and the project list, read back with xmllint.
TEST(SetupOnTheRealBackEnd, ThePagesChangesAreStored) {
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
    // Unlike the test above, this one drives pages, so the message controller is initialized too,
    // ahead of the hub, and is cleared again at the end.
    ISubMessageController::getInstance()->initialize(factory);
    ISysSetupManagerController* hub = ISysSetupManagerController::getInstance();
    QSignalSpy others(hub, SIGNAL(signalsOthersCallBack()));
    QSignalSpy backLight(hub, SIGNAL(signalsBackLightCallBack()));
    QSignalSpy project(hub, SIGNAL(signalSetSysProjectController()));
    hub->initialize(factory);
    // Only the three categories used by the pages below are waited for. At least one signal of
    // each is enough here, as duplicates are not this test's concern.
    ASSERT_TRUE(setuptest::settle(
        [&] { return others.count() >= 1 && backLight.count() >= 1 && project.count() >= 1; }, 60000));

    QFont font;
    // The panel is built after the data has arrived, and the three controller calls come before
    // any page is touched.
    auto frame = std::make_unique<SysSetupMainPanel>(&font, nullptr);
    frame->setSysBackLightController();
    frame->setSysOthersController();
    frame->setSysProjectController();
    frame->show();
    const QString setup = systemSetupFile(ucs.root());
    ASSERT_FALSE(setup.isEmpty());

    // The main back-light slider moved to 17, one level at a time.
    VXSLider* slider = frame->topView()->mainSlider();
    const int start = slider->value();
    // Each pass sets the next level towards 17, so the slider reports every step as a drag would.
    // From 19 it sets 18 and then 17; from 15 it sets 16 and then 17. If it already stands at 17,
    // nothing is set.
    for (int v = start; v != 17; v += start < 17 ? 1 : -1)
        slider->setValue(v + (start < 17 ? 1 : -1));
    // GPI output 2 to "NEXT Tally Input1", rate 3 to 2.5 through its picker.
    frame->slotLoadSysOthersPanel();
    auto* gpi = static_cast<SysOthersGPIView*>(frame->othersView()->page(1));
    // Box 1 is the second output. The entry is found by its text, so the test does not depend on
    // its position; the stored value 7 is checked below.
    gpi->box(1)->setCurrentIndex(gpi->box(1)->findText(QStringLiteral("NEXT Tally Input1")));
    auto* rates = static_cast<SysOthersTransRateView*>(frame->othersView()->page(4));
    // The press is queued before the picker is opened, because a zero timer fires only once an
    // event loop runs. It thus reaches the picker while it is open: the two columns get 2 and 5,
    // and the set button is released to accept them.
    QTimer::singleShot(0, [&] {
        int values[2] = {2, 5};
        rates->picker(2)->setPickersCurrentValue(values, 2);
        emit static_cast<VidodEventButton*>(rates->picker(2)->setButton())->signalReleased(false);
    });
    rates->openPicker(2);

    QString light, gpiOut, rateFront, rateBack;
    EXPECT_TRUE(setuptest::settle(
        [&] {
            light = xpath(setup, QStringLiteral("string(/boost_serialization/SystemSetup/mMainBackLight)"));
            gpiOut = xpath(
                setup,
                QStringLiteral("string(/boost_serialization/SystemSetup/mGPIFunctionOut/elems/item[2])"));
            // The rate is stored as two numbers, so 2.5 becomes a front of 2 and a back of 5. The
            // element names, including the spelling mRigthRateBack, must match the stored file
            // exactly; an unmatched path makes string() yield an empty text.
            rateFront =
                xpath(setup, QStringLiteral("string(/boost_serialization/SystemSetup/mRightRateFront)"));
            rateBack =
                xpath(setup, QStringLiteral("string(/boost_serialization/SystemSetup/mRigthRateBack)"));
            return light == QLatin1String("17") && gpiOut == QLatin1String("7") &&
                   rateFront == QLatin1String("2") && rateBack == QLatin1String("5");
        },
        30000))
        << "stored back-light " << light.toStdString() << ", GPI output 2 " << gpiOut.toStdString()
        << ", rate 3 " << rateFront.toStdString() << "." << rateBack.toStdString();

    // The project "E2E1" saved from the project page.
    frame->slotLoadSysProjectPanel();
    SysSetupProjectView* page = frame->projectView();
    page->nameField()->setText(QStringLiteral("E2E1"));
    // The signal is emitted directly in place of a mouse click. The argument false stands for a
    // release on the button, not one after sliding off it.
    emit static_cast<VidodEventButton*>(page->saveButton())->signalReleased(false);
    QString listed;
    EXPECT_TRUE(setuptest::settle(
        [&] {
            // The list file is looked up on every poll, since it may appear only with the save.
            // boolean() prints "true" or "false", and the project's folder must exist as well
            // before the save counts as complete.
            const QString list = fileUnder(ucs.root(), QStringLiteral("ProjectListB.xml"));
            listed = list.isEmpty() ? QString() : xpath(list, QStringLiteral("boolean(//*[text()='E2E1'])"));
            return listed == QLatin1String("true") && folderUnder(ucs.root(), QStringLiteral("E2E1"));
        },
        60000))
        << "E2E1 in ProjectListB.xml: " << listed.toStdString()
        << ", folder: " << folderUnder(ucs.root(), QStringLiteral("E2E1"));
    // And the page's list shows it.
    QSignalSpy refreshed(ISysProjectController::getInstance(), SIGNAL(signalsGetProjectResourceOK()));
    // The spy above is created before the menu is opened, so a list that arrives at once is still
    // counted.
    emit static_cast<VidodEventButton*>(page->loadMenuButton())->signalReleased(false);
    page->showProjectPanel();
    // A list asked for before the save may come first: each list that lacks the project asks again.
    bool shown = false;
    // Counts the lists already examined. A poll without a new list returns early, so each new
    // arrival leads to at most one further request. If list 1 lacks E2E1, seen becomes 1 and the
    // page asks again; the rows are next scanned when the count moves past 1.
    int seen = 0;
    EXPECT_TRUE(setuptest::settle(
        [&] {
            if (refreshed.count() == seen)
                return false;
            seen = refreshed.count();
            // Only the start of the row text is compared, which leaves room for more text after
            // the name. Once set, shown stays set.
            for (int r = 0; r < page->list()->model()->rowCount(); ++r)
                shown = shown || page->list()->model()->index(r, 0).data().toString().startsWith(
                                     QLatin1String("E2E1"));
            if (!shown)
                page->showProjectPanel();
            return shown;
        },
        30000))
        << "the page's list never showed E2E1: " << page->list()->model()->rowCount() << " rows, "
        << refreshed.count() << " lists, controller has "
        << (ISysProjectController::getInstance()->getProjectData()
                ? ISysProjectController::getInstance()->getProjectData()->items.size()
                : 0)
        << (page->list()->model()->rowCount()
                ? " first: " + page->list()->model()->index(0, 0).data().toString().toStdString()
                : std::string());

    // The panel goes first, while the controllers its pages use still exist; the factory handed to
    // the controllers is deleted after both are cleared.
    frame.reset();
    ISysSetupManagerController::clearInstance();
    ISubMessageController::clearInstance();
    delete factory;
    UNINIT_LOGGING();
    ILogManager::clearUp();
#endif
}

} // namespace
