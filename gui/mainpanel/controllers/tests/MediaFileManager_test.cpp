// The media library lists and add requests against the fake back-end: each list kind keeps its own
// transfer, batches that do not fit their list are dropped, add results keep their status.
#include "ListControllersTestSupport.h"

#include <mainpanelcontrollers/MediaFileManagerCallBack.h>

#include <ptc_catalogue.h>
#include <ptc_records_AddSourceDef.h>

namespace {

using ctltest::Sent;
using Kind = MediaFileManagerCallBack::Kind;

// Each test starts with a manager that is registered under client id 4 and has fetched nothing.
// ends collects the names of the list kinds in the order in which they completed, so it shows both
// that a list ended and how often.
class MediaFileTest : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        lists = std::make_unique<ctltest::ListFactory>(backEnd);
        media = MediaFileManagerCallBack::getInstance();
        // The four signals have the same type, so one loop can connect them. The name is copied
        // into the lambda as a string, because the loop's own variables are gone by the time a
        // signal comes.
        for (auto [sig, name] :
             {std::pair{&IMainMediaFileManagerCallBack::signalsGetTitleResourceOK, "title"},
              {&IMainMediaFileManagerCallBack::signalsGetLogoResourceOK, "logo"},
              {&IMainMediaFileManagerCallBack::signalsGetAUXResourceOK, "aux"},
              {&IMainMediaFileManagerCallBack::signalsGetInputResourceOK, "input"}})
            QObject::connect(media, sig, [this, n = std::string(name)] { ends.push_back(n); });
        media->initialize(lists.get());
        // Despite its name this hands an id in. Requests carry it from here on, and without it the
        // manager asks for nothing, as the last test shows.
        media->getClientID(4);
    }
    void TearDown() override {
        // The manager was given a plain pointer to the list factory, so it has to go before the
        // factory does.
        MediaFileManagerCallBack::clearInstance();
        lists.reset();
        ControllerTest::TearDown();
    }
    // Decodes the matching requests sent since the last clear, oldest first. The result is a
    // snapshot: it grows from call to call as a transfer goes on.
    std::vector<AddSourceDef::_tagMediaFileAddNumParam> requests(long method) const {
        std::vector<AddSourceDef::_tagMediaFileAddNumParam> out;
        for (const Sent& s : backEnd.to(53, method))
            out.push_back(ctltest::decode<AddSourceDef::_tagMediaFileAddNumParam>(
                s, ptc_unpack_AddSourceDef__tagMediaFileAddNumParam_wire));
        return out;
    }
    // The back-end's answer over a library of `total` items with ids base+1 onwards.
    static AddSourceDef::_tagMediaFileInfoParam answer(const AddSourceDef::_tagMediaFileAddNumParam& r,
                                                       int total, unsigned base) {
        AddSourceDef::_tagMediaFileInfoParam a;
        a.clientID = r.clientID;
        a.start = r.start;
        // The last batch is cut to the library. A request for 20 from 40 with a total of 45 ends
        // at 45: five items with ids 41 to 45 when base is 0, and nothing remaining.
        const int end = std::min(r.start + r.count, total);
        for (int i = r.start; i < end; ++i) {
            AddSourceDef::_tagMediaFileNode n;
            n.id = base + static_cast<unsigned>(i) + 1;
            n.name = L"Item " + std::to_wstring(n.id);
            a.items.push_back(n);
        }
        // count repeats what was asked for, itemCount is what the record really holds; in the last
        // batch of 45 they are 20 and 5 if 20 were asked for.
        a.count = r.count;
        a.itemCount = static_cast<int>(a.items.size());
        a.remaining = total - std::max(end, r.start);
        return a;
    }

    std::unique_ptr<ctltest::ListFactory> lists;
    MediaFileManagerCallBack* media = nullptr;
    std::vector<std::string> ends;
};

TEST_F(MediaFileTest, RegistrationRegistersTheNotifyFaceWithTheId) {
    EXPECT_EQ(backEnd.count(53, PtcCatalogue::IMediaFileManager_registerCallBack), 1);
    EXPECT_EQ(backEnd.count(53, PtcCatalogue::IMediaFileManager_registerNotify), 1);
    media->initialize(lists.get());
    // Still one: a repeated initialize() does not register a second time.
    EXPECT_EQ(backEnd.count(53, PtcCatalogue::IMediaFileManager_registerCallBack), 1);
}

// A logo total arriving while the title list is being fetched, and batches of both kinds
// interleaved: each list is sized by its own total and both complete.
TEST_F(MediaFileTest, LogoAndTitleTransfersInterleavedEachComplete) {
    // Both totals arrive before any batch is answered. If the kinds shared one total, the logo's
    // 25 would replace the title's 45 and the title list would end short.
    media->initializeTitleListCallBack(45);
    media->initializeLogoListCallBack(25);
    auto titles = requests(PtcCatalogue::IMediaFileManager_getTitleResources);
    auto logos = requests(PtcCatalogue::IMediaFileManager_getLogoResources);
    ASSERT_EQ(titles.size(), 1u);
    ASSERT_EQ(logos.size(), 1u);
    EXPECT_EQ(titles[0].start, 0);
    // A batch is at most 20 items, so neither list fits into its first request.
    EXPECT_EQ(titles[0].count, 20);
    EXPECT_EQ(logos[0].count, 20);
    size_t t = 0, l = 0;
    // Answering a batch makes the manager ask for the next one, so the requests are read anew on
    // each pass. t and l count the answers given; the loop ends when no request is left
    // unanswered. The logos need two passes and the titles three.
    while (t < requests(PtcCatalogue::IMediaFileManager_getTitleResources).size() ||
           l < requests(PtcCatalogue::IMediaFileManager_getLogoResources).size()) {
        auto tr = requests(PtcCatalogue::IMediaFileManager_getTitleResources);
        auto lr = requests(PtcCatalogue::IMediaFileManager_getLogoResources);
        if (l < lr.size())
            media->getLogoResourcesCallBack(answer(lr[l++], 25, 500));
        if (t < tr.size())
            media->getTitleResourcesCallBack(answer(tr[t++], 45, 0));
    }
    std::vector<int> starts;
    for (const auto& r : requests(PtcCatalogue::IMediaFileManager_getTitleResources))
        starts.push_back(r.start);
    // Each request begins where the batch before it ended, and none follows the one from 40, which
    // brings the list to 45.
    EXPECT_EQ(starts, (std::vector<int>{0, 20, 40}));
    ASSERT_NE(media->getTitleData(), nullptr);
    ASSERT_NE(media->getLogoData(), nullptr);
    ASSERT_EQ(media->getTitleData()->items.size(), 45u);
    ASSERT_EQ(media->getLogoData()->items.size(), 25u);
    // The titles have ids 1 to 45 and the logos 501 to 525, so an item in the wrong list or at the
    // wrong place shows.
    for (unsigned i = 0; i < 45; ++i)
        EXPECT_EQ(media->getTitleData()->items[i].id, i + 1);
    for (unsigned i = 0; i < 25; ++i)
        EXPECT_EQ(media->getLogoData()->items[i].id, 500 + i + 1);
    // The order in which the two lists finish is not part of the rule, so it is sorted away; a
    // kind that ended twice would still show as an extra name.
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<std::string>{"logo", "title"}));
}

TEST_F(MediaFileTest, ANewerTotalRestartsOnlyItsOwnKind) {
    media->initializeTitleListCallBack(30);
    // Kept from before the newer total, so that the answer below belongs to the outdated request.
    auto first = requests(PtcCatalogue::IMediaFileManager_getTitleResources)[0];
    media->initializeTitleListCallBack(3);
    // The outstanding batch is dropped; the title list restarts with the newer total.
    media->getTitleResourcesCallBack(answer(first, 30, 0));
    auto again = requests(PtcCatalogue::IMediaFileManager_getTitleResources);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].start, 0);
    // The smaller of the batch size and the new total: 3 rather than 20.
    EXPECT_EQ(again[1].count, 3);
    media->getTitleResourcesCallBack(answer(again[1], 3, 0));
    ASSERT_NE(media->getTitleData(), nullptr);
    EXPECT_EQ(media->getTitleData()->items.size(), 3u);
    // One end for two totals: the abandoned transfer must not signal, or the pane would read a
    // list that is not complete.
    EXPECT_EQ(ends, (std::vector<std::string>{"title"}));
}

TEST_F(MediaFileTest, ABatchPastItsListIsDroppedWithALogLine) {
    media->initializeLogoListCallBack(5);
    auto r = requests(PtcCatalogue::IMediaFileManager_getLogoResources)[0];
    auto tooMany = answer(r, 30, 0); // 20 items for a list of 5
    media->getLogoResourcesCallBack(tooMany);
    EXPECT_GE(logLinesWith("does not fit"), 1);
    EXPECT_TRUE(ends.empty());
    // The list takes no room ahead of its records: the dropped batch left it empty.
    ASSERT_NE(media->getLogoData(), nullptr);
    EXPECT_TRUE(media->getLogoData()->items.empty());
    // The fitting answer still completes the list.
    media->getLogoResourcesCallBack(answer(r, 5, 0));
    EXPECT_EQ(ends, (std::vector<std::string>{"logo"}));
    EXPECT_EQ(media->getLogoData()->items[4].id, 5u);
}

TEST_F(MediaFileTest, ATotalOfZeroEndsWithNoList) {
    // A total of zero still sends one request, from 0 for 0 items, and its empty answer ends the
    // transfer in the usual way, so the pane hears of an empty library too.
    media->initializeAuxListCallBack(0);
    auto r = requests(PtcCatalogue::IMediaFileManager_getAUXResources);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].start, 0);
    EXPECT_EQ(r[0].count, 0);
    media->getAUXResourcesCallBack(answer(r[0], 0, 0));
    EXPECT_EQ(ends, (std::vector<std::string>{"aux"}));
    // Null and not an empty list: whoever handles the end signal has to check the pointer before
    // reading items.
    EXPECT_EQ(media->getAuxData(), nullptr);
}

TEST_F(MediaFileTest, AddRequestsCarryTheFlagsAndTheIdBlock) {
    int picked[] = {7, 9};
    // The two flags are given opposite values, so a mix-up of their order would show in the
    // decoded record.
    media->addLogo1(3, true, false, picked, 2);
    auto sent = backEnd.to(53, PtcCatalogue::IMediaFileManager_addToLogo1);
    ASSERT_EQ(sent.size(), 1u);
    auto p = ctltest::decode<AddSourceDef::_tagAddMediaFileSelectedParam>(
        sent[0], ptc_unpack_AddSourceDef__tagAddMediaFileSelectedParam_wire);
    EXPECT_EQ(p.clientID, 4);
    EXPECT_EQ(p.afterID, 3);
    EXPECT_TRUE(p.isSkipExisting);
    EXPECT_FALSE(p.isSkipCountCheck);
    EXPECT_EQ(p.fileIDs, (std::vector<int>{7, 9}));
    // The size is in bytes, the count in ids: two ids of four bytes make 8.
    EXPECT_EQ(p.dataSize, 8);
    EXPECT_EQ(p.count, 2);
}

// nameCount is passed apart from the names, so that a test can build a record whose count does not
// match its content.
AddSourceDef::_tagAddMediaFileStatusParam status(AddSourceDef::ADDSOURCESTATE state,
                                                 std::vector<std::wstring> names, int nameCount,
                                                 int freeCount = 0) {
    AddSourceDef::_tagAddMediaFileStatusParam s;
    s.state = state;
    for (auto& n : names) {
        AddSourceDef::_tagName t;
        t.name = n;
        s.names.push_back(t);
    }
    s.nameCount = nameCount;
    s.freeCount = freeCount;
    return s;
}

TEST_F(MediaFileTest, AddResultsKeepTheirStatusAndSignal) {
    std::vector<int> results;
    // Both logo lists report through this one signal, so results collects the answers for Logo 1
    // and Logo 2 together.
    QObject::connect(media, &IMainMediaFileManagerCallBack::signalsAddLogoResult,
                     [&](AddSourceDef::ADDSOURCESTATE s) { results.push_back(s); });
    media->addToLogo1CallBack(status(AddSourceDef::ADDSOURCE_OK, {}, 0));
    // A plain success has nothing to show and leaves no status record.
    EXPECT_EQ(media->getTagAddMediaFileStatusParam(), nullptr);
    media->addToLogo1CallBack(status(AddSourceDef::ADDSOURCE_EXISTS, {L"Logo A"}, 1));
    ASSERT_NE(media->getTagAddMediaFileStatusParam(), nullptr);
    ASSERT_EQ(media->getTagAddMediaFileStatusParam()->names.size(), 1u);
    EXPECT_EQ(media->getTagAddMediaFileStatusParam()->names[0].name, L"Logo A");
    // State 2 with no names keeps the previous status; so does a count beyond the names present.
    media->addToLogo2CallBack(status(AddSourceDef::ADDSOURCE_EXISTS, {}, 0));
    media->addToLogo2CallBack(status(AddSourceDef::ADDSOURCE_EXISTS, {L"X"}, 5));
    // One line for two records: the count of 5 with one name is refused and logged, while the
    // record without names is passed over without a line.
    EXPECT_EQ(logLinesWith("status refused"), 1);
    EXPECT_EQ(media->getTagAddMediaFileStatusParam()->names[0].name, L"Logo A");
    media->addToLogo1CallBack(status(AddSourceDef::ADDSOURCE_OVERFLOW, {}, 0, 2));
    // An overflow is stored although it has no names: what matters in it is the number of free
    // places, here 2. It replaces the earlier record whole, so "Logo A" is gone.
    EXPECT_EQ(media->getTagAddMediaFileStatusParam()->state, AddSourceDef::ADDSOURCE_OVERFLOW);
    EXPECT_EQ(media->getTagAddMediaFileStatusParam()->freeCount, 2);
    EXPECT_TRUE(media->getTagAddMediaFileStatusParam()->names.empty());
    // One entry per answer, the refused one included: the signal goes out even when the record is
    // not kept, so a receiver may find the status of an earlier answer.
    EXPECT_EQ(results, (std::vector<int>{0, 2, 2, 2, 3}));
}

TEST_F(MediaFileTest, CreationResultsSignalOnlyAFullList) {
    int title2Full = 0, auxFull = 0;
    QObject::connect(media, &IMainMediaFileManagerCallBack::signalTitle2MaxNumberError,
                     [&] { ++title2Full; });
    QObject::connect(media, &IMainMediaFileManagerCallBack::signalAuxMaxNumberError, [&] { ++auxFull; });
    // Success and an existing entry both stay silent; the overflow alone has a signal, and each
    // list has its own.
    media->createNewInTitle2CallBack(AddSourceDef::ADDSOURCE_OK);
    media->createNewInTitle2CallBack(AddSourceDef::ADDSOURCE_EXISTS);
    EXPECT_EQ(title2Full, 0);
    media->createNewInTitle2CallBack(AddSourceDef::ADDSOURCE_OVERFLOW);
    media->createNewInAuxCallBack(AddSourceDef::ADDSOURCE_OVERFLOW);
    EXPECT_EQ(title2Full, 1);
    EXPECT_EQ(auxFull, 1);
}

TEST_F(MediaFileTest, FileIdNoticeKeepsTheLastRecord) {
    int notices = 0;
    QObject::connect(media, &IMainMediaFileManagerCallBack::signalUpdateFileIDNotify, [&] { ++notices; });
    AddSourceDef::_tagMediaFileUpdateFileID a, b;
    a.fileID = 11;
    b.fileID = 12;
    media->updateFileIDNotify(a);
    media->updateFileIDNotify(b);
    ASSERT_NE(media->getUpdateFileIDNotify(), nullptr);
    // There is room for one record, and the second notice replaces the first. Both signal, so a
    // receiver has to read the record when the signal comes or it loses the earlier id.
    EXPECT_EQ(media->getUpdateFileIDNotify()->fileID, 12u);
    EXPECT_EQ(notices, 2);
}

TEST_F(MediaFileTest, NothingIsAskedBeforeRegistration) {
    // SetUp() has already registered its manager under an id; the new one gets initialize() but no
    // id, which is the state under test.
    MediaFileManagerCallBack::clearInstance();
    backEnd.clear();
    media = MediaFileManagerCallBack::getInstance();
    media->initialize(lists.get());
    media->getTitleResource();
    int ids[] = {1};
    media->addTitle1(0, false, false, ids, 1);
    // A total that comes in without an id must not start a transfer either, so no batch is
    // requested below.
    media->initializeTitleListCallBack(5);
    EXPECT_EQ(backEnd.count(53, PtcCatalogue::IMediaFileManager_initializeTitleList), 0);
    EXPECT_EQ(backEnd.count(53, PtcCatalogue::IMediaFileManager_addToTitle1), 0);
    EXPECT_EQ(backEnd.count(53, PtcCatalogue::IMediaFileManager_getTitleResources), 0);
}

} // namespace
