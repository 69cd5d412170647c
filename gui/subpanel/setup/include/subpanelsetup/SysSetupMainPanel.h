// The system setup tab's content: the menu's top page and the nine setup pages, exactly one of them
// shown; menu choices open a page, every page's return brings the top page back, the pages' signals
// are relayed, and each page gets its controller as soon as the shell has one.
#pragma once

#include <payload/SystemSetupDef.h>
#include <vxtoolkit/VXWidgets.h>

#include <QString>

#include <string>

// Holds ten page widgets in one array indexed by the Page enum and switches between them by index.
// Eight of the page slots are one-line calls to showOnly, while the project and version slots have
// bodies of their own. Controllers come in separately through invokable setters, so which page is
// shown and which controllers have been set are independent. The signals take values and pointers
// that receivers outside this panel can use without knowing the page classes.
class ISysLCDController;
class ISysLanguageController;
class ISysDateTimeController;
class ISysNetWorkController;
class ISysVideoController;
class ISysOthersController;
class ISysProjectController;
class ISysServiceController;
class ISysVersionController;
class ISubCameraController;
class ISubUIAudioSetupController;
class SysSetupTopViewPanel;
class SysSetupProjectView;
class SysOthersMainPanel;
class SysVideoView;
class SysNetWorkMainPanel;
class SysLanguageView;
class SysDateTimeView;
class SubVersionWindow;
class SysServiceView;
class AudioSetupMain;
class VXPushbutton;

class SysSetupMainPanel : public VXCommonWidget {
    Q_OBJECT
public:
    // The pages in the order they are created, shown, hidden, translated and deleted.
    enum Page {
        // Must stay 0, since the enumerators are used directly as positions in mPages.
        Top = 0,
        Language,
        DateTime,
        Network,
        Video,
        Audio,
        Project,
        Others,
        Version,
        Service,
        // Evaluates to 10 and sizes mPages, so a new page goes before it, never after.
        PageCount
    };

    SysSetupMainPanel(QFont* font, QWidget* parent);
    ~SysSetupMainPanel() override;

    // There is no range check: index must be 0 to 9. Test the -1 that shownPage() can return
    // before passing it here.
    QWidget* page(int index) const { return mPages[index]; }
    // The array stores plain QWidget pointers, and converting one to its page class needs the full
    // type. This header only forward-declares those types, so the typed getters cannot be defined
    // inline here.
    SysSetupTopViewPanel* topView() const;
    SysSetupProjectView* projectView() const;
    SysOthersMainPanel* othersView() const;
    SysVideoView* videoView() const;
    AudioSetupMain* audioView() const;
    SysNetWorkMainPanel* networkView() const;
    SysLanguageView* languageView() const;
    SysDateTimeView* dateTimeView() const;
    SubVersionWindow* versionView() const;
    SysServiceView* serviceView() const;
    // The page on screen, or -1.
    int shownPage() const;

    Q_INVOKABLE void changeSystemLanguage();
    Q_INVOKABLE void changeIntputLanguageFont(QFont* font);
    Q_INVOKABLE void setTabButton(VXPushbutton* button);
    Q_INVOKABLE void showSysMainPanel();
    Q_INVOKABLE void postMessage1029();

    Q_INVOKABLE void setSysBackLightController(ISysLCDController* controller);
    Q_INVOKABLE void setSysLanguageController(ISysLanguageController* controller);
    Q_INVOKABLE void setSysDateTimeController(ISysDateTimeController* controller);
    // The IPv4, IPv6 and SNMP setters take the same pointer type, so the compiler will not notice
    // if two of them are swapped.
    Q_INVOKABLE void setSysIPv4Controller(ISysNetWorkController* controller);
    Q_INVOKABLE void setSysIPv6Controller(ISysNetWorkController* controller);
    Q_INVOKABLE void setSysSNMPController(ISysNetWorkController* controller);
    // The four video setters also share one parameter type; only the method name tells the roles
    // apart.
    Q_INVOKABLE void setSysVideoInputController(ISysVideoController* controller);
    Q_INVOKABLE void setSysVideoFormatController(ISysVideoController* controller);
    Q_INVOKABLE void setSysVideoOutputController(ISysVideoController* controller);
    Q_INVOKABLE void setSysVideoTimeCodeController(ISysVideoController* controller);
    Q_INVOKABLE void setSubCameraController(ISubCameraController* controller);
    Q_INVOKABLE void setSysOthersController(ISysOthersController* controller);
    Q_INVOKABLE void setSysProjectController(ISysProjectController* controller);
    Q_INVOKABLE void setSysServiceController(ISysServiceController* controller);
    Q_INVOKABLE void setSysVersionController(ISysVersionController* controller);
    Q_INVOKABLE void setAudioSetupController(ISubUIAudioSetupController* controller);
    // The window names the groups whose controller types are the setup's own; the frame takes them
    // from the setup hub.
    Q_INVOKABLE void setSysBackLightController();
    // Overloads the pointer version above. A call by name through QMetaObject::invokeMethod is
    // matched on its arguments: none selects this one, a controller pointer the other.
    Q_INVOKABLE void setSysDateTimeController();
    Q_INVOKABLE void setSysIPv4Controller();
    Q_INVOKABLE void setSysIPv6Controller();
    Q_INVOKABLE void setSysSNMPController();
    Q_INVOKABLE void setSysOthersController();
    Q_INVOKABLE void setSysProjectController();
    Q_INVOKABLE void setSysServiceController();
    Q_INVOKABLE void setSysVersionController();

signals:
    void signalChangePanelFormNetWork(bool mayLeave);
    void signalRebootSystem();
    void signalSetTimeBeforeReboot();
    // Carries a raw pointer. A queued connection copies the pointer, not the time structure, so
    // the structure must outlive delivery.
    void signalSysFreeRunTime(SystemSetupDef::tagSystemSystemSetupTime* time);
    void signalSysLocalTime();
    void signalUpdateVideoOutput();
    void signalRecordingRecIsStart(bool on, QString text);
    void signalStreamingRecIsStart(bool on, QString text);
    void signalStreamingLiveIsStart(bool on);
    void signalVideoOnComposite(int channel, bool on);
    void signalVideoOnRGB(int channel, bool on);
    // A queued connection has to copy std::wstring, so that type must then be known to Qt's
    // metatype system.
    void signalInputNameChangedForEmbedded(int32_t channel, std::wstring name);

public slots:
    void slotLoadSysSetupTopViewPanel() { showOnly(Top); }
    void slotLoadSysLanguagePanel() { showOnly(Language); }
    void slotLoadSysDateAndTimePanel() { showOnly(DateTime); }
    void slotLoadSysNetWorkPanel() { showOnly(Network); }
    void slotLoadSysVideoPanel() { showOnly(Video); }
    void slotLoadSysAudioSetupMainPanel() { showOnly(Audio); }
    void slotLoadSysProjectPanel();
    void slotLoadSysOthersPanel() { showOnly(Others); }
    void slotLoadSysVersionMainPanel();
    void slotLoadSysServicePanel() { showOnly(Service); }
    void slotSysSetupButtonRelease();
    void slotChangePanelFormNetWork(bool mayLeave);

private:
    void showOnly(int index);
    QFont* mFont = nullptr;
    // The empty braces null all ten entries until they are filled; mPages[3], for example, is the
    // Network page.
    QWidget* mPages[PageCount] = {};
    bool mPendingReturn = false;
};
