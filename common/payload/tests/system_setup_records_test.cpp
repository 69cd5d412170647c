// The generated packing of the system-setup records, read back by Python's msgpack: items in the
// records' member orders, texts as multibyte raws with their terminating NUL.
#include <fixtures/TempRoot.h>
#include <ptc_records_FileManagerDefine.h>
#include <ptc_records_SystemSetupDef.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace {

class SystemSetupRecordsWire : public testing_support::TempRoot {
protected:
    // Packs one record and returns Python's view of the items, one repr per line of output.
    std::string pythonItems(const std::function<void(simplebuffer*)>& pack) {
        simplebuffer b;
        CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
        pack(&b);
        const std::string path = (tempRoot.root() / "tmp" / "record.bin").string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data), b.size);
        CSimpleBuffer::simplebuffer_destroy(&b);
        const std::string cmd = "/usr/bin/python3 -c \"import msgpack; "
                                "print(list(msgpack.Unpacker(open('" +
                                path + "','rb'), raw=True)))\"";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        char buf[512];
        while (p && fgets(buf, sizeof buf, p))
            out += buf;
        if (p)
            pclose(p);
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
};

TEST_F(SystemSetupRecordsWire, DefaultInputIsTwoIntegersTheNameAndSevenIntegers) {
    const SystemSetupDef::tagSystemVideoInputSetting input;
    EXPECT_EQ("[0, 0, b'\\x00', -1, -1, -1, 0, 0, 0, 0]", pythonItems([&](simplebuffer* b) {
                  ptc_pack_SystemSetupDef_tagSystemVideoInputSetting_wire(b, input);
              }));
}

TEST_F(SystemSetupRecordsWire, DateTimeAndTimeZoneInMemberOrder) {
    SystemSetupDef::tagSystemDateTimeParam dt;
    dt.iClientID = 7;
    dt.wstrGMT = L"GMT+09:00";
    dt.wstrArea = L"Asia";
    dt.wstrRegion = L"東京";
    dt.iYear = 2015;
    dt.iMonth = 12;
    dt.iDay = 31;
    dt.iHour = 23;
    dt.iMinute = 59;
    dt.iSecond = 58;
    EXPECT_EQ(
        "[7, b'GMT+09:00\\x00', b'Asia\\x00', b'\\xe6\\x9d\\xb1\\xe4\\xba\\xac\\x00', 2015, 12, 31, 23, 59, "
        "58]",
        pythonItems([&](simplebuffer* b) { ptc_pack_SystemSetupDef_tagSystemDateTimeParam_wire(b, dt); }));
    const SystemSetupDef::tagSystemDateTimeParam fresh;
    EXPECT_EQ("[-1, b'\\x00', b'\\x00', b'\\x00', 0, 0, 0, 0, 0, 0]", pythonItems([&](simplebuffer* b) {
                  ptc_pack_SystemSetupDef_tagSystemDateTimeParam_wire(b, fresh);
              }));

    SystemSetupDef::tagSetSystemTimeZoneParam tz;
    tz.iClientID = 3;
    tz.wstrArea = L"Europe";
    tz.wstrRegion = L"Berlin";
    EXPECT_EQ("[3, b'Europe\\x00', b'Berlin\\x00']", pythonItems([&](simplebuffer* b) {
                  ptc_pack_SystemSetupDef_tagSetSystemTimeZoneParam_wire(b, tz);
              }));
}

TEST_F(SystemSetupRecordsWire, OutputServiceLogAndDeviceRecords) {
    SystemSetupDef::tagSystemOutput out;
    out.sdOutputAspect = SystemSetupDef::SD_OUTPUT_ASPECT_SQUEEZE;
    EXPECT_EQ("[-1, -1, -1, -1, 1]",
              pythonItems([&](simplebuffer* b) { ptc_pack_SystemSetupDef_tagSystemOutput_wire(b, out); }));
    const SystemSetupDef::tagServiceDataInfo log;
    EXPECT_EQ("[-1, -1, b'\\x00', b'\\x00', 0, 0, 0]",
              pythonItems([&](simplebuffer* b) { ptc_pack_SystemSetupDef_tagServiceDataInfo_wire(b, log); }));
    FileManagerDefine::_tagDeviceInfo dev;
    dev.devicePath = L"/dev/disk/by-id/usb-X-part1";
    dev.deviceName = L"X-part1";
    dev.fsType = L"vfat";
    dev.mountable = 1;
    EXPECT_EQ("[b'/dev/disk/by-id/usb-X-part1\\x00', b'X-part1\\x00', b'\\x00', b'vfat\\x00', 1]",
              pythonItems([&](simplebuffer* b) { ptc_pack_FileManagerDefine__tagDeviceInfo_list(b, dev); }));
}

} // namespace
