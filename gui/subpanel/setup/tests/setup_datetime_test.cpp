// The date/time and language pages with the real hub, controllers and message controller, against the
// back-end played by the Python frame peer: the zone lists filled without a request, the zone and
// language choices sent, and the clock set through the restart path, which restarts only after a set
// the back-end reports done.
#include "SetupPagesFixture.h"

#include <subpanelsetup/SysBasicControllers.h>
#include <subpanelsetup/SysDateTimeView.h>
#include <subpanelsetup/SysLanguageView.h>

namespace {

// These numbers are compared with the method field of the frames the peer recorded for kSetup, so
// they must agree with what the controllers send.
constexpr long long kSetTimeZone = 20, kSetDateTime = 21, kSetSystemLanguage = 18, kSetInputLanguage = 19;
// Used as a frame's destination, not as a method: the tests look there for method 5 to make sure
// no restart was requested.
constexpr long long kPowerService = 71;

// Adds the date/time and language controllers to the common page fixture, plus helpers that play a
// stored zone and collect the zones the page sends back.
class TimeAndLanguagePages : public SetupPages {
protected:
    void SetUp() override {
        SetupPages::SetUp();
        // A fatal assertion in the base SetUp() only leaves that function, so without this check
        // the code below would go on with a frame that may not exist.
        if (HasFatalFailure())
            return;
        mFrame->setSysDateTimeController();
        mFrame->setSysLanguageController(ISysLanguageController::getInstance());
        // A plain pointer into the frame, valid only as long as mFrame lives.
        mPage = mFrame->dateTimeView();
    }
    // Plays the back-end's answer with a stored zone and returns once the controller has announced
    // it. The offset is -0500 for whatever area is passed, so only the zone names vary between
    // calls.
    void storedZone(const char* area, const char* region) {
        QSignalSpy loaded(ISysDateTimeController::getInstance(), SIGNAL(signalInitialDateTimeData()));
        ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getDateTimeInfoCallBack",
                                QStringLiteral(R"({"iClientID": 5, "wstrGMT": "-0500", "wstrArea": "%1",)"
                                               R"( "wstrRegion": "%2", "iYear": 2026})")
                                    .arg(QLatin1String(area), QLatin1String(region))
                                    .toUtf8()));
        ASSERT_TRUE(setuptest::settle([&] { return loaded.count() == 1; }));
    }
    // The zones asked for since from: (area, region).
    std::vector<std::pair<QString, QString>> zonesSent(size_t from) {
        // Keeps the order of sending and the duplicates, so a test can compare both the sequence
        // and the number of requests made after its mark.
        std::vector<std::pair<QString, QString>> out;
        for (const Frame& f : mPeer->framesTo(kSetup, from))
            if (f.method == kSetTimeZone)
                out.emplace_back(f.text(1), f.text(2));
        return out;
    }
    SysDateTimeView* mPage = nullptr;
};

TEST_F(TimeAndLanguagePages, ZonesAreShownWithoutARequestAndAChoiceSendsTheDatabaseName) {
    mFrame->slotLoadSysDateAndTimePanel();
    // The mark is taken before the stored zone arrives, so a request echoed while the lists are
    // being filled would show up in zonesSent().
    size_t from = mark();
    storedZone("America", "Indiana/Indianapolis");
    EXPECT_EQ(mPage->areaBox()->currentText(), QStringLiteral("America"));
    EXPECT_EQ(mPage->regionBox()->currentText(), QStringLiteral("Indiana Indianapolis"));
    EXPECT_EQ(mPage->offsetLabel()->text(), QStringLiteral("-0500"));
    barrier();
    EXPECT_TRUE(zonesSent(from).empty()) << "filling the lists sends nothing";
    EXPECT_TRUE(newLog().isEmpty());
    snapshot("datetime");

    using Zone = std::pair<QString, QString>;
    // Leaving the region and coming back makes two real changes, hence two requests. The list
    // shows "Kentucky Louisville" while the frame carries "Kentucky/Louisville"; the log keeps the
    // displayed form, joined to the area without a space.
    mPage->regionBox()->setCurrentText(QStringLiteral("Kentucky Louisville"));
    mPage->regionBox()->setCurrentText(QStringLiteral("Indiana Indianapolis"));
    barrier();
    EXPECT_EQ(zonesSent(from),
              (std::vector<Zone>{{"America", "Kentucky/Louisville"}, {"America", "Indiana/Indianapolis"}}));
    EXPECT_EQ(newLog(), (QStringList{"Date/Time|Select Time Zone AmericaKentucky Louisville",
                                     "Date/Time|Select Time Zone AmericaIndiana Indianapolis"}));

    // A new area: its first region, in one request.
    from = mark();
    mPage->areaBox()->setCurrentText(QStringLiteral("Asia"));
    // Choosing an area refills the regions and selects the first one. The single request expected
    // below shows that the refill does not send one of its own.
    EXPECT_EQ(mPage->regionBox()->currentIndex(), 0);
    barrier();
    ASSERT_EQ(zonesSent(from).size(), 1u);
    EXPECT_EQ(zonesSent(from)[0].first, QStringLiteral("Asia"));
    EXPECT_EQ(zonesSent(from)[0].second, mPage->regionBox()->itemText(0));

    // The Chinese zone is shown under its display name and sent under the database's.
    storedZone("Asia", "Shanghai");
    EXPECT_EQ(mPage->regionBox()->currentText(), QStringLiteral("Beijing,Shanghai"));
    from = mark();
    // Beijing,Shanghai is already selected, and selecting it again would change nothing. Moving to
    // entry 0 first makes the second selection a change, so two requests are expected and the
    // second one is checked.
    mPage->regionBox()->setCurrentIndex(0);
    mPage->regionBox()->setCurrentText(QStringLiteral("Beijing,Shanghai"));
    barrier();
    ASSERT_EQ(zonesSent(from).size(), 2u);
    EXPECT_EQ(zonesSent(from)[1], (Zone{"Asia", "Shanghai"}));

    // An area the list does not hold selects nothing and leaves one empty region.
    storedZone("Atlantis", "Nowhere");
    // Both boxes end at index -1, so no zone looks chosen that the back-end did not name.
    EXPECT_EQ(mPage->areaBox()->currentIndex(), -1);
    EXPECT_EQ(mPage->regionBox()->count(), 1);
    EXPECT_EQ(mPage->regionBox()->currentIndex(), -1);
}

TEST_F(TimeAndLanguagePages, TheClockIsSetAfterTheConfirmationAndOnlyASuccessfulSetRestarts) {
    storedZone("Europe", "Berlin");
    QSignalSpy reboot(mFrame.get(), SIGNAL(signalRebootSystem()));
    QSignalSpy done(ISysDateTimeController::getInstance(), SIGNAL(signalStartUpdate(int)));
    // The order is year, month, day, hour, minute, second, the same as in the frame expected
    // below.
    int picked[6] = {2030, 2, 28, 10, 20, 30};
    // This call only keeps the picked time; sending it waits for the frame's confirmation signal.
    mPage->slotSetTimeCallReboot(picked, 6);
    barrier();
    size_t from = mark();
    EXPECT_TRUE(sent(kSetup, kSetDateTime, from).empty()) << "nothing before the confirmation";

    // The main panel's confirmation arrives through the shell as the frame's signal.
    emit mFrame->signalSetTimeBeforeReboot();
    ASSERT_TRUE(
        mPeer->waitFor([&](const std::vector<Frame>&) { return !sent(kSetup, kSetDateTime, from).empty(); }));
    // The picked values follow a leading 5, the same number the peer uses as iClientID in its
    // answers.
    EXPECT_EQ(sent(kSetup, kSetDateTime, from),
              (std::vector<std::vector<long long>>{{5, 2030, 2, 28, 10, 20, 30}}));
    // While the set is pending the field shows the picked time, and the clock timer is stopped so
    // that a tick cannot overwrite it.
    EXPECT_EQ(mPage->dateTimeField()->text(), QStringLiteral(" 2030-02-28 10:20:30"));
    EXPECT_FALSE(mPage->clockTimer()->isActive());

    // Refused (state 2): the clock runs again and the box stays on.
    from = mark();
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "setDateTimeCallBack", R"({"result": 2})"));
    // signalStartUpdate comes for a refused set as well as for a successful one, so its count
    // shows that the answer has been handled before the absence of a restart is checked.
    ASSERT_TRUE(setuptest::settle([&] { return done.count() == 1; }));
    barrier();
    EXPECT_EQ(reboot.count(), 0);
    EXPECT_TRUE(sent(kPowerService, 5, from).empty());
    EXPECT_TRUE(mPage->clockTimer()->isActive());
    EXPECT_NE(mPage->dateTimeField()->text(), QStringLiteral(" 2030-02-28 10:20:30"));

    // No new time is picked or confirmed before this answer: the request outlives the refusal, and
    // the later success, result 1, still leads to exactly one reboot signal.
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "setDateTimeCallBack", R"({"result": 1})"));
    ASSERT_TRUE(setuptest::settle([&] { return done.count() == 2; }));
    EXPECT_EQ(reboot.count(), 1);
}

// A success nobody on this page asked for (a peer's reply out of turn) restarts nothing and leaves the
// clock as it runs.
TEST_F(TimeAndLanguagePages, ASetResultThisPageDidNotAskForRestartsNothing) {
    // No time is picked or confirmed in this test. The same result 1 that restarts in the test
    // above must have no effect here, because the page has no request pending.
    QSignalSpy reboot(mFrame.get(), SIGNAL(signalRebootSystem()));
    QSignalSpy done(ISysDateTimeController::getInstance(), SIGNAL(signalStartUpdate(int)));
    size_t from = mark();
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "setDateTimeCallBack", R"({"result": 1})"));
    ASSERT_TRUE(setuptest::settle([&] { return done.count() == 1; }));
    barrier();
    EXPECT_EQ(reboot.count(), 0);
    EXPECT_TRUE(sent(kPowerService, 5, from).empty());
}

TEST_F(TimeAndLanguagePages, ThePickerReachesTenYearsAheadAndTheFieldTakesNoTypingAndLocksWhileLive) {
    struct Case {
        int year, last;
    };
    // The last year is ten years ahead but not below 2030: 2015 would give 2025 and is raised to
    // 2030, 2020 gives 2030 exactly, and 2021 gives 2031.
    for (const Case& c : {Case{2015, 2030}, Case{2020, 2030}, Case{2021, 2031}, Case{2031, 2041}})
        EXPECT_EQ(SysDateTimeView::lastPickerYear(c.year), c.last) << c.year;
    VXTimeDialog* picker = mPage->preparePicker();
    const int last = SysDateTimeView::lastPickerYear(QDate::currentDate().year());
    // Tries the limit itself and one year beyond it. The first is accepted as it is, and the
    // second is pulled back to the limit.
    for (int year : {last, last + 1}) {
        int values[6] = {year, 1, 1, 0, 0, 0};
        picker->setPickersCurrentValue(values, 6);
        EXPECT_EQ(picker->picker(0)->getCurrentValue(), last) << year;
    }

    mFrame->slotLoadSysDateAndTimePanel();
    const QString shown = mPage->dateTimeField()->text();
    mPage->dateTimeField()->setFocus();
    QTest::keyClicks(mPage->dateTimeField(), "12");
    EXPECT_EQ(mPage->dateTimeField()->text(), shown);

    // True only when the field and both boxes are disabled together.
    auto locked = [&] {
        return !mPage->dateTimeField()->isEnabled() && !mPage->areaBox()->isEnabled() &&
               !mPage->regionBox()->isEnabled();
    };
    // Streaming and recording lock the page independently. Streaming ends first while recording
    // goes on, so the lock must hold until the second one stops too.
    emit mFrame->signalStreamingLiveIsStart(true);
    EXPECT_TRUE(locked());
    emit mFrame->signalRecordingRecIsStart(true, QStringLiteral("R"));
    emit mFrame->signalStreamingLiveIsStart(false);
    EXPECT_TRUE(locked()) << "still recording";
    emit mFrame->signalRecordingRecIsStart(false, QStringLiteral("R"));
    EXPECT_FALSE(locked());
}

TEST_F(TimeAndLanguagePages, StoredLanguagesAreShownWithoutEchoAndAChoiceIsSentAndLogged) {
    SysLanguageView* page = mFrame->languageView();
    mFrame->slotLoadSysLanguagePanel();
    EXPECT_EQ(page->systemBox()->currentText(), QStringLiteral("English"));
    EXPECT_EQ(page->inputBox()->currentText(), QStringLiteral("Deutsch"));
    // The mark precedes the new data, so a request echoed by either box on filling would be found.
    size_t from = mark();
    QSignalSpy loaded(ISysLanguageController::getInstance(), SIGNAL(signalUpdateLanguageData()));
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getLanguageInfoCallBack",
                            R"({"iClientID": 5, "emSystemLanguage": 2, "emInputLanguage": 7})"));
    ASSERT_TRUE(setuptest::settle([&] { return loaded.count() == 1; }));
    // The data names languages by number, not by list position: 2 is shown as Simplified Chinese
    // and 7 as Japanese.
    EXPECT_EQ(page->systemBox()->currentText(), QString::fromUtf8("简体中文"));
    EXPECT_EQ(page->inputBox()->currentText(), QString::fromUtf8("日本語"));
    barrier();
    EXPECT_TRUE(sent(kSetup, kSetSystemLanguage, from).empty());
    EXPECT_TRUE(sent(kSetup, kSetInputLanguage, from).empty());
    EXPECT_TRUE(newLog().isEmpty());
    snapshot("language");

    page->inputBox()->setCurrentText(QStringLiteral("Korean"));
    page->inputBox()->setCurrentText(QStringLiteral("Korean")); // no change, nothing more
    page->systemBox()->setCurrentIndex(0);
    barrier();
    // The repeated choice of Korean adds no second frame. Korean goes out as 8, and the system
    // box's entry 0, English, as 1, so the index itself is not what is sent.
    EXPECT_EQ(sent(kSetup, kSetInputLanguage, from), (std::vector<std::vector<long long>>{{5, 8}}));
    EXPECT_EQ(sent(kSetup, kSetSystemLanguage, from), (std::vector<std::vector<long long>>{{5, 1}}));
    EXPECT_EQ(newLog(), (QStringList{"Language|Select Input Language Korean",
                                     "Language|Select System Language English"}));

    // A value the list does not hold selects nothing; the return after sliding off stays.
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getLanguageInfoCallBack",
                            R"({"iClientID": 5, "emSystemLanguage": 3, "emInputLanguage": 0})"));
    ASSERT_TRUE(setuptest::settle([&] { return loaded.count() == 2; }));
    // Neither 3 for the system language nor 0 for the input language matches an entry, so the
    // earlier choices are cleared instead of staying on display as if stored.
    EXPECT_EQ(page->systemBox()->currentIndex(), -1);
    EXPECT_EQ(page->inputBox()->currentIndex(), -1);
    // The argument true means the release came after sliding off the area, which cancels it; only
    // the release with false leads back to the top page.
    emit page->returnArea()->signalReleased(true);
    EXPECT_EQ(mFrame->shownPage(), SysSetupMainPanel::Language);
    emit page->returnArea()->signalReleased(false);
    EXPECT_EQ(mFrame->shownPage(), SysSetupMainPanel::Top);
}

} // namespace
