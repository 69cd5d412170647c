// The fixture of the controllers' tests against the real back-end (tools/doubles/ucsfixture): the
// peer named by the test (BackEndPeer.h) starts the back-end and plays the other panel; this process
// runs the controllers in-process on a Qt event loop as the main panel at its endpoint.
#pragma once

#include <mainpaneltest/BackEndPeer.h>

#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace peertest {

class PeerBackEndTest : public testing_support::TempRoot, protected BackEndPeer {
protected:
    // The peer script that starts the back-end and plays the other end.
    virtual QString peerScript() const = 0;

    void SetUp() override {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char* argv[] = {program_invocation_short_name, nullptr};
            new QCoreApplication(argc, argv);
        }
        if (!backEndBuilt())
            GTEST_SKIP() << "needs the real back-end, which is not built";
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"mainpanel");
        ASSERT_TRUE(
            startPeer(peerScript(), QString::fromStdString(tempRoot.root().string()) + "/peer-tmp", true));
        factory_ = std::make_unique<MainPanelFactory>();
        ASSERT_TRUE(factory_->initialize());
    }

    // A test's own fixture clears the controllers it used first, then calls this.
    void TearDown() override {
        factory_.reset();
        stopPeer();
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_exit();
    }

    std::unique_ptr<MainPanelFactory> factory_;
};

} // namespace peertest
