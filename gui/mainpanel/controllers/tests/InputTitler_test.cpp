// Titles made in the titler as inputs, on the fake back-end: the input controller opens the titler for
// the input list, takes the titler's result for target 3 to the media library service with the list
// position it was asked for, keeps its own copy of the path list for a re-add, and passes on the
// service's refusal of a full list.
#include "ListControllersTestSupport.h"

#include <mainpanelcontrollers/MediaFileManagerCallBack.h>
#include <mainpanelcontrollers/TitlerCallBack.h>
#include <mainpanelcontrollers/UIInputController.h>

#include <TitlerCallBackAdapter.h>
#include <ptc_catalogue.h>
#include <ptc_records_AddSourceDef.h>
#include <ptc_records_SceneCommonDefine.h>

#include <ptc/MsgPack.h>
#include <ptc/PTC.h>

#include <QDir>

#include <string>
#include <vector>

namespace {

using ctltest::Sent;

class InputTitlerTest : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        lists = std::make_unique<ctltest::ListFactory>(backEnd);
        titler = TitlerCallBack::getInstance();
        titler->initialize(lists.get());
        ctl = UIInputController::getInstance();
        ctl->setMainPanelFactory(lists.get());
        ctl->setTitlerCallBack(titler);
        ctl->setTitlerCallBack(titler); // twice: still one connection
        media = MediaFileManagerCallBack::getInstance();
        media->initialize(lists.get());
        folder = QString::fromStdString(tempRoot.root().string()) + "/made";
    }
    void TearDown() override {
        UIInputController::clearInstance();
        MediaFileManagerCallBack::clearInstance();
        TitlerCallBack::clearInstance();
        lists.reset();
        ControllerTest::TearDown();
    }
    // The titler's callback frame as the titler sends it; its buffers are gone once it returns.
    void titlerFinished(int target, const QString& path, const std::vector<std::wstring>& names) {
        TitlerCallBackAdapter adapter(0);
        adapter.setTarget(static_cast<ITitlerCallBack*>(titler));
        simplebuffer paths;
        CSimpleBuffer::simplebuffer_init(&paths, nullptr, 0);
        for (const std::wstring& n : names)
            CPack_Simplebuffer::pack_simplebuffer_wstring(&paths, n);
        simplebuffer b;
        CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
        CPack_Simplebuffer::pack_simplebuffer_int(&b, target);
        CPack_Simplebuffer::pack_simplebuffer_wstring(&b, path.toStdWString());
        CPack_Simplebuffer::pack_simplebuffer_raw(&b, paths.data, static_cast<uint32_t>(paths.size));
        CPack_Simplebuffer::pack_simplebuffer_int(&b, static_cast<int32_t>(paths.size));
        CPack_Simplebuffer::pack_simplebuffer_int(&b, static_cast<int32_t>(names.size()));
        PTC::Event e(0, PtcCatalogue::ITitlerCallBack_finishTitlerCreateCallback, b.data,
                     static_cast<long>(b.size), true, true);
        adapter.receive(&e);
        CSimpleBuffer::simplebuffer_destroy(&b);
        CSimpleBuffer::simplebuffer_destroy(&paths);
    }
    std::vector<AddSourceDef::_tagCreateNewTitlerParam> creations() const {
        std::vector<AddSourceDef::_tagCreateNewTitlerParam> out;
        for (const Sent& s : backEnd.to(53, PtcCatalogue::IMediaFileManager_creatNewTitlerInInput))
            out.push_back(ctltest::decode<AddSourceDef::_tagCreateNewTitlerParam>(
                s, ptc_unpack_AddSourceDef__tagCreateNewTitlerParam_wire));
        return out;
    }

    std::unique_ptr<ctltest::ListFactory> lists;
    TitlerCallBack* titler = nullptr;
    UIInputController* ctl = nullptr;
    MediaFileManagerCallBack* media = nullptr;
    QString folder;
};

TEST_F(InputTitlerTest, ATitleMadeForTheInputListGoesToTheLibraryAtItsPositionAndCanBeAddedAgain) {
    ctl->createNewInputItem(1004);
    const auto opened = backEnd.to(117, PtcCatalogue::ITitler_showTitlerCreate);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(ctltest::decodeInt(opened[0]), 3);

    // Without a registered media library, and into a folder that does not exist, nothing is sent.
    titlerFinished(3, folder, {L"a.ttl", L"b.ttl"});
    media->getClientID(9);
    titlerFinished(3, folder, {L"a.ttl", L"b.ttl"});
    EXPECT_TRUE(creations().empty());
    // Results for the other targets are not the input list's.
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int target : {0, 1, 2, 7})
        titlerFinished(target, folder, {L"x.ttl"});
    EXPECT_EQ(backEnd.count(53, PtcCatalogue::IMediaFileManager_creatNewTitlerInInput), 0);

    titlerFinished(3, folder, {L"a.ttl", L"b.ttl"});
    // The re-add past the count check sends the kept copy of the titler's list, whose frame is gone.
    ctl->updateAddNumber();
    const auto made = creations();
    ASSERT_EQ(made.size(), 2u);
    for (const auto& c : made) {
        EXPECT_EQ(c.clientID, 9);
        EXPECT_EQ(c.afterID, 1004);
        EXPECT_EQ(QString::fromStdWString(c.folder), folder);
        ASSERT_EQ(c.titlers.size(), 2u);
        EXPECT_EQ(c.titlers[0].name, L"a.ttl");
        EXPECT_EQ(c.titlers[1].name, L"b.ttl");
    }
    EXPECT_FALSE(made[0].isSkipCountCheck);
    EXPECT_TRUE(made[1].isSkipCountCheck);
}

TEST_F(InputTitlerTest, NothingIsPendingBeforeTheTitlerWasOpenedForTheInputList) {
    media->getClientID(9);
    ASSERT_TRUE(QDir().mkpath(folder));
    titlerFinished(3, folder, {L"a.ttl"});
    ctl->updateAddNumber();
    EXPECT_TRUE(creations().empty());
}

TEST_F(InputTitlerTest, EditingATitleInputOpensItsFileInTheTitler) {
    // An input list of one title input, as the service sends it.
    ctl->getClientID(5);
    ctl->getTotalOfInputListCallBack(1);
    SceneCommonDefine::tagGetInputList batch;
    batch.clientID = 5;
    batch.start = 0;
    SceneCommonDefine::tagInputItem title;
    title.iInputID = 1010;
    title.iType = 2;
    title.wstrTitlePath = L"/titles/lower third.xml";
    batch.items = {title};
    batch.itemCount = 1;
    batch.remaining = 0;
    ctl->getInputListBatchedCallBack(batch);
    ASSERT_NE(ctl->getInputDataItem(1010), nullptr);

    ctl->editInputItem(1011); // no such input
    EXPECT_EQ(backEnd.count(117, PtcCatalogue::ITitler_showTitlerEdit), 0);
    ctl->editInputItem(1010);
    const auto edits = backEnd.to(117, PtcCatalogue::ITitler_showTitlerEdit);
    ASSERT_EQ(edits.size(), 1u);
    PTC::PayloadReader r(reinterpret_cast<const unsigned char*>(edits[0].payload.data()),
                         static_cast<long>(edits[0].payload.size()));
    int32_t layer = -1;
    std::wstring path;
    ASSERT_TRUE(r.readIntAs(layer));
    ASSERT_TRUE(r.readWString(path));
    EXPECT_EQ(layer, 3);
    EXPECT_EQ(path, L"/titles/lower third.xml");
}

TEST_F(InputTitlerTest, TheLibrarysRefusalOfAFullListReachesTheInputList) {
    int full = 0;
    QObject::connect(ctl, &UIInputController::signalInputMaxNumberError, [&] { ++full; });
    media->createNewInInputCallBack(AddSourceDef::ADDSOURCE_OK);
    EXPECT_EQ(full, 0);
    media->createNewInInputCallBack(AddSourceDef::ADDSOURCE_OVERFLOW);
    EXPECT_EQ(full, 1);
}

} // namespace
