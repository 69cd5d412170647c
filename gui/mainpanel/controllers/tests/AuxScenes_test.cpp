// The AUX controller's removal signals followed by the scene controller, wired as the main controller
// wires them: the scenes' AUX references are marked by the mode of the removal.
#include "FakeNext.h"
#include "ListControllersTestSupport.h"
#include "TrackingTestSupport.h"

#include <mainpanelcontrollers/AuxController.h>
#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/SceneController.h>

#include <ptc_catalogue.h>
#include <ptc_records_SceneCommonDefine.h>

namespace {

// Loads four scenes into the scene controller through its batch reply, so that a test starts from
// known AUX references and reads back how a removal at the AUX controller changes them.
class AuxScenesTest : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        wide = std::make_unique<ctltest::WideFactory>(backEnd);
        lists = std::make_unique<ctltest::ListFactory>(backEnd);
        scenes = SceneController::getInstance();
        scenes->setNextController(&next);
        scenes->setMainPanelFactory(wide.get());
        aux = AuxController::getInstance();
        aux->setMainPanelFactory(lists.get());
        aux->getClientID(3);
        // The tests read the scenes straight after each call, without running an event loop, so
        // the slot has to run inside the emitting call.
        QObject::connect(aux, &IAuxController::signalsRemoveAUX, scenes,
                         &ISceneController::slotUpdateSceneDataByAux);
        scenes->getClientID(4);
        std::vector<SceneCommonDefine::tagSceneItem> items;
        for (int auxId : {2003, 2005, 2009, 2007}) {
            SceneCommonDefine::tagSceneItem s;
            // The size is read before the push, so ids run from 1: AUX 2003 goes to scene 1 and
            // 2007 to scene 4.
            s.iSceneID = static_cast<int>(items.size()) + 1;
            s.iAux = auxId;
            items.push_back(s);
        }
        // The number of requests so far is the index of the one the next call causes; with two
        // already recorded, it is read at index 2.
        size_t before = backEnd.to(90, PtcCatalogue::ISceneManager_getSceneListBatch).size();
        scenes->getTotalOfSceneListCallBack(static_cast<int>(items.size()));
        auto r = ctltest::decode<SceneCommonDefine::tagGetSceneList>(
            backEnd.to(90, PtcCatalogue::ISceneManager_getSceneListBatch).at(before),
            ptc_unpack_SceneCommonDefine_tagGetSceneList_wire);
        SceneCommonDefine::tagGetSceneList a;
        // The reply carries the client id taken from the request itself.
        a.clientID = r.clientID;
        a.start = 0;
        a.items = items;
        a.itemCount = static_cast<int>(items.size());
        // Start 0, four items and nothing remaining: the whole list comes in one batch.
        a.remaining = 0;
        scenes->getSceneListBatchCallBack(a);
    }
    void TearDown() override {
        // The controllers are singletons holding raw pointers to the factories, so they go before
        // the factories are reset.
        AuxController::clearInstance();
        SceneController::clearInstance();
        MainCurrentStatusManagerCallBack::clearInstance();
        lists.reset();
        wide.reset();
        ControllerTest::TearDown();
    }
    // References in the controller's scene order; a negative value is a marked one.
    std::vector<int> auxRefs() const {
        std::vector<int> out;
        for (const auto& s : scenes->getSceneData())
            out.push_back(s->iAux);
        return out;
    }

    std::unique_ptr<ctltest::WideFactory> wide;
    std::unique_ptr<ctltest::ListFactory> lists;
    ctltest::FakeNext next;
    SceneController* scenes = nullptr;
    AuxController* aux = nullptr;
};

TEST_F(AuxScenesTest, RemovalDeletionAndRestoreMarkTheScenes) {
    ASSERT_EQ(auxRefs(), (std::vector<int>{2003, 2005, 2009, 2007}));
    aux->removeAux(2003);
    EXPECT_EQ(auxRefs(), (std::vector<int>{-2003, 2005, 2009, 2007}));
    // Library files deleted: the media player's source keeps its id.
    aux->updateAuxDeleteNotify(ctltest::ids({2005, 2009}), 2, 8);
    EXPECT_EQ(auxRefs(), (std::vector<int>{-2003, -2005, 2009, 2007}));
    // A clip opened at the sub panel gives the media player's source back.
    aux->slotMediaFileOpenedAtSubPanel(L"/clips/a.mxf", L"a");
    // 2009 was never negated, so its return changes nothing, and 2003 and 2005 stay marked.
    EXPECT_EQ(auxRefs(), (std::vector<int>{-2003, -2005, 2009, 2007}));
}

} // namespace
