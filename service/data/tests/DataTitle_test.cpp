// The title record: defaults, both stored forms, key values, date and size rules.
#include "DataTitle.h"
#include "ProjectModelRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

class DataTitleTest : public ProjectModelRoot {
protected:
    std::string images() const { return base() + "/resources/TitleImages"; }
    std::string folder() const { return images() + "/Caption"; }
};

TEST_F(DataTitleTest, NewRecord) {
    DataTitle t;
    EXPECT_EQ(-1, t.getID());
    EXPECT_EQ(0.0f, t.getClip());
    EXPECT_EQ(0.0f, t.getGain());
    EXPECT_EQ(100.0f, t.getDensity());
    EXPECT_EQ(-1, t.getYear());
    EXPECT_EQ(-1, t.getSecond());
    EXPECT_EQ(0, t.getSize()); // no pictures: computed as 0
    EXPECT_FALSE(t.getIsLocked());
    EXPECT_FALSE(t.save()) << "no record file: nothing written";
}

TEST_F(DataTitleTest, KeyValuesById) {
    DataTitle t;
    t.setProp(KeyDefine::TITLE_PROP_GAIN, 12.5f);
    t.setProp(static_cast<KeyDefine::TITLE_PROP_ID_t>(3), 9.0f);
    EXPECT_EQ(0.0f, t.getProp(static_cast<KeyDefine::TITLE_PROP_ID_t>(3)));
    KeyDefine::TitleInfo_t info;
    t.getTitleInfo(info);
    EXPECT_EQ(0.0f, info.fClip);
    EXPECT_EQ(12.5f, info.fGain);
    EXPECT_EQ(100.0f, info.fDensity);
}

TEST_F(DataTitleTest, SaveWritesBothFilesAndLoadsByFolderOrFile) {
    fs::create_directories(folder());
    DataTitle t;
    t.setXmlPath(wide(folder() + "/DataTitle.xml"));
    t.setName(L"Caption");
    t.setDetail(L"\u65b0\u95fb");
    t.setClip(3.5f);
    t.setPath(L"Caption/Hardware.png");
    t.setMiddleImagePath(L"Caption/GPURender.png");
    EXPECT_TRUE(t.save());
    EXPECT_TRUE(datatest::xmllintAccepts(folder() + "/DataTitle.xml"));
    EXPECT_TRUE(datatest::xmllintAccepts(folder() + "/DataTitleB.xml"));
    EXPECT_EQ("3.5", xp(folder() + "/DataTitle.xml", "string(/root/property/@clip)"));
    EXPECT_EQ("Caption/Hardware.png", xp(folder() + "/DataTitle.xml", "string(/root/images/@imagePath)"));
    EXPECT_EQ("Caption", xp(folder() + "/DataTitleB.xml", "string(//DataTitle/mName)"));

    DataTitle byFolder, byFile;
    ASSERT_TRUE(byFolder.loadTitleXml(wide(folder())));
    ASSERT_TRUE(byFile.loadTitleXml(wide(folder() + "/DataTitle.xml")));
    for (DataTitle* d : {&byFolder, &byFile}) {
        EXPECT_EQ(wide(folder() + "/DataTitle.xml"), d->getXmlPath());
        EXPECT_EQ(wide(folder()), d->getFolderPath());
        EXPECT_EQ(L"\u65b0\u95fb", d->getDetail());
        EXPECT_EQ(3.5f, d->getClip());
        EXPECT_EQ(wide(images() + "/Caption/GPURender.png"), d->getTempMiddleImagePath());
        EXPECT_EQ(wide(images() + "/"), d->getTempThumbnailPath());
    }
}

TEST_F(DataTitleTest, OlderFileAloneIsReadAndTheArchiveWritten) {
    datatest::writeFile(folder() + "/DataTitle.xml",
                        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<anything>"
                        "<property name=\"Old\" detail=\"d\" clip=\"1\" gain=\"2\" density=\"x\"/>"
                        "<images imagePath=\"Old/Hardware.png\"/></anything>\n");
    DataTitle t;
    ASSERT_TRUE(t.initialize(wide(folder())));
    EXPECT_EQ(L"Old", t.getName());
    EXPECT_EQ(2.0f, t.getGain());
    EXPECT_EQ(0.0f, t.getDensity()) << "numbers read like strtod";
    EXPECT_EQ(L"", t.getThumbnailPath());
    EXPECT_TRUE(datatest::xmllintAccepts(folder() + "/DataTitleB.xml"));
}

TEST_F(DataTitleTest, NoRecordIsAFailedLoad) {
    fs::create_directories(folder());
    DataTitle t;
    EXPECT_FALSE(t.loadTitleXml(wide(folder())));
    EXPECT_FALSE(fs::exists(folder() + "/DataTitle.xml"));
    EXPECT_FALSE(fs::exists(folder() + "/DataTitleB.xml"));
}

TEST_F(DataTitleTest, DateAndSizeRules) {
    DataTitle t;
    t.setYear(2021);
    t.setMinute(7);
    EXPECT_EQ(2021, t.getYear()) << "no picture: the value the library set";
    EXPECT_EQ(7, t.getMinute());

    fs::create_directories(folder());
    const std::string names[] = {"Hardware.png", "Thumbnail.png", "GPURender.png"};
    const size_t sizes[] = {2999, 1000, 999};
    for (int i = 0; i < 3; ++i)
        datatest::writeFile(folder() + "/" + names[i], std::string(sizes[i], 'x'));
    t.setTempImagePath(wide(folder() + "/Hardware.png"));
    t.setTempThumbnailPath(wide(folder() + "/Thumbnail.png"));
    t.setTempMiddleImagePath(wide(folder() + "/GPURender.png"));
    t.setTempThumbnailAlphaPath(wide(folder() + "/ThumbnailA.png")); // missing
    EXPECT_EQ(2 + 1 + 0, t.getSize());
    datatest::writeFile(folder() + "/ThumbnailA.png", std::string(5000, 'x'));
    EXPECT_EQ(3, t.getSize()) << "kept until reset";
    t.setSize(-1);
    EXPECT_EQ(8, t.getSize());
    EXPECT_GT(t.getYear(), 2000);
    EXPECT_GE(t.getMonth(), 1);
    EXPECT_LE(t.getMonth(), 12);
    t.setFolderPath(wide(folder()));
    EXPECT_EQ(int((2999 + 1000 + 999 + 5000) / 1000), t.getImageSize());
}
