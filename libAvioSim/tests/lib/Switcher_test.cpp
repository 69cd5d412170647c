// The emulated switcher board as a host sees it through the shared library: answers arrive on the
// 120 Hz vsync through the one AV/camera report registration of the process, every packet a whole
// board frame (checked by the Python packet checker).
#include <J4Avio/IJ4AvioLib.h>
#include <J4Avio/mcs_frame.h>

#include "AvsimTestSupport.h"

#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

namespace {

using testing_support::TempRootGuard;

struct Reports {
    std::mutex mutex;
    std::vector<std::pair<int, std::vector<unsigned char>>> packets;

    static int onReport(CallBackParam* p) {
        auto* self = static_cast<Reports*>(p->parameter);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->packets.emplace_back(p->frameNum,
                                   std::vector<unsigned char>(p->buffer, p->buffer + p->dataSize));
        return 0;
    }
    size_t count(unsigned char prt) {
        std::lock_guard<std::mutex> lock(mutex);
        size_t n = 0;
        for (const auto& p : packets)
            n += p.second.size() > 4 && p.second[4] == prt;
        return n;
    }
    void save(const std::filesystem::path& file) {
        std::lock_guard<std::mutex> lock(mutex);
        std::ofstream out(file);
        for (const auto& p : packets) {
            out << p.first << ' ';
            for (auto b : p.second) {
                char hex[3];
                snprintf(hex, sizeof hex, "%02x", b);
                out << hex;
            }
            out << '\n';
        }
    }
};

int onTick(CallBackParam*) {
    return 0;
}

TEST(EmulatedSwitcher, FalseDataAnswersReachTheOneRegistration) {
    TempRootGuard root;
    TempRootGuard::writeFile(root.sys("/usr/share/orvanta/ConfigFiles/audio_false_data.txt"), "true");
    setenv("QIRA_SYSTEM_V_FREQ", "120", 1);
    LogCapture log;
    auto lib = CreateJ4AvioLib(2);
    ASSERT_TRUE(lib);
    auto vsync = lib->OpenVSyncResource(nullptr);
    auto ctrl = lib->OpenControlResource(nullptr);
    ASSERT_TRUE(vsync && ctrl);
    Reports reports;
    CallBackParam param{};
    param.parameter = &reports;
    ASSERT_EQ(ctrl->ReportAVCamControl(Reports::onReport, &param), J4_SUCCESS);
    CallBackParam tick{};
    ASSERT_EQ(vsync->SetFsync(onTick, &tick, 1), J4_SUCCESS); // arms the control resource's answers

    // A second control resource of the process is refused; the first keeps its answers.
    auto other = lib->OpenControlResource(nullptr);
    CallBackParam otherParam{};
    EXPECT_EQ(other->ReportAVCamControl(Reports::onReport, &otherParam), static_cast<J4_RESULT>(0xFFFFFFFF));
    other.reset();

    ASSERT_TRUE(avsim_test::waitFor([&] { return reports.count(0x02) >= 20; }));
    const unsigned char cmd[] = {0x81, 0x01, 0x04, 0x07, 0x02, 0xFF};
    _MCSCommonProtocol packet{};
    int size = mcs::buildFrame(&packet, mcs::IDS_CAMERA, cmd, sizeof cmd);
    ASSERT_EQ(ctrl->SetCameraControl(&packet, size), J4_SUCCESS);
    ASSERT_TRUE(avsim_test::waitFor([&] { return reports.count(0x04) >= 2; }));
    EXPECT_TRUE(log.contains("Em 201: SetCamC:"));
    EXPECT_TRUE(log.contains("Em 244: Camera ack from ID 1 :"));

    vsync->SetFsync(onTick, &tick, 0);
    ctrl.reset(); // unlinked from the vsync and its registration ended: no more reports
    reports.save(root.root() / "packets.txt");
    std::string out = avsim_test::checkPackets(root.root() / "packets.txt");
    EXPECT_EQ(out.rfind("CHECK OK", 0), 0u) << out;
    std::lock_guard<std::mutex> lock(reports.mutex);
    for (size_t i = 1; i < reports.packets.size(); ++i)
        EXPECT_LE(reports.packets[i - 1].first, reports.packets[i].first);
}

} // namespace
