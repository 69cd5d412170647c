// The list controllers against the real back-end (tools/doubles/ucsfixture, its root seeded with
// effects, logos and titles in both layers and stills), in-process on a Qt event loop as the main
// panel at its endpoint; the titler is played by the Python frame peer (list_peer.py) at the
// titler's identity and prints the frames it gets.
#include <mainpaneltest/PeerBackEndTest.h>

#include <mainpanelcontrollers/AuxController.h>
#include <mainpanelcontrollers/EffectController.h>
#include <mainpanelcontrollers/LogoController.h>
#include <mainpanelcontrollers/MainProjectDataManagerNotify.h>
#include <mainpanelcontrollers/MainSourceManagerCallBack.h>
#include <mainpanelcontrollers/MediaFileManagerCallBack.h>
#include <mainpanelcontrollers/TitleController.h>
#include <mainpanelcontrollers/TitlerCallBack.h>
#include <mainpanelcontrollers/UIInputController.h>

#include <titlemodel/Archive.h>
#include <titlemodel/IArchiveManager.h>

namespace {

using peertest::waitFor;

class ListBackEndTest : public peertest::PeerBackEndTest {
protected:
    QString peerScript() const override { return QStringLiteral(LIST_PEER); }
    void TearDown() override {
        AuxController::clearInstance();
        EffectController::clearInstance();
        TitleController::clearInstance();
        LogoController::clearInstance();
        MediaFileManagerCallBack::clearInstance();
        MainSourceManagerCallBack::clearInstance();
        UIInputController::clearInstance();
        TitlerCallBack::clearInstance();
        MainProjectDataManagerNotify::clearInstance();
        PeerBackEndTest::TearDown();
    }

    QString stored(const QString& name) const { return storedFile(name, "/orvanta/defaultuser"); }
};

template <class List, class Id> std::vector<int> idsOf(const List& list, Id id) {
    std::vector<int> out;
    for (const auto& item : list)
        out.push_back(id(*item));
    return out;
}

TEST_F(ListBackEndTest, SeededListsMatchTheStoredFilesAndChangesReachThem) {
    auto* media = MediaFileManagerCallBack::getInstance();
    media->initialize(factory_.get());
    auto* source = MainSourceManagerCallBack::getInstance();
    source->initialize(factory_.get());
    auto* aux = AuxController::getInstance();
    auto* effect = EffectController::getInstance();
    auto* title = TitleController::getInstance();
    auto* logo = LogoController::getInstance();
    int auxInit = 0, effectInit = 0, titleInit = 0, logoInit = 0;
    QObject::connect(aux, &IAuxController::signalsInitializeAuxCtrl, [&] { ++auxInit; });
    QObject::connect(effect, &IEffectController::signalsInitializeEffectCtrl, [&] { ++effectInit; });
    QObject::connect(title, &ITitleController::signalsInitializeTitleCtrl, [&] { ++titleInit; });
    QObject::connect(logo, &ILogoController::signalsInitializeLogoCtrl, [&] { ++logoInit; });
    std::vector<std::pair<QList<int>, int>> auxRemoves;
    QObject::connect(aux, &IAuxController::signalsRemoveAUX, [&](QList<int> ids, int mode) {
        auxRemoves.push_back({ids, mode});
    });
    aux->setMainPanelFactory(factory_.get());
    effect->setMainPanelFactory(factory_.get());
    title->setMainPanelFactory(factory_.get());
    logo->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return auxInit && effectInit && titleInit && logoInit; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(titleInit, 1);
    EXPECT_EQ(logoInit, 1);

    // Each list as the stored file has it, read by xmllint.
    const QString auxFile = stored("AuxListB.xml");
    ASSERT_TRUE(lints(auxFile));
    EXPECT_EQ(idsOf(*aux->loadAuxData(), [](const auto& a) { return a.iAuxID; }),
              order(auxFile, "mAuxOrder"));
    for (int layer : {1, 2}) {
        const QString t = stored(QString("Title%1ListB.xml").arg(layer));
        const QString l = stored(QString("Logo%1ListB.xml").arg(layer));
        ASSERT_TRUE(lints(t));
        ASSERT_TRUE(lints(l));
        auto* titles = layer == 1 ? title->loadTitle1Data() : title->loadTitle2Data();
        auto* logos = layer == 1 ? logo->loadLogo1Data() : logo->loadLogo2Data();
        EXPECT_EQ(idsOf(*titles, [](const auto& i) { return i.iTitleID; }), order(t, "mstrOrder")) << layer;
        EXPECT_EQ(idsOf(*logos, [](const auto& i) { return i.iLogoID; }), order(l, "mOrder")) << layer;
        ASSERT_FALSE(titles->empty());
        EXPECT_EQ(QString::fromStdWString(titles->front()->wstrName),
                  xpath(t, "string(//mMapTitle/item[1]/second/mwstrName)"));
    }
    const QString effects = stored("EffectListB.xml");
    ASSERT_TRUE(lints(effects));
    // The service offers all thirteen effect patterns, the stored ones among them.
    const int storedEffects = xpath(effects, "count(//mEffectVector/item)").toInt();
    ASSERT_GT(storedEffects, 0);
    EXPECT_EQ(effect->loadEffectData()->size(), 13u);
    for (int i = 1; i <= storedEffects; ++i) {
        const int id = xpath(effects, QString("string(//mEffectVector/item[%1]/mID)").arg(i)).toInt();
        auto item = effect->getEffectDataItem(id);
        EXPECT_NE(item, nullptr) << "effect " << id;
    }

    // Removing a seeded AUX source, a logo and reordering title 1 change the stored lists.
    ASSERT_FALSE(aux->loadAuxData()->empty());
    const int gone = aux->loadAuxData()->front()->iAuxID;
    aux->removeAux(gone);
    ASSERT_FALSE(auxRemoves.empty());
    EXPECT_EQ(auxRemoves.back().first, QList<int>{gone});
    EXPECT_EQ(auxRemoves.back().second, 1);
    EXPECT_TRUE(waitFor([&] {
        auto ids = order(auxFile, "mAuxOrder");
        return std::find(ids.begin(), ids.end(), gone) == ids.end();
    }));
    logo->removeLogo1Item(2);
    const QString logo1 = stored("Logo1ListB.xml");
    EXPECT_TRUE(waitFor([&] { return order(logo1, "mOrder") == std::vector<int>{1}; }));
    int sorted[] = {102, 101};
    title->setTitle1Sort(sorted, 2);
    const QString title1 = stored("Title1ListB.xml");
    EXPECT_TRUE(waitFor([&] { return order(title1, "mstrOrder") == std::vector<int>{102, 101}; }));

    // A library logo added to logo 1 is stored and comes back through the logo controller's notice.
    int libraryLoaded = 0, logoUpdates = 0;
    std::vector<int> logoResults;
    QObject::connect(media, &IMainMediaFileManagerCallBack::signalsGetLogoResourceOK,
                     [&] { ++libraryLoaded; });
    QObject::connect(media, &IMainMediaFileManagerCallBack::signalsAddLogoResult,
                     [&](AddSourceDef::ADDSOURCESTATE s) { logoResults.push_back(s); });
    QObject::connect(logo, &ILogoController::signalsUpdateLogo1, [&] { ++logoUpdates; });
    ASSERT_TRUE(waitFor([&] { return media->getCurrentClientID() != -1; }));
    media->getLogoResource();
    ASSERT_TRUE(waitFor([&] { return libraryLoaded == 1; }));
    ASSERT_NE(media->getLogoData(), nullptr);
    int picked = -1;
    std::wstring pickedName;
    for (const auto& n : media->getLogoData()->items)
        if (!n.isFolder && n.name == L"Library Logo") {
            picked = static_cast<int>(n.id);
            pickedName = n.name;
        }
    ASSERT_NE(picked, -1) << "the library's logo is not listed";
    media->addLogo1(1, false, false, &picked, 1);
    ASSERT_TRUE(waitFor([&] { return !logoResults.empty(); }));
    EXPECT_EQ(logoResults[0], 0);
    EXPECT_TRUE(waitFor([&] { return logoUpdates == 1; }));
    ASSERT_EQ(logo->updateLogo1Data()->size(), 1u);
    const int added = logo->updateLogo1Data()->front()->iLogoID;
    EXPECT_TRUE(waitFor([&] {
        auto ids = order(logo1, "mOrder");
        return std::find(ids.begin(), ids.end(), added) != ids.end();
    }));
    // Adding it again: state 2 with its name.
    media->addLogo1(1, false, false, &picked, 1);
    ASSERT_TRUE(waitFor([&] { return logoResults.size() == 2; }));
    EXPECT_EQ(logoResults[1], 2);
    ASSERT_NE(media->getTagAddMediaFileStatusParam(), nullptr);
    ASSERT_FALSE(media->getTagAddMediaFileStatusParam()->names.empty());
    EXPECT_FALSE(media->getTagAddMediaFileStatusParam()->names[0].name.empty());

    // The source list: the card's six video inputs and the internal sources; black added to inputs.
    int sources = 0;
    std::vector<int> inputResults;
    QObject::connect(source, &IMainSourceManagerCallBack::signalsGetResourceDataOK, [&] { ++sources; });
    QObject::connect(source, &IMainSourceManagerCallBack::signalsAddInputResourceResult,
                     [&](AddSourceDef::ADDSOURCESTATE s) { inputResults.push_back(s); });
    ASSERT_TRUE(waitFor([&] { return source->getCurrentClientID() != -1; }));
    source->getSourceList();
    ASSERT_TRUE(waitFor([&] { return sources == 1; }));
    ASSERT_NE(source->getSourceData(), nullptr);
    EXPECT_EQ(source->getSourceData()->videoInputs.size(), 6u);
    int black = -1;
    for (const auto& s : source->getSourceData()->internalSources)
        if (QString::fromStdWString(s.name).contains("Black", Qt::CaseInsensitive))
            black = s.value;
    // Sources are picked by number: the video ports first, then the internal sources.
    black += static_cast<int>(source->getSourceData()->videoInputs.size());
    ASSERT_NE(black, -1) << "no black among the internal sources";
    const QString inputs = stored("InputListB.xml");
    const QString before = xpath(inputs, "string(//mInputOrder)");
    AddSourceDef::_tagAddSourceSelectedParam add;
    add.clientID = source->getCurrentClientID();
    add.afterID = -1;
    add.sources = {black};
    add.count = 1;
    add.dataSize = 4;
    source->addInputs(add);
    ASSERT_TRUE(waitFor([&] { return !inputResults.empty(); }));
    EXPECT_EQ(inputResults[0], 0);
    EXPECT_TRUE(waitFor([&] { return xpath(inputs, "string(//mInputOrder)") != before; }));
}

TEST_F(ListBackEndTest, TitlerFramesAndItsCallbackOnThePeer) {
    auto* titler = TitlerCallBack::getInstance();
    titler->initialize(factory_.get());
    titler->initialize(factory_.get());
    const QString reg = line("titler 5 ");
    ASSERT_FALSE(reg.isEmpty());
    titler->showTitlerCreate(CALL_TITLER_TITLE1);
    EXPECT_EQ(line("titler 1 "), "titler 1 [0]");
    _SHOW_TITLER_PARAMTER edit;
    edit.layer = 1;
    edit.xmlPath = L"/titles/a.xml";
    titler->showTitlerEdit(edit);
    EXPECT_EQ(line("titler 2 "), "titler 2 [1, \"/titles/a.xml\"]");
    titler->showDialogMaskWidget(true);
    titler->showMessageMaskWidget(false);
    EXPECT_EQ(line("titler 3 "), "titler 3 [1]");
    EXPECT_EQ(line("titler 4 "), "titler 4 [0]");
    // One registration only.
    EXPECT_TRUE(line("titler 5 ", 300).isEmpty());

    // The callback by target: title 1 reaches the title controller, which hands it to the media
    // library service; 2 and 3 the AUX and input receivers; 7 nobody.
    std::vector<std::string> reached;
    QObject::connect(titler, &TitlerCallBack::signalTitle2CreateNewCallBack,
                     [&](std::wstring, VECTOR_STRING) { reached.push_back("title2"); });
    QObject::connect(titler, &TitlerCallBack::signalAuxCreateNewCallBack,
                     [&](std::wstring, VECTOR_STRING) { reached.push_back("aux"); });
    QObject::connect(titler, &TitlerCallBack::signalInputCreateNewCallBack,
                     [&](std::wstring, VECTOR_STRING) { reached.push_back("input"); });
    auto* media = MediaFileManagerCallBack::getInstance();
    media->initialize(factory_.get());
    auto* title = TitleController::getInstance();
    int title1Full = 0;
    QObject::connect(title, &ITitleController::signalTitle1MaxNumberError, [&] { ++title1Full; });
    title->setMainPanelFactory(factory_.get());
    title->setTitlerCallBack(titler);
    ASSERT_TRUE(waitFor([&] { return media->getCurrentClientID() != -1 && title->clientId() != -1; }));
    auto* aux = AuxController::getInstance();
    int auxFull = 0;
    QObject::connect(aux, &IAuxController::signalAuxMaxNumberError, [&] { ++auxFull; });
    aux->setMainPanelFactory(factory_.get());
    aux->setTitlerCallBack(titler);
    auto* inputs = UIInputController::getInstance();
    int inputFull = 0;
    QObject::connect(inputs, &UIInputController::signalInputMaxNumberError, [&] { ++inputFull; });
    inputs->setMainPanelFactory(factory_.get());
    inputs->setTitlerCallBack(titler);
    title->createNewTitlerOfTitle1(0);
    EXPECT_EQ(line("titler 1 "), "titler 1 [0]");
    // A folder outside the back-end's title resources: the back-end refuses it as a full list.
    const QString folder = QString::fromStdString(tempRoot.root().string()) + "/made";
    QDir().mkpath(folder);
    command("callback 0 " + folder + " a.vtt b.vtt");
    ASSERT_FALSE(line("sent 0").isEmpty());
    EXPECT_TRUE(waitFor([&] { return title1Full == 1; }));
    // The refusal is logged beside the reply, not before it.
    EXPECT_TRUE(waitFor([&] { return backEndLogLinesWith("is outside the title resources; refused") == 1; }));
    // Two titler archives in a folder of the back-end's title resources are added to title 1.
    QDirIterator resources(backEndRoot_ + "/orvanta/defaultuser", {"TitleResources"}, QDir::Dirs,
                           QDirIterator::Subdirectories);
    ASSERT_TRUE(resources.hasNext());
    const QString made = resources.next() + "/Made";
    ASSERT_TRUE(QDir().mkpath(made));
    for (const char* name : {"First", "Second"}) {
        Archive archive;
        archive.setName(name);
        const std::string path = (made + "/" + name + ".ttl").toStdString();
        archive.setPath(path);
        ASSERT_NE(IArchiveManager::getInstance()->saveArchive(path, &archive), 0) << name;
    }
    IArchiveManager::cleanUp();
    // The list as the back-end first hands it over (its seeded titles) is in before the count is taken:
    // that first load comes on its own time, and counted after it, it was two titles too many.
    const QString stored1 = stored("Title1ListB.xml");
    ASSERT_TRUE(waitFor([&] {
        return !title->loadTitle1Data()->empty() &&
               order(stored1, "mstrOrder") ==
                   idsOf(*title->loadTitle1Data(), [](const auto& t) { return t.iTitleID; });
    }));
    int title1Updates = 0;
    QObject::connect(title, &ITitleController::signalsUpdateTitle1, [&] { ++title1Updates; });
    const size_t before = title->loadTitle1Data()->size();
    command("callback 0 " + made + " First.ttl Second.ttl");
    ASSERT_FALSE(line("sent 0").isEmpty());
    ASSERT_TRUE(waitFor([&] { return title1Updates == 1; }));
    EXPECT_EQ(title->loadTitle1Data()->size(), before + 2);
    EXPECT_EQ(title->updateTitle1Data()->size(), 2u);
    const QString title1 = stored("Title1ListB.xml");
    EXPECT_TRUE(waitFor([&] {
        return order(title1, "mstrOrder") ==
               idsOf(*title->loadTitle1Data(), [](const auto& t) { return t.iTitleID; });
    }));

    // The input list opens the titler for target 3.
    inputs->createNewInputItem(1001);
    EXPECT_EQ(line("titler 1 "), "titler 1 [3]");
    for (const char* t : {"2", "3", "7"}) {
        command(QString("callback %1 %2 a.vtt").arg(t, folder));
        ASSERT_FALSE(line(QString("sent ") + t).isEmpty());
    }
    EXPECT_TRUE(waitFor([&] { return reached.size() == 2; }));
    // The AUX and input controllers took targets 2 and 3 to the media library service, which refused
    // the folder each time (the refusal is logged beside the reply, not before it).
    EXPECT_TRUE(waitFor([&] { return auxFull == 1 && inputFull == 1; }));
    EXPECT_TRUE(waitFor([&] { return backEndLogLinesWith("is outside the title resources; refused") == 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(reached, (std::vector<std::string>{"aux", "input"}));

    // The two archives made for title 1, made for the input list: two new inputs.
    ASSERT_TRUE(waitFor([&] { return inputs->clientId() != -1 && !inputs->getInputData().empty(); }));
    int inputAdds = 0;
    QObject::connect(inputs, &UIInputController::signalsAddInput, [&] { ++inputAdds; });
    const size_t inputsBefore = inputs->getInputData().size();
    command("callback 3 " + made + " First.ttl Second.ttl");
    ASSERT_FALSE(line("sent 3").isEmpty());
    ASSERT_TRUE(waitFor([&] { return inputAdds == 1; }));
    EXPECT_EQ(inputs->getInputData().size(), inputsBefore + 2);
    EXPECT_EQ(inputs->updateInputData().size(), 2u);
    const QString inputFile = stored("InputListB.xml");
    EXPECT_TRUE(waitFor([&] {
        return order(inputFile, "mInputOrder") ==
               idsOf(inputs->getInputData(), [](const auto& i) { return i.iInputID; });
    }));
}

} // namespace
