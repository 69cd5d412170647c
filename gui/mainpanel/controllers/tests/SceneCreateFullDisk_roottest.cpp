// The scene controller against the real back-end when the data root is full: a 1 MB file system is
// mounted over the back-end's data root while the panel creates a scene. Mounting needs root; as
// another user the test skips.
#include <mainpaneltest/PeerBackEndTest.h>

#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/SceneController.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using peertest::waitFor;

// A small tmpfs over a folder for the guard's life; detached even when the test fails half-way.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& over) : mOver(over) {
        mMounted = ::mount("qvfull", mOver.c_str(), "tmpfs", 0, "size=1m") == 0;
        if (!mMounted)
            mError = std::strerror(errno);
    }
    ~SmallDisk() { unmount(); }
    void unmount() {
        if (mMounted)
            ::umount2(mOver.c_str(), MNT_DETACH);
        mMounted = false;
    }
    bool mounted() const { return mMounted; }
    const std::string& error() const { return mError; }

private:
    std::string mOver;
    bool mMounted = false;
    std::string mError;
};

class SceneCreateFullDisk : public peertest::PeerBackEndTest {
protected:
    QString peerScript() const override { return QStringLiteral(CONTROLLER_PEER); }
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a small file system over the data root needs root";
        PeerBackEndTest::SetUp();
    }
    void TearDown() override {
        SceneController::clearInstance();
        MainCurrentStatusManagerCallBack::clearInstance();
        PeerBackEndTest::TearDown();
    }
};

TEST_F(SceneCreateFullDisk, CreateOnAFullDataRootFailsAndAddsNoItem) {
    auto* scenes = SceneController::getInstance();
    int loads = 0;
    QList<bool> created;
    QObject::connect(scenes, &SceneController::signalsInitializeSceneCtrl, [&] { ++loads; });
    QObject::connect(scenes, &SceneController::signalCreateSceneFinish, [&](bool ok) { created << ok; });
    scenes->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return loads == 1; }));
    const size_t before = scenes->getSceneData().size();
    auto last = scenes->getCreateSceneItem();

    {
        SmallDisk disk((backEndRoot_ + "/orvanta").toStdString());
        if (!disk.mounted())
            GTEST_SKIP() << "no tmpfs mount here: " << disk.error();
        scenes->slotCreateScene();
        ASSERT_TRUE(waitFor([&] { return created.size() == 1; }));
    }
    EXPECT_FALSE(created[0]);
    EXPECT_EQ(scenes->getSceneData().size(), before);
    EXPECT_EQ(scenes->getCreateSceneItem(), last);

    // With the disk back, the next request creates a scene.
    scenes->slotCreateScene();
    ASSERT_TRUE(waitFor([&] { return created.size() == 2; }));
    EXPECT_TRUE(created[1]);
    EXPECT_EQ(scenes->getSceneData().size(), before + 1);
}

} // namespace
