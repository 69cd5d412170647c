// The real main controller on the real back-end, for a pane's tests: a Python peer (the test's own
// script) starts the back-end on a seeded root of its own and plays the other panels; this fixture
// starts the peer, points the process at the back-end's identity block and initializes the main
// controller with the fake renderer binding. The pane's fixture builds its pane on top.
#pragma once

#include <mainpaneltest/BackEndPeer.h>
#include <mainpaneltest/NextTestSupport.h>
#include <fixtures/qt/ToolkitTestSupport.h>

#include <mainpanelcontrollers/MainController.h>
#include <mainpanelcontrollers/NextController.h>

#include <ptc/ModuleId.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace mainonbackend {

using peertest::waitFor;

class MainOnBackEnd : public vxtest::ToolkitTest, protected peertest::BackEndPeer {
protected:
    // The peer script that starts the back-end and plays the other panels.
    virtual QString peerScript() const = 0;

    // A pane's fixture calls this first and stops when it failed or skipped.
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        if (!backEndBuilt())
            GTEST_SKIP() << "needs the real back-end, which is not built";
        if (!vxtest::exposedWindow(1, 1))
            GTEST_SKIP() << "needs the private X server";
        ASSERT_TRUE(
            startPeer(peerScript(), QString::fromStdString(tempRoot.root().string()) + "/peer-tmp", false));
        NextController::setVideoBindingForTest(&binding_);
        main_ = MainController::getInstance();
        int shown = 0;
        QObject scope; // the connection ends with this function
        QObject::connect(main_, &IMainController::signalCloseStartDialog, &scope, [&] { ++shown; });
        ASSERT_TRUE(main_->initialize());
        ASSERT_TRUE(waitFor([&] { return shown > 0; }, 120000));
    }
    // A pane's fixture drops its pane first, then calls this.
    void TearDown() override {
        MainController::clearInstance();
        NextController::setVideoBindingForTest(nullptr);
        stopPeer();
        vxtest::ToolkitTest::TearDown();
    }

    nexttest::FakeBinding binding_;
    MainController* main_ = nullptr;
};

} // namespace mainonbackend
