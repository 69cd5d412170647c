// The audio setup page's controller, a process-wide singleton that the feature controller registry
// owns. The sub panel shell hands it the six setup parts; its page behaviour comes with the audio
// setup views.
#pragma once

#include <payload/LAAudioDefine.h>

#include <QObject>

#include <string>
#include <vector>

class SubPanelFactory;

class ISubUIAudioSetupController : public QObject {
    Q_OBJECT
public:
    // The singleton, made on first use.
    static ISubUIAudioSetupController* getISubUIAudioSetupControllerInstance();
    // The singleton if one exists, without making one.
    static ISubUIAudioSetupController* peekInstance();
    // Deletes the singleton and forgets it, so that no accessor hands out freed memory.
    static void clearInstance();

    virtual void setSubPanelFactory(SubPanelFactory* factory) = 0;
    virtual void setFaderNameData(LAAudioDefine::_tagFaderNameOfAudioSetup data) = 0;
    virtual void setTypeInputData(LAAudioDefine::_tagFaderInputTypeOfAudioSetup data) = 0;
    virtual void setInputDelayData(LAAudioDefine::_tagFaderInputDelayOfAudioSetup data) = 0;
    virtual void setMIXorPGMData(LAAudioDefine::_tagFaderOutOfAudioSetup data) = 0;
    virtual void setMICLineData(LAAudioDefine::_tagMICLineAudioSetup data) = 0;
    virtual void setOSCData(LAAudioDefine::_tagOSCAudioSetup data) = 0;
};

class SubUIAudioSetupController : public ISubUIAudioSetupController {
    Q_OBJECT
public:
    ~SubUIAudioSetupController() override;
    void setSubPanelFactory(SubPanelFactory* factory) override { mFactory = factory; }
    void setFaderNameData(LAAudioDefine::_tagFaderNameOfAudioSetup) override {
        mHandOvers.push_back("names");
    }
    void setTypeInputData(LAAudioDefine::_tagFaderInputTypeOfAudioSetup) override {
        mHandOvers.push_back("types");
    }
    void setInputDelayData(LAAudioDefine::_tagFaderInputDelayOfAudioSetup) override {
        mHandOvers.push_back("delays");
    }
    void setMIXorPGMData(LAAudioDefine::_tagFaderOutOfAudioSetup) override {
        mHandOvers.push_back("outputs");
    }
    void setMICLineData(LAAudioDefine::_tagMICLineAudioSetup) override { mHandOvers.push_back("micline"); }
    void setOSCData(LAAudioDefine::_tagOSCAudioSetup) override { mHandOvers.push_back("osc"); }
    // The parts handed over so far, in order (what the setup page would have loaded).
    const std::vector<std::string>& handOvers() const { return mHandOvers; }

private:
    SubPanelFactory* mFactory = nullptr;
    std::vector<std::string> mHandOvers;
};
