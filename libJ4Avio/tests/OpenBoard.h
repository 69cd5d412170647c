// The card library's own tests of a command channel: the channel opened on the driver double's board 0
// with the board's managers, which these tests reach inside the library.
#pragma once

#include "CZaz142Ctrl.h"

#include <avio_driver/J4AvioTestSupport.h>

#include <vector>

namespace j4avio_test {

// A command channel opened on the double's board 0 of the given kind, with the board's managers.
class OpenBoard : public DriverTest {
protected:
    void open(std::uint16_t deviceId) {
        driver.setBoard(0, deviceId);
        ctrl = CreateCtrlInstance(nullptr);
        ASSERT_NE(nullptr, ctrl);
        ASSERT_EQ(0, ctrl->initialise(0));
        driver.clearCommands();
        driver.clearDmaWrites();
    }
    void TearDown() override {
        if (ctrl)
            ctrl->DeleteInstance();
        ctrl = nullptr;
    }
    CSystemMng* system() const { return static_cast<CZaz142Ctrl*>(ctrl)->systemManager(); }
    // The commands sent with the given code (channel bits ignored).
    std::vector<avio_double::Command> sent(std::uint16_t code) const {
        std::vector<avio_double::Command> out;
        for (auto& c : driver.commands())
            if ((c.header.command & 0xFF00FFFF) == (0xFF000000u | code))
                out.push_back(c);
        return out;
    }
    IZaz142Ctrl* ctrl = nullptr;
};

} // namespace j4avio_test
