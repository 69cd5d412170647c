// The list form of the file-list record, read back by Python's msgpack: the thumbnail path travels
// before the file path although the record declares them the other way round.
#include <fixtures/TempRoot.h>
#include <ptc_records_FileManagerDefine.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class FileInfoRecordWire : public testing_support::TempRoot {
protected:
    // Python's repr of the items of one packed record.
    std::string pythonItems(const FileManagerDefine::_tagFileInfo& info) {
        simplebuffer b;
        CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
        ptc_pack_FileManagerDefine__tagFileInfo_list(&b, info);
        const std::string path = (tempRoot.root() / "tmp" / "fileinfo.bin").string();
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

TEST_F(FileInfoRecordWire, DefaultRecord) {
    const FileManagerDefine::_tagFileInfo info;
    EXPECT_EQ("[-1, -1, b'\\x00', b'\\x00', b'\\x00', 0, False, 0, 0, 0, 0, 0, -1, -1, -1]",
              pythonItems(info));
}

TEST_F(FileInfoRecordWire, ThumbnailPathBeforeFilePathAndEveryFieldInPlace) {
    FileManagerDefine::_tagFileInfo info;
    info.iID = 4;
    info.iParentID = 100000;
    info.wstrName = L"Sea";
    info.wstrFilePath = L"/t/Sea/Titler_source_1920.png";
    info.wstrThumbnailPath = L"/t/Sea/Titler_240.png";
    info.iSize = 2048;
    info.bIsFolder = true;
    info.iYear = 2024;
    info.iMonth = 12;
    info.iDay = 31;
    info.iHeight = 1080;
    info.iWidth = 1920;
    info.iHour = 23;
    info.iMinute = 59;
    info.iSecond = 58;
    EXPECT_EQ(
        "[4, 100000, b'Sea\\x00', b'/t/Sea/Titler_240.png\\x00', b'/t/Sea/Titler_source_1920.png\\x00', "
        "2048, True, 2024, 12, 31, 1080, 1920, 23, 59, 58]",
        pythonItems(info));
}

} // namespace
