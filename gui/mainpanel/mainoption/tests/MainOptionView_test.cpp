// The option pane with stand-ins for its nine panes: every row of its wiring fired and seen at its
// receiver, one pane shown at a time with its begin and end signals, the keys by the pane shown, the
// take lock passed on once, the input changes and the hand-over of controllers. Then with its own
// panes: the wiring finds every signal and slot it names on them, the hidden panes make their widgets
// at their first opening, and without the logo, title and AUX makers those options stay closed.
#include "FakeSubPane.h"
#include <fixtures/qt/ToolkitTestSupport.h>

#include <mainpanelmainoption/MainOptionView.h>
#include <mainpaneloptions/AuxOptionView.h>
#include <mainpaneloptions/CameraOptionView.h>
#include <mainpaneloptions/EffectOptionView.h>
#include <mainpaneloptions/OptionView.h>
#include <mainpaneloptions/TransOptionView.h>

#include <mainpanelshell/IMainController.h>
#include <mainpanelshell/MainPanelViews.h>

#include <QApplication>
#include <QMetaMethod>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

using mainoptiontest::FakeSubPane;
using S = MainOptionView;

const char* const kNames[] = {MainPanelViews::OptionList, MainPanelViews::Aux,    MainPanelViews::Logo1,
                              MainPanelViews::Logo2,      MainPanelViews::Title1, MainPanelViews::Title2,
                              MainPanelViews::Trans,      MainPanelViews::Effect, MainPanelViews::Camera};

class OptionPaneTest : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        // The two typedef names have to be known to the meta-type system, so that a parameter
        // declared int32_t or uint32_t resolves to Int or UInt. Unregistered, it would be an
        // unknown type, and fire() would end in its default branch.
        qRegisterMetaType<int32_t>("int32_t");
        qRegisterMetaType<uint32_t>("uint32_t");
        // Without a window the test is skipped here, and TearDown still runs, so everything there
        // must cope with a null window and a pane that was never built.
        window.reset(vxtest::exposedWindow(571, 1084));
        if (!window)
            GTEST_SKIP() << "no X display";
    }
    // The widgets go first, while the journal and font they were given pointers to still exist.
    // The makers capture this fixture, so they are cleared as well and cannot be called by a later
    // test.
    void TearDown() override {
        pane = nullptr;
        window.reset();
        MainPanelViews::clearMakers();
        IMainController::clearInstance();
        vxtest::ToolkitTest::TearDown();
    }
    // Stand-ins at the places given (all nine by default), then the pane.
    void build(std::initializer_list<S::Sub> fakes = {S::OptionList, S::Aux, S::Logo1, S::Logo2, S::Title1,
                                                      S::Title2, S::Trans, S::Effect, S::Camera}) {
        // Makers are registered before the pane is constructed, since it looks them up to fill its
        // places. A place left out of the list gets the pane's own widget or, for logo, title and
        // AUX, stays empty. Note that build({}) passes an empty list and not the default one.
        for (S::Sub s : fakes)
            MainPanelViews::setOptionPaneMaker(kNames[s], [this, s](QGLWidget*, QFont*, QWidget* parent) {
                return fake[s] = new FakeSubPane(QString::fromLatin1(kNames[s]), &journal, parent);
            });
        pane = new MainOptionView(nullptr, &font, window.get());
        pane->show();
        QApplication::processEvents();
        journal.clear();
    }
    // S::Pane stands for the container itself and is not one of the places subPane() serves, so it
    // is mapped here. A place without a pane gives null.
    QObject* object(S::Sub s) const { return s == S::Pane ? static_cast<QObject*>(pane) : pane->subPane(s); }
    // Fires a signal of a pane by its signature, with fixed values for its parameters.
    static void fire(QObject* o, const char* signal) {
        // The SIGNAL() text starts with a code digit that the meta-object does not know, hence
        // signal + 1. Normalizing removes spaces and const references, so the lookup does not
        // depend on how the wiring row was typed.
        const int index = o->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal + 1));
        // A fatal assertion in a helper leaves only the helper. The calling test goes on, and its
        // own check of the receiver then fails too, with the row named.
        ASSERT_GE(index, 0) << signal;
        QMetaMethod m = o->metaObject()->method(index);
        bool b = true;
        int i = 7;
        uint u = 7;
        QString text = QStringLiteral("x");
        // Two arguments at most. Unused ones stay empty, which is how invoke() counts what it was
        // given; a signal with three parameters would make it return false and fail the assertion
        // below.
        QGenericArgument args[2];
        for (int p = 0; p < m.parameterCount() && p < 2; ++p) {
            switch (m.parameterType(p)) {
            case QMetaType::Bool:
                args[p] = Q_ARG(bool, b);
                break;
            case QMetaType::Int:
                // Built by hand so that the argument carries the type name the signal declares,
                // such as int32_t, where Q_ARG(int, i) would carry int. The value 7 is what the
                // effect status check expects to see arrive.
                args[p] = QGenericArgument(m.parameterTypes()[p].constData(), &i);
                break;
            case QMetaType::UInt:
                args[p] = QGenericArgument(m.parameterTypes()[p].constData(), &u);
                break;
            case QMetaType::QString:
                args[p] = Q_ARG(QString, text);
                break;
            default:
                FAIL() << "no value for a parameter of " << signal;
            }
        }
        // A direct call emits the signal before invoke() returns, so the caller can check the
        // receiver at once, and the addresses of the local values stay valid for as long as they
        // are used.
        ASSERT_TRUE(m.invoke(o, Qt::DirectConnection, args[0], args[1])) << signal;
    }

    // Handed to the pane by pointer, so it has to outlive the pane.
    QFont font;
    QStringList journal;
    std::unique_ptr<QWidget> window;
    // Owned by the window as its parent and deleted with it; TearDown only drops the pointer.
    MainOptionView* pane = nullptr;
    FakeSubPane* fake[S::SubCount] = {};
};

TEST_F(OptionPaneTest, EveryRowOfTheWiringReachesItsReceiver) {
    build();
    EXPECT_TRUE(pane->wiringFaults().isEmpty()) << pane->wiringFaults().join('\n').toStdString();
    int count = 0;
    // The rows come from the pane's own table, so a row added there is tested without a change
    // here, unless it leads to a slot of the pane that the checks below do not know.
    const S::Wire* rows = S::wiring(&count);
    for (int r = 0; r < count; ++r) {
        const S::Wire& w = rows[r];
        const std::string row = std::string(S::subName(w.from)) + " " + (w.signal + 1) + " -> " +
                                S::subName(w.to) + " " + (w.member + 1);
        QObject* to = object(w.to);
        // The option list shown, as at the start, so that the pane's show slots are seen to change it.
        pane->slotShowOptionList();
        // Cleared after the option list is shown, so that only calls caused by this row's signal
        // can satisfy the check.
        journal.clear();
        std::unique_ptr<QSignalSpy> spy;
        // Qt's SIGNAL() text begins with 2 and SLOT() with 1. A row ending in a signal is a relay
        // that leaves no journal line, so a spy must be listening before the source is fired.
        if (w.member[0] == '2')
            spy = std::make_unique<QSignalSpy>(to, w.member);
        fire(object(w.from), w.signal);
        // Drops the code digit and the parameter list: "1slotShowAuxList()" becomes
        // "slotShowAuxList", the form used in the journal and in the table of show slots.
        const QByteArray member = QByteArray(w.member + 1).left(QByteArray(w.member + 1).indexOf('('));
        if (spy) {
            // At least one and not exactly one, because several rows may start from the same
            // signal, and firing it runs them all.
            EXPECT_GE(spy->count(), 1) << row;
        } else if (w.to != S::Pane) {
            // Compared as the start of a line, since an argument may follow the method name. Other
            // lines are allowed for the same reason: the fired signal may feed more rows than this
            // one.
            const QString line = QString::fromLatin1(kNames[w.to]) + ' ' + QString::fromLatin1(member);
            EXPECT_TRUE(std::any_of(journal.begin(), journal.end(),
                                    [&](const QString& l) { return l.startsWith(line); }))
                << row << "\njournal: " << journal.join(" | ").toStdString();
        } else {
            // The pane's own slots: each show slot shows its pane; the effect status is re-emitted.
            static const std::pair<const char*, S::Sub> shows[] = {
                {"slotShowAuxList", S::Aux},          {"slotShowTitle1List", S::Title1},
                {"slotShowTitle2List", S::Title2},    {"slotShowLogo1List", S::Logo1},
                {"slotShowLogo2List", S::Logo2},      {"slotShowTransList", S::Trans},
                {"slotShowEffectList", S::Effect},    {"slotShowCameraList", S::Camera},
                {"slotShowOptionList", S::OptionList}};
            // Stays false for a slot of the pane that neither check covers, so that a new kind of
            // row fails the test and does not pass unexamined.
            bool known = false;
            for (const auto& [slot, sub] : shows)
                if (member == slot) {
                    known = true;
                    EXPECT_EQ(pane->shownPane(), pane->subPane(sub)) << row;
                }
            if (member == "slotChangeEffectStatus") {
                known = true;
                // The signal was already fired once above, before this spy existed. It is fired
                // again here, so the count must be exactly one, and the 7 supplied by fire() must
                // come through unchanged.
                QSignalSpy status(pane, SIGNAL(signalChangeEffectStatus(int)));
                fire(object(w.from), w.signal);
                ASSERT_EQ(status.count(), 1) << row;
                EXPECT_EQ(status[0][0].toInt(), 7);
            }
            EXPECT_TRUE(known) << "no check for " << row;
        }
    }
}

TEST_F(OptionPaneTest, EachShowSlotShowsOnePaneBetweenItsBeginAndEnd) {
    build();
    struct Case {
        void (MainOptionView::*slot)();
        S::Sub shown;
        QStringList signalNames;
        bool cameraList;
    };
    // The bracket shared by the panes without a begin and end of their own. Title and AUX have
    // their own pair, with the update of their video view list between the two.
    const QStringList other = {"signalSwitchToOptionOtherViewBegin", "signalSwitchToOptionOtherViewEnd"};
    // The order of the cases matters: the effect case follows the camera case, and showing the
    // option list in between keeps the camera flag. The effect case therefore starts with the flag
    // set and proves that opening another pane clears it.
    const Case cases[] = {
        {&S::slotShowTitle1List,
         S::Title1,
         {"signalSwitchToTitleViewBegin", "signalUpdateTitle1VideoViewList", "signalSwitchToTitleViewEnd"},
         false},
        {&S::slotShowTitle2List,
         S::Title2,
         {"signalSwitchToTitleViewBegin", "signalUpdateTitle2VideoViewList", "signalSwitchToTitleViewEnd"},
         false},
        {&S::slotShowAuxList,
         S::Aux,
         {"signalSwitchToAuxViewBegin", "signalUpdateAuxVideoViewList", "signalSwitchToAuxViewEnd"},
         false},
        {&S::slotShowCameraList, S::Camera, other, true},
        {&S::slotShowEffectList, S::Effect, other, false},
        {&S::slotShowTransList, S::Trans, other, false},
        {&S::slotShowLogo1List, S::Logo1, other, false},
        {&S::slotShowLogo2List, S::Logo2, other, false},
    };
    // Every signal of the pane without parameters, in the order emitted.
    mainoptiontest::SignalOrder order;
    // One receiver for all signals keeps their order across different signals, which separate
    // spies could not show.
    QStringList& emitted = order.names;
    const QMetaObject* mo = pane->metaObject();
    // methodOffset() skips what is inherited from the base classes, so signals such as destroyed()
    // do not get into the list.
    for (int m = mo->methodOffset(); m < mo->methodCount(); ++m) {
        QMetaMethod method = mo->method(m);
        // The "2" put before the signature gives the text SIGNAL() would produce, which the string
        // form of connect() requires.
        if (method.methodType() == QMetaMethod::Signal && method.parameterCount() == 0)
            QObject::connect(pane, QByteArray("2" + method.methodSignature()).constData(), &order,
                             SLOT(hit()));
    }
    for (const Case& c : cases) {
        {
            // Each case starts from the option list, so that its slot really changes the pane. The
            // names are cleared afterwards, and only what the slot itself emits is compared.
            pane->slotShowOptionList();
            emitted.clear();
            MainOptionView* p = pane;
            std::invoke(c.slot, p);
            // The stand-ins' own wiring re-emits nothing here; only the pane's signals count.
            EXPECT_EQ(emitted, c.signalNames) << S::subName(c.shown);
            EXPECT_EQ(pane->shownPane(), pane->subPane(c.shown)) << S::subName(c.shown);
            // isHidden() tells whether the pane itself was hidden, whatever the state of its
            // parents, so the count does not depend on the window being on screen.
            int visible = 0;
            for (int s = 0; s < S::SubCount; ++s)
                visible += !pane->subPane(static_cast<S::Sub>(s))->isHidden();
            EXPECT_EQ(visible, 1) << S::subName(c.shown);
            EXPECT_EQ(pane->isCameraListShown(), c.cameraList) << S::subName(c.shown);
        }
    }
    // Back to the option list: no bracket, the camera flag kept.
    pane->slotShowCameraList();
    emitted.clear();
    pane->slotShowOptionList();
    EXPECT_TRUE(emitted.isEmpty());
    EXPECT_EQ(pane->shownPane(), pane->subPane(S::OptionList));
    EXPECT_TRUE(pane->isCameraListShown());
}

TEST_F(OptionPaneTest, KeysGoToTheFirstShownPaneThatTakesThem) {
    build();
    struct Case {
        void (MainOptionView::*show)();
        int key;
        QStringList expected;
    };
    const Case cases[] = {
        {&S::slotShowTitle1List, 8, {"Title1 changeItemStatus"}},
        // A shown title 1 pane swallows F10 to F12, title 2 items or not.
        {&S::slotShowTitle1List, 9, {}},
        {&S::slotShowTitle1List, 11, {}},
        {&S::slotShowTitle2List, 9, {"Title2 changeItemStatus"}},
        {&S::slotShowTitle2List, 8, {}},
        {&S::slotShowLogo1List, 10, {"Logo1 changeItemStatus"}},
        {&S::slotShowLogo1List, 11, {}},
        {&S::slotShowLogo2List, 11, {"Logo2 changeItemStatus"}},
        {&S::slotShowOptionList, 8, {"OptionList OptionOnOROff 8"}},
        {&S::slotShowOptionList, 11, {"OptionList OptionOnOROff 11"}},
        {&S::slotShowEffectList, 8, {}},
        {&S::slotShowTransList, 9, {}},
        {&S::slotShowCameraList, 10, {}},
        {&S::slotShowAuxList, 11, {}},
    };
    for (const Case& c : cases) {
        MainOptionView* p = pane;
        std::invoke(c.show, p);
        journal.clear();
        pane->OnOROff(c.key);
        EXPECT_EQ(journal, c.expected)
            << "key " << c.key << " shown " << pane->shownPane()->objectName().toStdString();
    }
    // F8: back from the option opened last; an index out of range only moves the focus.
    const char* const from[] = {"Title1", "Title2", "Camera", "Trans", "Effect", "Logo1", "Logo2", "Aux"};
    // Runs one step past both ends: -1 and 8 have no option to return from and must leave the
    // journal empty, while 0 to 7 each give exactly one call.
    for (int last = -1; last <= 8; ++last) {
        fake[S::OptionList]->lastOptionListIndex = last;
        journal.clear();
        pane->showOptionList();
        const QStringList expected =
            last >= 0 && last < 8 ? QStringList{QStringLiteral("OptionList showOptionListFrom") + from[last]}
                                  : QStringList{};
        EXPECT_EQ(journal, expected) << last;
    }
}

TEST_F(OptionPaneTest, TheTakeLockReachesTheListsOncePerChange) {
    build();
    // The steps build on each other. The pane starts unlocked, so the first true is passed on to
    // four panes in this order; the repeated true reaches none, and the two false steps go the
    // same way.
    const std::pair<bool, QStringList> steps[] = {
        {true,
         {"OptionList disableOperation true", "Aux disableOperation true", "Title1 disableOperation true",
          "Title2 disableOperation true"}},
        {true, {}},
        {false,
         {"OptionList disableOperation false", "Aux disableOperation false", "Title1 disableOperation false",
          "Title2 disableOperation false"}},
        {false, {}},
    };
    for (const auto& [on, expected] : steps) {
        journal.clear();
        pane->disableOperation(on);
        EXPECT_EQ(journal, expected) << on;
        EXPECT_EQ(pane->isOperationDisabled(), on);
    }
}

TEST_F(OptionPaneTest, InputChangesReturnFromTheCameraListOnce) {
    build();
    QSignalSpy back(pane, SIGNAL(signalReturnToOptionList()));
    QSignalSpy changed(pane, SIGNAL(signalInputChanged(int32_t, bool)));
    pane->slotShowCameraList();
    // The first change finds the camera list shown and returns from it. The second, with the same
    // values, finds the flag already cleared: it is still announced, but there is no second
    // return. Hence one return against two changes.
    pane->slotSelectInputItemChanged(-1, true);
    pane->slotSelectInputItemChanged(-1, true);
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(pane->isCameraListShown());
    // A connect-status change counts only for the selected input.
    pane->slotSelectInputItemChanged(1003, true);
    pane->slotShowCameraList();
    // Only this spy is cleared. The return count keeps its 1 from above, so it must stay 1 for
    // input 1004 and become 2 for input 1003.
    changed.clear();
    pane->slotCameraConnectStatusChanged(1004, false);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(back.count(), 1);
    pane->slotCameraConnectStatusChanged(1003, false);
    EXPECT_EQ(back.count(), 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 1003);
    EXPECT_FALSE(changed[0][1].toBool());
}

TEST_F(OptionPaneTest, SettersAndChangesReachTheirPanesInOrder) {
    build();
    struct Case {
        const char* what;
        std::function<void()> call;
        QStringList expected;
    };
    const Case cases[] = {
        {"camera", [&] { pane->setCameraController(nullptr); }, {"Camera setCameraController"}},
        {"trans", [&] { pane->setTransController(nullptr); }, {"Trans setTransInstance"}},
        {"title",
         [&] { pane->setTitleController(nullptr); },
         {"Title1 setTitle1Controller", "Title2 setTitle2Controller"}},
        {"option", [&] { pane->setOptionController(nullptr); }, {"OptionList setOptionController"}},
        {"logo",
         [&] { pane->setLogoController(nullptr); },
         {"Logo1 setLogo1Controller", "Logo2 setLogo2Controller"}},
        {"effect", [&] { pane->setEffectController(nullptr); }, {"Effect setEffectController"}},
        {"aux", [&] { pane->setAuxController(nullptr); }, {"Aux setAuxOptionController"}},
        {"view", [&] { pane->setCurrentVideoView(nullptr); }, {"Camera setCurrentVideoView"}},
        {"input views",
         [&] { pane->setInputVideoViewManager(nullptr); },
         {"Camera setInputVideoViewManager"}},
        {"title views",
         [&] { pane->setTitleVideoViewManager(nullptr); },
         {"Title1 setVideoViewManager title", "Title2 setVideoViewManager title"}},
        {"option views",
         [&] { pane->setOptionVideoViewManager(nullptr); },
         {"OptionList setVideoViewManager option"}},
        {"aux views", [&] { pane->setAuxVideoViewManager(nullptr); }, {"Aux setVideoViewManger"}},
        {"language",
         [&] { pane->changeSystemLanguage(); },
         {"OptionList changeSystemLanguage", "Aux changeSystemLanguage", "Logo1 changeSystemLanguage",
          "Logo2 changeSystemLanguage", "Title1 changeSystemLanguage", "Title2 changeSystemLanguage"}},
        {"font",
         [&] { pane->changeInputLanguageFont(&font); },
         {"Aux changeInputLanguageFont", "Logo1 changeInputLanguageFont", "Logo2 changeInputLanguageFont",
          "Title1 changeInputLanguageFont", "Title2 changeInputLanguageFont"}},
        {"time",
         [&] { pane->changeSystemTime(); },
         {"Title1 resetTitle1Timer", "Title2 resetTitle2Timer", "Logo1 resetLogo1Timer",
          "Logo2 resetLogo2Timer", "Aux resetAuxTimer"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        c.call();
        EXPECT_EQ(journal, c.expected) << c.what;
    }
}

TEST_F(OptionPaneTest, WithItsOwnPanesTheWiringFindsEverySignalAndSlot) {
    // The logo, title and AUX panes as stand-ins; the option list, transition, effect and camera panes
    // are the real ones.
    build({S::Aux, S::Logo1, S::Logo2, S::Title1, S::Title2});
    EXPECT_TRUE(pane->wiringFaults().isEmpty()) << pane->wiringFaults().join('\n').toStdString();
    EXPECT_NE(pane->optionList(), nullptr);
    EXPECT_NE(pane->transPane(), nullptr);
    EXPECT_NE(pane->effectPane(), nullptr);
    EXPECT_NE(pane->cameraPane(), nullptr);
    EXPECT_EQ(pane->size(), QSize(571, 1084));
    EXPECT_EQ(pane->objectName(), QStringLiteral("MainOptionView"));
    // The panes lie on top of each other at one place, smaller than the container's 571 x 1084, so
    // exactly one may be unhidden. At the start that is the option list.
    for (int s = 0; s < S::SubCount; ++s) {
        QWidget* w = pane->subPane(static_cast<S::Sub>(s));
        EXPECT_EQ(w->geometry(), QRect(0, 0, 559, 1068)) << S::subName(static_cast<S::Sub>(s));
        EXPECT_EQ(w->isHidden(), s != S::OptionList) << S::subName(static_cast<S::Sub>(s));
    }
    // The option list's open of the transition option shows the transition pane.
    emit pane->optionList()->signalShowTransOptionView();
    EXPECT_EQ(pane->shownPane(), pane->transPane());
}

// The transition, effect, camera and AUX panes are hidden at the start: each makes its widgets when
// the option list first opens it, and not before (what reaches them hidden is kept until then).
TEST_F(OptionPaneTest, TheHiddenPanesMakeTheirWidgetsWhenTheOptionListFirstOpensThem) {
    MainPanelViews::setOptionPaneMaker(MainPanelViews::Aux, [](QGLWidget* share, QFont* f, QWidget* parent) {
        return new AuxOptionView(share, f, parent);
    });
    build({S::Logo1, S::Logo2, S::Title1, S::Title2});
    // The cast gives null for a pane that is not a DeferredPane, so this may be asked only of the
    // four places listed next.
    const auto built = [&](S::Sub s) { return qobject_cast<DeferredPane*>(pane->subPane(s))->isBuilt(); };
    const S::Sub deferred[] = {S::Trans, S::Effect, S::Camera, S::Aux};
    for (S::Sub s : deferred)
        EXPECT_FALSE(built(s)) << S::subName(s);
    // What reaches them hidden builds none.
    pane->changeSystemLanguage();
    pane->changeSystemTime();
    pane->disableOperation(true);
    pane->disableOperation(false);
    emit pane->signalSelectScene();
    emit pane->signalSelectInput(false);
    emit pane->signalSetCamListTitle(QStringLiteral("Camera 1"));
    emit pane->signalSelectAux();
    pane->slotChangeEffectStatusFromInput();
    for (S::Sub s : deferred)
        EXPECT_FALSE(built(s)) << S::subName(s);
    // Opens each pane through the option list's own signal, so the wiring is part of what is
    // tested, and not by calling the container's show slot.
    const struct {
        S::Sub sub;
        void (OptionView::*open)();
    } opens[] = {{S::Effect, &OptionView::signalShowEffectOptionView},
                 {S::Aux, &OptionView::signalShowAuxOptionView},
                 {S::Trans, &OptionView::signalShowTransOptionView},
                 {S::Camera, &OptionView::signalShowCameraOptionView}};
    // Grows by one pane per round. After the effect and AUX rounds those two must be built while
    // transition and camera must not. It also shows that a pane stays built once it is hidden
    // again.
    std::set<S::Sub> opened;
    for (const auto& o : opens) {
        OptionView* list = pane->optionList();
        std::invoke(o.open, list);
        QApplication::processEvents();
        opened.insert(o.sub);
        EXPECT_EQ(pane->shownPane(), pane->subPane(o.sub)) << S::subName(o.sub);
        for (S::Sub s : deferred)
            EXPECT_EQ(built(s), opened.count(s) == 1) << S::subName(o.sub) << " opened, " << S::subName(s);
        pane->slotShowOptionList();
    }
}

TEST_F(OptionPaneTest, WithoutTheLogoTitleAndAuxMakersThoseOptionsStayClosed) {
    build({});
    // A row whose pane was never made does not count as a fault, so the list of faults stays empty
    // although five panes are missing.
    EXPECT_TRUE(pane->wiringFaults().isEmpty()) << pane->wiringFaults().join('\n').toStdString();
    for (S::Sub s : {S::Aux, S::Logo1, S::Logo2, S::Title1, S::Title2})
        EXPECT_EQ(pane->subPane(s), nullptr) << S::subName(s);
    // Watches the bracket that the logo slots would emit. A refused opening must not announce a
    // switch, because no end would be due.
    QSignalSpy begin(pane, SIGNAL(signalSwitchToOptionOtherViewBegin()));
    for (void (MainOptionView::*show)() :
         {&S::slotShowLogo1List, &S::slotShowLogo2List, &S::slotShowTitle1List, &S::slotShowTitle2List,
          &S::slotShowAuxList}) {
        MainOptionView* p = pane;
        std::invoke(show, p);
        EXPECT_EQ(pane->shownPane(), pane->optionList());
    }
    EXPECT_EQ(begin.count(), 0);
    // The keys and the take lock still reach what is there.
    pane->OnOROff(10);
    pane->disableOperation(true);
    pane->disableOperation(false);
    pane->changeSystemLanguage();
    pane->changeSystemTime();
}

} // namespace
