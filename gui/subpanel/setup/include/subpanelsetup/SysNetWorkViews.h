// The network section of the setup menu: the frame with its IPv4, IPv6 and SNMP pages. Each page
// edits its record of the network controller in place, checks the input in a fixed order before Apply
// sends it, turns the back-end's result into a message and asks before unapplied edits are left
// (message 1029). Stored data fill the pages with their handlers quiet: nothing sent, nothing logged.
// GUI thread only.
#pragma once

#include <payload/MessageDefine.h>
#include <payload/SystemSetupDef.h>
#include <vxtoolkit/VXWidgets.h>

#include <QPixmap>
#include <QString>

class ISysNetWorkController;
class VXPushbutton;
class VXCombobox;
class VXLineEdit;
class QLabel;

class SysNetIPV4View : public VXCommonWidget {
    Q_OBJECT
public:
    SysNetIPV4View(QFont* font, QWidget* parent);
    void loadNetWorkController(ISysNetWorkController* controller);
    void postMessage1029();
    void streamingLive(bool isLive);
    void checkForLoadProject();
    void changeSystemLanguage();
    bool hasUnappliedChanges() const { return mChanged; }

    VXLineEdit* hostName() const { return mHost; }
    QLabel* macLabel() const { return mMac; }
    VXCombobox* modeBox() const { return mMode; }
    VXLineEdit* ipAddress() const { return mIP; }
    VXLineEdit* subnetMask() const { return mMask; }
    VXLineEdit* gateway() const { return mGateway; }
    VXCombobox* dnsModeBox() const { return mDNSMode; }
    VXLineEdit* domainName() const { return mDomain; }
    VXLineEdit* primaryDNS() const { return mPrimary; }
    VXLineEdit* secondaryDNS() const { return mSecondary; }
    VXPushbutton* applyButton() const { return mApply; }

signals:
    void signalChangePanelFromIPv4(bool isChanged);

public slots:
    void slotUpadteIPv4Data();
    void slotApplyFinish(SystemSetupDef::emSetAttributeState state);
    void slotApplyButtonPressed();
    void slotApplyButtonReleased(bool releasedOutside);
    void slotModeComChange(int index);
    void slotDNSModeComChange(int index);
    void slotcloseMessage1029(MessageDefine::tagCloseParam param);

private:
    void setIPveDataToUI();
    void applyMode(int index);
    void applyDNSMode(int index);
    void modeChangeForOff();
    void modeChangeForManual();
    void modeChangeForDHCP();
    void setModeFields(bool on);
    void setDNSFields(bool on);
    void checkDataChanged();
    bool checkApply();
    bool checkApplyFor2062();
    bool checkPointForIPAddress(VXLineEdit* field, QLabel* label);
    bool checkPointForDNSAddress(VXLineEdit* field, QLabel* label);
    void setIPV4Data();
    void fieldEdited(VXLineEdit* field, const char* prefix);
    void nameFields();
    SystemSetupDef::tagSystemNetworkIPV4* record();

    QFont* mFont = nullptr;
    ISysNetWorkController* mController = nullptr;
    SystemSetupDef::tagSystemNetworkIPV4* mRecord = nullptr;
    int mIPMode = 0;
    int mDNSModeValue = 0;
    bool mChanged = false;
    // This page's Apply waits for its result: only then does a result become a message.
    bool mApplying = false;
    bool mLive = false;
    QLabel* mLabels[11] = {};
    VXLineEdit* mHost = nullptr;
    QLabel* mMac = nullptr;
    VXCombobox* mMode = nullptr;
    VXLineEdit* mIP = nullptr;
    VXLineEdit* mMask = nullptr;
    VXLineEdit* mGateway = nullptr;
    VXCombobox* mDNSMode = nullptr;
    VXLineEdit* mDomain = nullptr;
    VXLineEdit* mPrimary = nullptr;
    VXLineEdit* mSecondary = nullptr;
    VXPushbutton* mApply = nullptr;
};

class SysNetIPV6View : public VXCommonWidget {
    Q_OBJECT
public:
    SysNetIPV6View(QFont* font, QWidget* parent);
    void loadNetWorkController(ISysNetWorkController* controller);
    void postMessage1029();
    void streamingLive(bool isLive);
    void checkForLoadProject();
    void changeSystemLanguage();
    bool hasUnappliedChanges() const { return mChanged; }

    VXCombobox* modeBox() const { return mMode; }
    VXLineEdit* ipAddress() const { return mIP; }
    VXLineEdit* gateway() const { return mGateway; }
    VXLineEdit* prefixLength() const { return mPrefix; }
    VXCombobox* dnsModeBox() const { return mDNSMode; }
    VXLineEdit* domainName() const { return mDomain; }
    VXLineEdit* primaryDNS() const { return mPrimary; }
    VXLineEdit* secondaryDNS() const { return mSecondary; }
    VXPushbutton* applyButton() const { return mApply; }

signals:
    void signalChangePanelFromIPv6(bool isChanged);

public slots:
    void slotUpadteIPv6Data();
    void slotApplyFinish(SystemSetupDef::emSetAttributeState state);
    void slotApplyButtonPressed();
    void slotApplyButtonReleased(bool releasedOutside);
    void slotModeComChanged(int index);
    void slotDNSModeComChange(int index);
    void slotcloseMessage1029(MessageDefine::tagCloseParam param);

private:
    void setIPveDataToUI();
    void applyMode(int index);
    void applyDNSMode(int index);
    void offRule();
    void manualRule();
    void dhcpRule();
    void setAddressFields(bool on);
    void setDNSFields(bool on);
    void checkDataChanged();
    bool checkApply();
    bool checkApplyFor2062();
    bool dottedPartCheck(VXLineEdit* field, QLabel* label);
    void fieldEdited(VXLineEdit* field, const char* prefix);
    void nameFields();
    SystemSetupDef::tagSystemNetworkIPV6* record();

    QFont* mFont = nullptr;
    ISysNetWorkController* mController = nullptr;
    SystemSetupDef::tagSystemNetworkIPV6* mRecord = nullptr;
    int mIPMode = 0;
    int mDNSModeValue = 0;
    bool mChanged = false;
    // This page's Apply waits for its result: only then does a result become a message.
    bool mApplying = false;
    QLabel* mLabels[8] = {};
    VXCombobox* mMode = nullptr;
    VXLineEdit* mIP = nullptr;
    VXLineEdit* mGateway = nullptr;
    VXLineEdit* mPrefix = nullptr;
    VXCombobox* mDNSMode = nullptr;
    VXLineEdit* mDomain = nullptr;
    VXLineEdit* mPrimary = nullptr;
    VXLineEdit* mSecondary = nullptr;
    VXPushbutton* mApply = nullptr;
};

class SysNetSNMPView : public VXCommonWidget {
    Q_OBJECT
public:
    SysNetSNMPView(QFont* font, QWidget* parent);
    void loadNetWorkController(ISysNetWorkController* controller);
    void postMessage1029();
    void streamingLive(bool isLive);
    void changeSystemLanguage();
    bool hasUnappliedChanges() const { return mChanged; }
    // A community host: an IPv4 address in four decimal parts (no leading zeros), optionally with a
    // prefix length of 0 to 32.
    static bool isCommunicationHost(const QString& text);

    VXCombobox* agentBox() const { return mAgent; }
    VXLineEdit* sysName() const { return mFields[0]; }
    VXLineEdit* sysContact() const { return mFields[1]; }
    VXLineEdit* sysLocation() const { return mFields[2]; }
    VXLineEdit* readOnly() const { return mFields[3]; }
    VXLineEdit* readWrite() const { return mFields[4]; }
    VXLineEdit* host1() const { return mFields[5]; }
    VXLineEdit* host2() const { return mFields[6]; }
    VXPushbutton* applyButton() const { return mApply; }

signals:
    void signalChangePanelFromSNMP(bool isChanged);

public slots:
    void slotUpadteSNMPData();
    void slotApplyFinish(SystemSetupDef::emSetAttributeState state);
    void slotApplyButtonPressed();
    void slotApplyButtonReleased(bool releasedOutside);
    void slotAgentChanged(QString text);
    void slotcloseMessage1029(MessageDefine::tagCloseParam param);

private:
    enum { SysName, SysContact, SysLocation, ReadOnly, ReadWrite, Host1, Host2, FieldCount };
    void setSNMPDataToUI();
    bool agentEnabled() const;
    void setFieldsEnabled(bool on);
    void checkDataChanged();
    bool checkApply();
    void checkCommunity();
    bool checkCommunicationHosts(VXLineEdit* field, QLabel* label);
    void setSNMPData();
    void fieldEdited(int field);
    void nameFields();
    SystemSetupDef::tagSystemNetworkSNMP* record();

    QFont* mFont = nullptr;
    ISysNetWorkController* mController = nullptr;
    SystemSetupDef::tagSystemNetworkSNMP* mRecord = nullptr;
    bool mChanged = false;
    // This page's Apply waits for its result: only then does a result become a message.
    bool mApplying = false;
    QLabel* mAgentLabel = nullptr;
    QLabel* mHeadings[3] = {};
    QLabel* mLabels[FieldCount] = {};
    VXCombobox* mAgent = nullptr;
    VXLineEdit* mFields[FieldCount] = {};
    VXPushbutton* mApply = nullptr;
};

class SysNetWorkMainPanel : public VXCommonWidget {
    Q_OBJECT
public:
    enum Tab { IPv4Tab = 0, IPv6Tab, SNMPTab, TabCount };

    SysNetWorkMainPanel(QFont* font, QWidget* parent);
    ~SysNetWorkMainPanel() override;

    Q_INVOKABLE void setIPv4Controller(ISysNetWorkController* controller);
    Q_INVOKABLE void setIPv6Controller(ISysNetWorkController* controller);
    Q_INVOKABLE void setSNMPController(ISysNetWorkController* controller);
    Q_INVOKABLE void postMessage1029();
    Q_INVOKABLE void changeSystemLanguage();

    SysNetIPV4View* ipv4View() const { return mIPv4; }
    SysNetIPV6View* ipv6View() const { return mIPv6; }
    SysNetSNMPView* snmpView() const { return mSNMP; }
    VXPushbutton* tab(int index) const { return mTabs[index]; }
    VXVidodWidget* header() const { return mHeader; }
    // The page in view, or -1.
    int shownTab() const;

signals:
    void signalNetWorkReturn();
    void signalChangePanel(bool isChanged);

public slots:
    void slotLiveIsStart(bool isStart);
    void slotLoadProjectFinishForNetWork();
    void slotReturnButtonPressed();
    void slotReturnButtonReleased(bool releasedOutside);
    void slotIPv4ButtonPressed() { tabPressed(IPv4Tab); }
    void slotIPv6ButtonPressed() { tabPressed(IPv6Tab); }
    void slotSNMPButtonPressed() { tabPressed(SNMPTab); }
    void slotIPv4ButtonReleased(bool outside) { tabReleased(IPv4Tab, outside); }
    void slotIPv6ButtonReleased(bool outside) { tabReleased(IPv6Tab, outside); }
    void slotSNMPButtonReleased(bool outside) { tabReleased(SNMPTab, outside); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* page(int index) const;
    void askPage(int index);
    void tabPressed(int index);
    void tabReleased(int index, bool outside);
    void pageReplied(int index, bool isChange);
    void pageSwitch(int index, bool isChange);
    void returnSystemSetupMain(bool isReturn);
    void changePanel(bool isChanged);
    void tabLook(int index, bool inView);

    QFont* mFont = nullptr;
    QWidget* mMenuColumn = nullptr;
    VXVidodWidget* mHeader = nullptr;
    VXPushbutton* mReturn = nullptr;
    QLabel* mTitle = nullptr;
    VXPushbutton* mTabs[TabCount] = {};
    QLabel* mTabTexts[TabCount] = {};
    QWidget* mContent = nullptr;
    SysNetIPV4View* mIPv4 = nullptr;
    SysNetIPV6View* mIPv6 = nullptr;
    SysNetSNMPView* mSNMP = nullptr;
    QPixmap mBackground;
    bool mFirstShow = true;
    bool mReturnPending = false;
    // Whether the page replies reach the page-switch handlers and the outside leave handler.
    bool mSwitchAttached = true;
    bool mOutsideAttached = false;
};
