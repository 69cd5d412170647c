// The video setup over the recording device controllers: renames, connector, camera and tally
// changes, outputs, system format, time code, and the edge cases of each.
#include <fixtures/system/SystemSetupFixture.h>

#include <ptc_catalogue.h>

using namespace SystemSetupDef;
using ssfakes::Panel;

// Adds one helper to the base fixture. CameraTally and Outputs derive from this class too, so
// whatever is changed here reaches the parameterised tests as well as the plain ones.
class SystemSetupVideo : public SystemSetupFixture {
protected:
    // Input n as stored, as a request.
    tagSystemInputSettingInfo storedInput(int id, int n) {
        // The values are read from setup at the moment of the call, so a test must finish
        // arranging setup before it builds the request. Sent unaltered, the request asks for what
        // is already stored; a test then changes just the fields it is about.
        tagSystemInputSettingInfo r;
        r.iClientID = id;
        r.setting.iPortNumber = n;
        r.setting.iCamUuid = setup->getCAMUUID(n);
        r.setting.wstrName = setup->getName(n);
        r.setting.emConnnector = setup->getConnector(n);
        r.setting.emVideoFormat = setup->getVideoFormat(n);
        r.setting.emBeddedAudio = setup->getEmbeddedAudio(n);
        r.setting.emRemoteControl = setup->getRemoteControl(n);
        r.setting.emSDInputAspect = setup->getSDInputAspect(n);
        r.setting.emAutoTracking = setup->getAutoTracking(n);
        return r;
    }
};

TEST_F(SystemSetupVideo, RenamingAnInputRenamesItsFirstListItemsInTitleInputAuxOrder) {
    make();
    Panel& p = addPanel();
    // Each pair is {list type, input}. With an item of input 2 in all four lists, the rename must
    // produce four messages.
    for (int kind = 1; kind <= 4; ++kind)
        data->itemsOfInput.insert({kind, 2});
    auto req = storedInput(p.id, 2);
    req.setting.wstrName = L"Camera 2";
    manager->setVideoSetupInput(req);
    ASSERT_EQ(4u, data->nameMessages.size());
    std::vector<int> kinds;
    for (const auto& m : data->nameMessages) {
        kinds.push_back(m.listType);
        EXPECT_EQ(2, m.portNo);
        EXPECT_EQ(L"Camera 2", m.name);
    }
    // The vectors are compared element by element, so the sequence counts as well as the content:
    // types 3 and 4 come before 1 and 2, although the items were inserted in ascending order.
    EXPECT_EQ((std::vector<int>{3, 4, 1, 2}), kinds);
    EXPECT_EQ(L"Camera 2", setup->getName(2));
    // A rename on its own must not reach the switcher, as the picture of the input has not
    // changed.
    EXPECT_TRUE(switcher.calls().empty());
    EXPECT_EQ(std::vector<int>{1}, p.callback->args<int>("setVideoSetupInputCallBack"));

    // A list without an item of the input sends no message for that list.
    data->nameMessages.clear();
    // The assignment replaces the whole set, so the items in lists 2, 3 and 4 are gone. The name
    // is altered again to make the second request another real rename.
    data->itemsOfInput = {{1, 2}};
    req.setting.wstrName = L"Camera 2b";
    manager->setVideoSetupInput(req);
    ASSERT_EQ(1u, data->nameMessages.size());
    EXPECT_EQ(1, data->nameMessages[0].listType);
}

TEST_F(SystemSetupVideo, ConnectorChangeOfTheOnAirEmbeddedInput) {
    // Composite is stored first so that the SDI request below is a change of connector whatever
    // the default is.
    setup->setConnector(0, SYSTEM_CONNECTOR_COMPOSITE);
    make();
    Panel& p = addPanel();
    // These three values have to agree: 40 is on air, xptOfInput maps 40 to 0, and embeddedXpt is
    // 0 as well, which is the number of the input being changed. If one of them differs, the case
    // is no longer the one the test is named for.
    data->onAirInput = 40;
    switchLogic->xptOfInput = {{40, 0}};
    switchLogic->embeddedXpt = 0;
    auto req = storedInput(p.id, 0);
    req.setting.emConnnector = SYSTEM_CONNECTOR_SDI;
    manager->setVideoSetupInput(req);
    // Comparing with a one-element vector proves that the copy was made exactly once, and with
    // true.
    EXPECT_EQ(std::vector<bool>{true}, data->embeddedCopies);
    EXPECT_EQ(std::vector<std::string>{"setInComInputMtx(9, 0)"}, audio.calls());
    ASSERT_EQ(1u, data->connectMessages.size());
    EXPECT_EQ(0, data->connectMessages[0].connector);
    // Connector changed: the input is configured again.
    const auto calls = switcher.calls();
    // The size is asserted before the two entries are indexed. A find result of 0 means that the
    // call starts with the given text; the arguments after it are left open. The video format has
    // to be sent before the embedded audio channel.
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(0u, calls[0].find("setInputVideoFormat(0, 0, "));
    EXPECT_EQ(0u, calls[1].find("setEmbeddedAudioChannel(0, "));
}

// A camera number of -1 stands for no camera. tallyPorts holds the ports reported as on air, and
// expected is the exact, ordered list of tally commands, where an empty list means that none may
// be sent.
struct TallyCase {
    const char* name;
    int oldCamera, newCamera;
    std::vector<int> tallyPorts;
    std::vector<std::string> expected;
};

class CameraTally : public SystemSetupVideo, public ::testing::WithParamInterface<TallyCase> {};

TEST_P(CameraTally, TallyFollowsTheCameraOfAnOnAirInput) {
    setup->setRemoteControl(3, static_cast<emSystemRemoteControl>(GetParam().oldCamera));
    ASSERT_TRUE(setup->save());
    // Cameras 1 to 7 are connected.
    for (int c = 1; c <= 7; ++c) {
        // The braces zero the fields not set below. The loop ends at 7, so camera 8 of the
        // CameraEightGetsNone case is not reported here.
        CamMessage::tagCamMessage m{};
        m.camID = c;
        m.type = 3;
        m.isOn = true;
        CameraNotifyCenter::GetInstance().OnCamMsgReceived(m);
    }
    make();
    Panel& p = addPanel();
    // The request below is for input 3, so a case is on air only if its tallyPorts contain 3: {3}
    // is, {1, 4} is not.
    switchLogic->tallyPorts = GetParam().tallyPorts;
    cameras.types = {{2, 4}, {3, 5}};
    auto req = storedInput(p.id, 3);
    req.setting.emRemoteControl = static_cast<emSystemRemoteControl>(GetParam().newCamera);
    // Drops what was recorded during the preparation, so that the calls examined below come from
    // the request alone.
    cameras.clear();
    manager->setVideoSetupInput(req);
    std::vector<std::string> tally;
    // Other camera commands may occur and are skipped; the tally commands keep their relative
    // order, so switching the old camera off before the new one on is checked too.
    for (const auto& c : cameras.calls())
        if (c.rfind("setTallyStatus", 0) == 0)
            tally.push_back(c);
    EXPECT_EQ(GetParam().expected, tally);
    // The camera change is announced once in every case, also when the input is not on air and no
    // tally command is sent.
    ASSERT_EQ(1u, data->cameraMessages.size());
    EXPECT_EQ(GetParam().newCamera, data->cameraMessages[0].remoteControl);
}

// From 2 to 3 on air, camera 2 gets 0 and then camera 3 gets 1. From 2 to 8 only the switching off
// remains, and from -1 to 1 only the switching on, because there is no old camera to clear.
INSTANTIATE_TEST_SUITE_P(
    Changes, CameraTally,
    ::testing::Values(
        TallyCase{"OnAirTwoToThree", 2, 3, {3}, {"setTallyStatus(2, 0)", "setTallyStatus(3, 1)"}},
        TallyCase{"NotOnAir", 2, 3, {1, 4}, {}},
        TallyCase{"CameraEightGetsNone", 2, 8, {3}, {"setTallyStatus(2, 0)"}},
        TallyCase{"FromNone", -1, 1, {3}, {"setTallyStatus(1, 1)"}}),
    [](const ::testing::TestParamInfo<TallyCase>& i) { return std::string(i.param.name); });

TEST_F(SystemSetupVideo, AFailedSaveOfAnInputPutsItsSettingsBack) {
    make();
    Panel& p = addPanel();
    breakSaves();
    // These values are set after saving was broken, so they exist in memory only. The rollback
    // must therefore return to what setup held when the request came in, not to what was last
    // written to disk: the name expected afterwards is "Old".
    setup->setAutoTracking(1, AUTO_TRACKING_ON);
    setup->setName(3, L"Old");
    auto req = storedInput(p.id, 3);
    const auto format = req.setting.emVideoFormat;
    req.setting.wstrName = L"New";
    // Picks whichever of the two formats is not stored, so the request changes the format
    // regardless of the default.
    req.setting.emVideoFormat = format == SYSTEM_SD ? SYSTEM_HD : SYSTEM_SD;
    req.setting.emAutoTracking = AUTO_TRACKING_ON;
    manager->setVideoSetupInput(req);
    // The reply value 2 reports the failure, where a request that succeeds is answered with 1.
    EXPECT_EQ(std::vector<int>{2}, p.callback->args<int>("setVideoSetupInputCallBack"));
    EXPECT_EQ(L"Old", setup->getName(3));
    EXPECT_EQ(format, setup->getVideoFormat(3));
    // Both inputs are checked because the request turns tracking on for input 3 while input 1 has
    // it; restoring input 3 alone would miss a change made to input 1 on the way.
    EXPECT_EQ(AUTO_TRACKING_ON, setup->getAutoTracking(1));
    EXPECT_EQ(AUTO_TRACKING_OFF, setup->getAutoTracking(3));
    // Panels and switcher must hear nothing of settings that did not last, or they would differ
    // from the stored setup.
    EXPECT_TRUE(p.notify->calls().empty());
    EXPECT_TRUE(switcher.calls().empty());
}

TEST_F(SystemSetupVideo, InputsOutsideTheSixAreRefused) {
    make();
    Panel& p = addPanel();
    const std::wstring before = setup->getName(5);
    // -1 and 6 lie directly beside the valid range 0 to 5, and 1000 lies far beyond it. Each
    // number is tried with both kinds of request.
    for (int n : {-1, 6, 1000}) {
        // Built from input 0 and given the bad number afterwards, so that the helper itself does
        // not read setup with an index out of range.
        auto req = storedInput(p.id, 0);
        req.setting.iPortNumber = n;
        req.setting.wstrName = L"x";
        manager->setVideoSetupInput(req);
        tagSystemInputNameAndVISCA info;
        info.iClientID = p.id;
        info.iPortNumber = n;
        info.wstrName = L"y";
        manager->setVideoSetupInputInfo(info);
    }
    // Three numbers times two requests make six replies, each of them 2. The parentheses matter:
    // vector<int>(6, 2) is six twos, while braces would give the two elements 6 and 2.
    EXPECT_EQ((std::vector<int>(6, 2)), p.callback->args<int>("setVideoSetupInputCallBack"));
    // Input 5 is the last valid one, so its unchanged name shows that a number that is too high is
    // not clamped to it.
    EXPECT_EQ(before, setup->getName(5));
    EXPECT_TRUE(switcher.calls().empty());
    EXPECT_TRUE(data->nameMessages.empty());
}

TEST_F(SystemSetupVideo, InputInfoIsAnsweredByTheInputCallback) {
    make();
    Panel& p = addPanel();
    tagSystemInputNameAndVISCA info;
    info.iClientID = p.id;
    info.iPortNumber = 4;
    info.wstrName = L"Stage";
    // Taken from setup so that the name is the only thing this request changes.
    info.emRemoteControl = setup->getRemoteControl(4);
    manager->setVideoSetupInputInfo(info);
    // The whole list of callback names is compared, so a second or a different callback would fail
    // the test.
    EXPECT_EQ(std::vector<std::string>{"setVideoSetupInputCallBack"}, p.callback->names());
    EXPECT_EQ(std::vector<int>{1}, p.callback->args<int>("setVideoSetupInputCallBack"));
    // Pins the numbers of the two catalogue entries; inserting or reordering entries in a way that
    // shifts them fails here.
    EXPECT_EQ(27, PtcCatalogue::ISystemSetupManagerCallBack_setVideoSetupInputCallBack);
    EXPECT_EQ(36, PtcCatalogue::ISystemSetupManager_setVideoSetupInputInfo);
    EXPECT_EQ(L"Stage", setup->getName(4));
}

TEST_F(SystemSetupVideo, InputListNotifiesAutoTrackingOfEachInputToEveryPanel) {
    setup->setAutoTracking(4, AUTO_TRACKING_ON);
    make();
    Panel& a = addPanel();
    Panel& b = addPanel();
    Panel& c = addPanel();
    manager->getVideoSetupInput(a.id);
    const auto list = a.callback->args<tagSystemInputSettingList>("getVideoSetupInputCallBack");
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(6u, list[0].items.size());
    int total = 0;
    // Panels b and c did not ask for the list but must be notified like a. Three panels with six
    // inputs each give the total of 18.
    for (Panel* p : {&a, &b, &c}) {
        const auto n = p->notify->args<tagSystemAutoTrackEnableParam>("setAutoTrackEnableNotify");
        total += static_cast<int>(n.size());
        ASSERT_EQ(6u, n.size());
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(i, n[i].iPortNumber);
            // The notice carries client 0 rather than the id of the panel that asked, since it
            // goes to all of them.
            EXPECT_EQ(0, n[i].iClientID);
            EXPECT_EQ(i == 4, n[i].bAutoTracking);
        }
    }
    EXPECT_EQ(18, total);
}

// The settings are plain ints so that a case can hold a type outside the enumeration, such as -1
// or 4. An empty expectedPrefixes means that the switcher must receive nothing.
struct OutputCase {
    const char* name;
    int type, video, audio, format, aspect;
    std::vector<std::string> expectedPrefixes;
};

class Outputs : public SystemSetupVideo, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(Outputs, OneRequest) {
    // Gives the four outputs a common starting aspect. Against it, aspect 2 in a case is a change,
    // while the cases with aspect 0 expect no aspect command.
    for (int o = 0; o < 4; ++o)
        setup->setSDOutputAspect(o, SD_OUTPUT_ASPECT_LETTER_BOX);
    ASSERT_TRUE(setup->save());
    make();
    Panel& p = addPanel();
    const OutputCase& c = GetParam();
    tagSystemOutputInfo req;
    req.iClientID = p.id;
    req.output.outputType = static_cast<emSystemOutputType>(c.type);
    req.output.videoSourceType = static_cast<emSystemVideoSourceType>(c.video);
    req.output.audioSourceType = static_cast<emSystemAudioSourceType>(c.audio);
    req.output.videoFormat = static_cast<emSystemVideoFormat>(c.format);
    req.output.sdOutputAspect = static_cast<emSystemSDOutputAspect>(c.aspect);
    manager->setVideoSetupOutput(req);
    const auto calls = switcher.calls();
    ASSERT_EQ(c.expectedPrefixes.size(), calls.size());
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(0u, calls[i].find(c.expectedPrefixes[i])) << calls[i];
    // The reply depends on the type alone: NewAspectOtherOutputNothing sends no command and is
    // still answered with 1.
    const bool valid = c.type >= 0 && c.type <= 3;
    EXPECT_EQ(std::vector<int>{valid ? 1 : 2}, p.callback->args<int>("setVideoSetupOutputCallBack"));
    if (valid) {
        // The requested source is stored even where another one is sent. In PgmSdiAlwaysProgramme
        // the switcher gets source 0, yet setup must hold the requested 1.
        EXPECT_EQ(c.video, setup->getSystemVideoSourceType(c.type));
    }
}

// Type 0 gets no audio command, and type 1 is sent video source 0 whatever was asked for. A
// changed aspect takes the place of the source and format commands: type 1 then sends the aspect
// alone, type 3 nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Requests, Outputs,
    ::testing::Values(
        OutputCase{"RgbVideoOnly", 0, 1, 1, 10, 0, {"setVideoSource(0, 1)", "setOutputVideoFormat(0, 10, "}},
        OutputCase{"PgmSdiAlwaysProgramme",
                   1,
                   1,
                   1,
                   10,
                   0,
                   {"setVideoSource(1, 0)", "setAudioSource(1, 0, 3)", "setOutputVideoFormat(1, 10, "}},
        OutputCase{"HdmiWithSound",
                   2,
                   1,
                   1,
                   11,
                   0,
                   {"setVideoSource(2, 1)", "setAudioSource(2, 1, 3)", "setOutputVideoFormat(2, 11, "}},
        OutputCase{"NewAspectOnlyAspect", 1, 1, 1, 10, 2, {"setSDOutputAspect(2)"}},
        OutputCase{"NewAspectOtherOutputNothing", 3, 1, 1, 10, 2, {}},
        OutputCase{"TypeFourRefused", 4, 1, 1, 10, 0, {}},
        OutputCase{"TypeMinusOneRefused", -1, 1, 1, 10, 0, {}}),
    [](const ::testing::TestParamInfo<OutputCase>& i) { return std::string(i.param.name); });

TEST_F(SystemSetupVideo, SameAspectAgainSendsSourceAndFormat) {
    make();
    Panel& p = addPanel();
    tagSystemOutputInfo req;
    req.iClientID = p.id;
    req.output.outputType = SYSTEM_SDIPGM;
    req.output.sdOutputAspect = SD_OUTPUT_ASPECT_EDGE_CROP;
    // Makes the first request a change of aspect. That request stores the new aspect, so the
    // identical second one finds no difference and takes the other path.
    setup->setSDOutputAspect(1, SD_OUTPUT_ASPECT_LETTER_BOX);
    manager->setVideoSetupOutput(req);
    EXPECT_EQ(std::vector<std::string>{"setSDOutputAspect(2)"}, switcher.calls());
    switcher.clear();
    manager->setVideoSetupOutput(req);
    // The three are the commands that the PgmSdiAlwaysProgramme case lists for this output: video
    // source, audio source and output format.
    EXPECT_EQ(3u, switcher.calls().size());
}

TEST_F(SystemSetupVideo, SystemFormatUnchangedSendsNoSwitcherCommand) {
    setup->setSystemFormat(SYSTEM_FORMAT_60);
    make();
    Panel& p = addPanel();
    // The format equals the stored one but HDCP is still taken over, so an unchanged format must
    // not end the handling early.
    manager->setVideoSetupSystemFormat({p.id, SYSTEM_FORMAT_60, SYSTEM_HDCP_ON});
    EXPECT_TRUE(switcher.calls().empty());
    EXPECT_EQ(SYSTEM_HDCP_ON, setup->getSystemHdcp());
    manager->setVideoSetupSystemFormat({p.id, SYSTEM_FORMAT_50, SYSTEM_HDCP_ON});
    EXPECT_EQ((std::vector<std::string>{"setSystemFormat(1)", "setKRBBoardFormat(1)"}), switcher.calls());
    EXPECT_EQ((std::vector<int>{1, 1}), p.callback->args<int>("setVideoSetupSystemFormatCallBack"));
}

TEST_F(SystemSetupVideo, TimeCodeSourceAndFreeRun) {
    make();
    Panel& p = addPanel();
    timeCode->calls.clear();
    // With the flag false the given time is set, under client 0; with it true the numbers are
    // ignored and the local time is used.
    manager->setVideoSetupSystemTimeCodeSelected({p.id, false, 1, 2, 3});
    manager->setVideoSetupSystemTimeCodeSelected({p.id, true, 0, 0, 0});
    tagFreeRunTimeCode fr;
    // The client id travels in iReserved in this request. It selects the panel that is answered
    // and is also the first argument of the resulting setTimeCode call.
    fr.iReserved = p.id;
    fr.iHour = 4;
    fr.iMinute = 5;
    fr.iSecond = 6;
    manager->setVideoSetupSystemTimeCodeFreeRunTime(fr);
    EXPECT_EQ((std::vector<std::string>{"setTimeCode(0, 1, 2, 3)", "setLocalTime()",
                                        "setTimeCode(" + std::to_string(p.id) + ", 4, 5, 6)"}),
              timeCode->calls);
    EXPECT_EQ(4, setup->getFreeRunTimeHour());
    EXPECT_EQ(std::vector<int>{1}, p.callback->args<int>("setVideoSetupSystemTimeCodeFreeRunTimeCallBack"));
}

// The current project's setup migrated from its older file, whose time code follows the local time,
// presets the card's time code once through the link the back-end installs at start-up; another
// project's setup read the same way, one that runs free, and the B file written by the migration
// preset nothing.
TEST_F(SystemSetupVideo, OlderFileFollowingTheLocalTimePresetsTheTimeCodeOnce) {
    // The hook is static and would outlive this test. A destructor removes it even when a failed
    // ASSERT leaves the function early.
    struct Uninstall {
        ~Uninstall() { SystemSetupObjects::setLocalTimeHook(nullptr); }
    } uninstall;
    installSystemSetupLocalTime(timeCode, data);
    // Each project gets its own folder, so migrating one does not touch the files of another.
    // LocalHour 7 is there to be recognised later as a value that came through the migration.
    const auto olderFile = [this](const std::string& project, const std::string& selected) {
        const std::string path = tempRoot.data().string() + "/" + project + "/SystemSetup.xml";
        tempRoot.writeFile(path, "<?xml version=\"1.0\"?>\n<root><VideoSetup><Input/><SystemTimeCode IsSelect=\"" +
                                     selected + "\" LocalHour=\"7\"/></VideoSetup></root>\n");
        return CommonFunction::stringToWstring(path);
    };
    const std::wstring local = olderFile("Local", "true");
    const std::wstring other = olderFile("Other", "true");
    const std::wstring freeRun = olderFile("FreeRun", "false");
    timeCode->calls.clear();

    auto current = SystemSetupObjects::makeSystemSetup();
    // data->setup marks which setup belongs to the current project, so it has to be in place
    // before initialize, during which the hook is called.
    data->setup = current.get();
    ASSERT_TRUE(current->initialize(local));
    EXPECT_TRUE(current->getIsVideoSetupIsSelect());
    EXPECT_EQ(std::vector<std::string>{"setLocalTime()"}, timeCode->calls);

    // From here on the record must stay empty across three reads: another project's file, the
    // migrated file, and a file that runs free.
    timeCode->calls.clear();
    auto otherProject = SystemSetupObjects::makeSystemSetup();
    ASSERT_TRUE(otherProject->initialize(other));
    EXPECT_TRUE(otherProject->getIsVideoSetupIsSelect());
    ASSERT_TRUE(current->initialize(local)); // now from its B file
    EXPECT_EQ(7, current->getLocalTimeHour());
    ASSERT_TRUE(current->initialize(freeRun));
    EXPECT_TRUE(timeCode->calls.empty());
    // current is destroyed at the end of this function, so the fixture's own setup is put back to
    // keep data from pointing at a dead object.
    data->setup = setup.get();
}

TEST_F(SystemSetupVideo, DetectedFormatsGoToEveryPanel) {
    make();
    Panel& a = addPanel();
    Panel& b = addPanel();
    tagVideoFormatAutoType t;
    t.iValue = 3;
    t.iType = 1;
    manager->GetVideoType(t);
    // Neither panel has asked for anything; being registered is enough to receive the notice once.
    EXPECT_EQ(1u, a.notify->args<tagVideoFormatAutoType>("videoFormatTypeNotify").size());
    EXPECT_EQ(1u, b.notify->args<tagVideoFormatAutoType>("videoFormatTypeNotify").size());
}

// Every panel asks for the input list at its start: the boards are given each input's stored setup once,
// and again only where the stored setup changed since.
TEST_F(SystemSetupVideo, InputListAppliesEachInputOncePerChange) {
    // With port number and input number equal, a first argument of 2 in the commands below means
    // input 2 whichever of the two is sent.
    for (int n = 0; n < 6; ++n)
        setup->setPortNumber(n, n);
    make();
    Panel& a = addPanel();
    Panel& b = addPanel();
    manager->getVideoSetupInput(a.id);
    // Six inputs: the format and the embedded audio of each, and its SD aspect.
    EXPECT_EQ(18u, switcher.calls().size());
    switcher.clear();
    // One panel asks for the first time and the other again; neither may cause the boards to be
    // configured anew.
    manager->getVideoSetupInput(b.id);
    manager->getVideoSetupInput(a.id);
    EXPECT_EQ(std::vector<std::string>{}, switcher.calls());
    EXPECT_EQ(1u, b.callback->args<tagSystemInputSettingList>("getVideoSetupInputCallBack").size());

    // Both changes pick a value different from the stored one, so they are real changes whatever
    // the defaults are.
    setup->setConnector(2, setup->getConnector(2) == SYSTEM_CONNECTOR_SDI ? SYSTEM_CONNECTOR_HDMI
                                                                        : SYSTEM_CONNECTOR_SDI);
    setup->setSDInputAspect(4, setup->getSDInputAspect(4) == 0 ? static_cast<emSystemSDInputAspect>(1)
                                                               : static_cast<emSystemSDInputAspect>(0));
    manager->getVideoSetupInput(b.id);
    const auto calls = switcher.calls();
    // Three commands instead of 18: the connector change of input 2 brings its format and embedded
    // audio, the aspect change of input 4 only its aspect, and the other inputs stay untouched.
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ(0u, calls[0].find("setInputVideoFormat(2, "));
    EXPECT_EQ(0u, calls[1].find("setEmbeddedAudioChannel(2, "));
    EXPECT_EQ(0u, calls[2].find("setSDInputAspect(4, "));
}

// The card reports what it detects when its inputs are configured; a panel that asks for the input list
// after that (the boards kept their setup, so nothing is detected again) gets the formats detected last,
// and the other panels hear nothing twice.
TEST_F(SystemSetupVideo, ALaterPanelGetsTheFormatsDetectedBeforeIt) {
    make();
    Panel& a = addPanel();
    manager->getVideoSetupInput(a.id);
    tagVideoFormatAutoType sdi;
    sdi.iValue = 3;
    sdi.iType = 1;
    tagVideoFormatAutoType hdmi;
    hdmi.iValue = 160;
    hdmi.iType = 2;
    manager->GetVideoType(sdi);
    manager->GetVideoType(hdmi);
    // A second report for type 1 replaces the value 3 by 4, so only the newer one may reach a
    // panel that comes later.
    sdi.iValue = 4;
    manager->GetVideoType(sdi);
    Panel& b = addPanel();
    manager->getVideoSetupInput(b.id);
    const auto got = b.notify->args<tagVideoFormatAutoType>("videoFormatTypeNotify");
    // Two notices and not three, because one value is kept for each type: 4 for type 1 and 160 for
    // type 2.
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(1, got[0].iType);
    EXPECT_EQ(4, got[0].iValue);
    EXPECT_EQ(2, got[1].iType);
    EXPECT_EQ(160, got[1].iValue);
    // Panel a received the three reports as they happened; a fourth entry would mean that the
    // request of b was broadcast.
    EXPECT_EQ(3u, a.notify->args<tagVideoFormatAutoType>("videoFormatTypeNotify").size());
}
