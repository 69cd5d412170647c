/*
 * Shows the IPv4 and DNS settings on a form, checks the operator's edits and sends them off with
 * Apply. The data lives in one record obtained from the controller: an update signal copies it
 * into the widgets, edits are compared with it to switch Apply, and Apply writes the form back
 * into it before calling the controller. The result returns by signal and is shown only while
 * mApplying is set. The DNS modes on offer depend on the IP mode here and on the mode in the
 * controller's IPv6 record, so a mode change runs a DNS rule too.
 */
#include <subpanelsetup/SysNetWorkViews.h>

#include "SysPageKit.h"

#include <syslog.h>

#include <subpanelsetup/SysNetWorkController.h>

using namespace setuppage;

namespace {
const wchar_t* const kModule = L"Network-IPv4";
// The values serve as indexes into mLabels, as row numbers for rowY and as the order of the names
// table in changeSystemLanguage, so a new row has to be added in step in those places.
enum Row { Host, Mac, Mode, IP, Mask, Gateway, DNSMode, Domain, Primary, Secondary };
constexpr const char* kNoMac = "00-00-00-00-00-00";
constexpr int kRowStep = 56;
// Host sits at y 10 and Secondary, row 9, at 10 + 56 * 9 = 514, which leaves its 48 high field
// clear of the Apply button at 628.
int rowY(int row) {
    return 10 + kRowStep * row;
}
// Rows that belong to a mode row are indented; the range tests rely on IP, Mask and Gateway being
// consecutive and on nothing following the DNS fields.
bool indented(int row) {
    return (row >= IP && row <= Gateway) || row >= Domain;
}

// A function rather than a constant, so that tr() looks the text up again whenever nameFields runs
// after a language change.
QString limit4004() {
    return SysNetIPV4View::tr("You can only enter numbers (0 to 9) and periods (.).");
}
QString limit4005() {
    return SysNetIPV4View::tr("You can only enter alphanumeric characters, \nhyphens (-), and periods (.).");
}
QString limit4010() {
    return SysNetIPV4View::tr("You can only enter the following characters.\n0 to 9, A to F, a to f, h, t, "
                              "colons (:), periods (.), and percent signs (%).");
}
const char* const kLog4004 = "4004, You can only enter numbers (0 to 9) and periods (.).";
const char* const kLog4005 =
    "4005, You can only enter alphanumeric characters, hyphens (-), and periods (.).";
const char* const kLog4010 =
    "4010, You can only enter the following characters.0 to 9, A to F, a to f, h, t, "
    "colons (:), periods (.), and percent signs (%).";

QString text(const std::wstring& s) {
    return QString::fromStdWString(s);
}
} // namespace

SysNetIPV4View::SysNetIPV4View(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    if (!mFont)
        mFont = new QFont();
    mFont->setPixelSize(24);
    setFixedSize(948, 690);
    for (int row = Host; row <= Secondary; ++row)
        mLabels[row] = rowLabel(this, QRect(indented(row) ? 44 : 14, rowY(row) + 10, 320, 30));
    const int fieldX = 375;
    auto field = [&](int row, int width, int maxLength, const char* charClass) {
        return rowField(this, QRect(fieldX, rowY(row), width, 48), maxLength, QLatin1String(charClass));
    };
    auto box = [&](int row) {
        auto* b = new VXCombobox(this);
        b->setGeometry(fieldX, rowY(row), 294, 50);
        b->setStyleSheet(QStringLiteral("QCombobox{color:rgb(0, 0, 0)}"));
        return b;
    };
    mHost = field(Host, 496, 64, "[a-zA-Z0-9-.]");
    // A label, not a field: the address is shown from the record and is not written back by
    // setIPV4Data.
    mMac = rowLabel(this, QRect(fieldX, rowY(Mac) + 10, 470, 30));
    mMac->setText(QLatin1String(kNoMac));
    mMode = box(Mode);
    mIP = field(IP, 559, 15, "[0-9.]");
    mMask = field(Mask, 559, 15, "[0-9.]");
    mGateway = field(Gateway, 559, 15, "[0-9.]");
    mDNSMode = box(DNSMode);
    mDomain = field(Domain, 559, 253, "[a-zA-Z0-9-.]");
    mPrimary = field(Primary, 559, 50, "[a-fA-F0-9:.ht%]");
    mSecondary = field(Secondary, 559, 50, "[a-fA-F0-9:.ht%]");
    mApply = new VXPushbutton(buttonSkin("48"), this);
    mApply->setGeometry(948 - 240 - 14, 690 - 48 - 14, 240, 48);
    mApply->setFocusPolicy(Qt::NoFocus);
    // The entry order fixes the mode values: applyMode and applyDNSMode take index 0 as Off, 1 as
    // Manual and 2 as DHCP, and setIPV4Data stores the IP mode as index plus one.
    mMode->addItems({tr("Off"), tr("Manual"), tr("DHCP")});
    mDNSMode->addItems({tr("Off"), tr("Manual"), tr("DHCP")});
    // Runs after the last widget is created, since it sets fonts and texts on them, and before the
    // connects below, so the slots do not see the setup.
    changeSystemLanguage();
    setApplyOn(mApply, false);

    connect(mApply, &VXPushbutton::pressed, this, &SysNetIPV4View::slotApplyButtonPressed);
    connect(mApply, &VXPushbutton::signalReleased, this,
            [this](bool outside, int) { slotApplyButtonReleased(outside); });
    connect(mMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SysNetIPV4View::slotModeComChange);
    connect(mDNSMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SysNetIPV4View::slotDNSModeComChange);
    connect(mMode, &VXCombobox::signalShowComboxList, this,
            [this](bool shown) { lockForList(mMode, shown); });
    connect(mDNSMode, &VXCombobox::signalShowComboxList, this,
            [this](bool shown) { lockForList(mDNSMode, shown); });
    const std::pair<VXLineEdit*, const char*> edits[] = {
        {mHost, "Input Host Name"},          {mDomain, "Input Domain Name"},
        {mIP, "Input IP Address"},           {mMask, "Input Subnet Mask"},
        {mGateway, "Input Default Gateway"}, {mPrimary, "Input Primary DNS"},
        {mSecondary, "Input Secondary DNS"}};
    for (const auto& e : edits) {
        VXLineEdit* f = e.first;
        const char* prefix = e.second;
        connect(f, &QLineEdit::textChanged, this,
                [this, f, prefix](const QString&) { fieldEdited(f, prefix); });
    }
}

// The pointer is kept, not a copy of the data, so setIPV4Data writes into the very record that the
// controller handed out. It stays null while no controller is set.
SystemSetupDef::tagSystemNetworkIPV4* SysNetIPV4View::record() {
    if (!mRecord && mController)
        mRecord = mController->getNetWorkIPV4Data();
    return mRecord;
}

void SysNetIPV4View::loadNetWorkController(ISysNetWorkController* controller) {
    // The same controller is not connected twice; a second connection would run the slots twice
    // per signal.
    if (!controller || controller == mController)
        return;
    mController = controller;
    connect(controller, &ISysNetWorkController::signalUpdateNetWorkIPV4Data, this,
            &SysNetIPV4View::slotUpadteIPv4Data);
    connect(controller, &ISysNetWorkController::signalIPv4CallBack, this, &SysNetIPV4View::slotApplyFinish);
}

// ---- filling from the record ---------------------------------------------------------------------

void SysNetIPV4View::slotUpadteIPv4Data() {
    if (!mController)
        return;
    mChanged = false;
    setApplyOn(mApply, false);
    record();
    if (mRecord->iResult != 0)
        slotApplyFinish(static_cast<SystemSetupDef::emSetAttributeState>(mRecord->iResult));
    setIPveDataToUI();
}

void SysNetIPV4View::setIPveDataToUI() {
    if (!mRecord)
        return;
    const SystemSetupDef::tagSystemNetworkIPV4& r = *mRecord;
    mIPMode = r.emMode;
    mDNSModeValue = r.emDNSMode;
    fillQuietly(mHost, text(r.wstrHostname));
    tipForWideText(mHost);
    // A box whose interface the system does not report (no eth0) has no address to show: the page keeps
    // the form it shows before any data, never an empty row.
    mMac->setText(r.wstrMACAddress.empty() ? QLatin1String(kNoMac) : text(r.wstrMACAddress));
    // An off mode blanks the fields on screen while the record keeps its strings.
    const bool ipOff = mIPMode == SystemSetupDef::IPV4OFF;
    fillQuietly(mIP, ipOff ? QString() : text(r.wstrIPAddress));
    fillQuietly(mMask, ipOff ? QString() : text(r.wstrSubNetWork));
    fillQuietly(mGateway, ipOff ? QString() : text(r.wstrDefaultGateWay));
    const bool dnsOff = mDNSModeValue == SystemSetupDef::IPV4DNSOFF;
    fillQuietly(mDomain, dnsOff ? QString() : text(r.wstrDomainName));
    tipForWideText(mDomain);
    fillQuietly(mPrimary, dnsOff ? QString() : text(r.wstrPrimaryDNS));
    fillQuietly(mSecondary, dnsOff ? QString() : text(r.wstrSecondaryDNS));
    // The DNS mode first, then the IP mode, whose rules decide which DNS modes stay on offer.
    applyDNSMode(mDNSModeValue - 1);
    // Record values run one above the list index, so the value 2 selects entry 1, Manual.
    selectQuietly(mMode, mIPMode - 1);
    applyMode(mIPMode - 1);
    // The rules may have moved away from the record. With a stored manual address, DHCP names and
    // IPv6 not on DHCP, modeChangeForManual turns the DNS mode to Manual, so the form differs at
    // once and Apply can light up without an edit.
    checkDataChanged();
    // applyMode may have opened fields, so the live lock is put back on top.
    if (mLive)
        streamingLive(true);
}

// ---- modes ---------------------------------------------------------------------------------------

void SysNetIPV4View::setModeFields(bool on) {
    for (VXLineEdit* f : {mIP, mMask, mGateway})
        setFieldOn(f, on);
}
void SysNetIPV4View::setDNSFields(bool on) {
    for (VXLineEdit* f : {mDomain, mPrimary, mSecondary})
        setFieldOn(f, on);
}

// Opens or locks the address fields, stores the mode, then lets the matching rule rebuild the DNS
// list. An index outside 0 to 2, such as -1 for no selection, changes nothing.
void SysNetIPV4View::applyMode(int index) {
    switch (index) {
    case 0:
        setModeFields(false);
        mIPMode = SystemSetupDef::IPV4OFF;
        modeChangeForOff();
        break;
    case 1:
        setModeFields(true);
        mIPMode = SystemSetupDef::IPV4MANUAL;
        modeChangeForManual();
        break;
    case 2:
        setModeFields(false);
        mIPMode = SystemSetupDef::IPV4DHCP;
        modeChangeForDHCP();
        break;
    default:
        break;
    }
}

void SysNetIPV4View::slotModeComChange(int index) {
    if (!mRecord)
        return;
    applyMode(index);
    static const char* const kTexts[] = {"Change IP Mode to OFF", "Change IP Mode to Manual",
                                         "Change IP Mode to DHCP"};
    if (index >= 0 && index < 3)
        logOperation(kModule, QLatin1String(kTexts[index]));
    checkDataChanged();
}

// The DNS list shrinks to one entry, so its index 0 now stands for DHCP. From here on
// mDNSModeValue, not the box index, holds the DNS mode, which is why setIPV4Data stores that
// member.
void SysNetIPV4View::modeChangeForDHCP() {
    itemsQuietly(mDNSMode, {tr("DHCP")});
    mDNSModeValue = SystemSetupDef::IPV4DNSDHCP;
    setDNSFields(false);
}

void SysNetIPV4View::modeChangeForManual() {
    if (!mController)
        return;
    // The stored IPv6 mode counts, not one merely selected on the other page. IPv6 on DHCP takes
    // the choice away: DHCP becomes the one DNS entry even beside a manual IPv4 address.
    if (mController->getNetWorkIPV6Data()->emMode == SystemSetupDef::IPV6DHCP) {
        itemsQuietly(mDNSMode, {tr("DHCP")});
        mDNSModeValue = SystemSetupDef::IPV4DNSDHCP;
        setDNSFields(false);
        return;
    }
    itemsQuietly(mDNSMode, {tr("Off"), tr("Manual")});
    mDNSMode->setDisabled(false);
    switch (mDNSModeValue) {
    case SystemSetupDef::IPV4DNSMANUAL:
        selectQuietly(mDNSMode, 1);
        setDNSFields(true);
        break;
    case SystemSetupDef::IPV4DNSDHCP:
        // DHCP for the names alone is not offered beside a fixed address.
        selectQuietly(mDNSMode, 1);
        mDNSModeValue = SystemSetupDef::IPV4DNSMANUAL;
        setDNSFields(true);
        break;
    case SystemSetupDef::IPV4DNSOFF:
        selectQuietly(mDNSMode, 0);
        setDNSFields(false);
        break;
    default:
        break;
    }
}

// While IPv4 is off the names come from IPv6, shown read-only.
void SysNetIPV4View::modeChangeForOff() {
    if (!mController)
        return;
    const SystemSetupDef::tagSystemNetworkIPV6* v6 = mController->getNetWorkIPV6Data();
    // With both protocols off there is no source for DNS settings, so Off is the one entry.
    if (v6->emMode == SystemSetupDef::IPV6OFF) {
        itemsQuietly(mDNSMode, {tr("Off")});
        mDNSModeValue = SystemSetupDef::IPV4DNSOFF;
        setDNSFields(false);
        return;
    }
    setDNSFields(false);
    // The member takes over the stored IPv6 page's DNS mode, so an Apply with IPv4 off writes that
    // mode into the IPv4 record too.
    mDNSModeValue = v6->emDNSMode;
    const QString name = mDNSModeValue == SystemSetupDef::IPV4DNSMANUAL ? tr("Manual")
                         : mDNSModeValue == SystemSetupDef::IPV4DNSDHCP ? tr("DHCP")
                                                                        : tr("Off");
    itemsQuietly(mDNSMode, {name});
    fillQuietly(mDomain, text(v6->wstrDomainName));
    fillQuietly(mPrimary, text(v6->wstrPrimaryDNS));
    fillQuietly(mSecondary, text(v6->wstrSecondaryDNS));
}

// Sets the field state and the mode value without touching the box, so it serves both a selection
// by the operator and the fill from the record.
void SysNetIPV4View::applyDNSMode(int index) {
    switch (index) {
    case 0:
        setDNSFields(false);
        mDNSModeValue = SystemSetupDef::IPV4DNSOFF;
        break;
    case 1:
        setDNSFields(true);
        mDNSModeValue = SystemSetupDef::IPV4DNSMANUAL;
        break;
    case 2:
        setDNSFields(false);
        mDNSModeValue = SystemSetupDef::IPV4DNSDHCP;
        break;
    default:
        break;
    }
}

void SysNetIPV4View::slotDNSModeComChange(int index) {
    if (!mRecord)
        return;
    applyDNSMode(index);
    static const char* const kTexts[] = {"Change DNS Mode to OFF", "Change DNS Mode to Manual",
                                         "Change DNS Mode to DHCP"};
    if (index >= 0 && index < 3)
        logOperation(kModule, QLatin1String(kTexts[index]));
    checkDataChanged();
}

// ---- edits and the change check ------------------------------------------------------------------

// Typed text never reaches the log: the line names the field only.
void SysNetIPV4View::fieldEdited(VXLineEdit* field, const char* prefix) {
    if (field == mHost || field == mDomain)
        tipForWideText(field);
    if (!mRecord)
        return;
    checkDataChanged();
    logOperation(kModule, QLatin1String(prefix));
}

void SysNetIPV4View::checkDataChanged() {
    if (!mRecord)
        return;
    const SystemSetupDef::tagSystemNetworkIPV4& r = *mRecord;
    // Starts with what counts in any mode, then looks at the address or DNS fields under Manual
    // alone. On DHCP a leftover text in the IP field is therefore no change, and typing an old
    // value back in turns Apply off again.
    bool same = mHost->text() == text(r.wstrHostname) && mIPMode == r.emMode;
    if (same && mIPMode == SystemSetupDef::IPV4MANUAL)
        same = mIP->text() == text(r.wstrIPAddress) && mMask->text() == text(r.wstrSubNetWork) &&
               mGateway->text() == text(r.wstrDefaultGateWay);
    same = same && mDNSModeValue == r.emDNSMode;
    if (same && mDNSModeValue == SystemSetupDef::IPV4DNSMANUAL)
        same = mDomain->text() == text(r.wstrDomainName) && mPrimary->text() == text(r.wstrPrimaryDNS) &&
               mSecondary->text() == text(r.wstrSecondaryDNS);
    mChanged = !same;
    // mChanged is kept up to date during a live stream too, so streamingLive(false) can light
    // Apply again.
    setApplyOn(mApply, mChanged && !mLive);
}

// ---- Apply ---------------------------------------------------------------------------------------

void SysNetIPV4View::slotApplyButtonPressed() {
    mApply->changeButtonState(BUTTON_STATE_PRESSED);
}

void SysNetIPV4View::slotApplyButtonReleased(bool releasedOutside) {
    mApply->changeButtonState(BUTTON_STATE_REST);
    if (releasedOutside)
        return;
    if (!checkApply()) {
        logOperation(kModule, QStringLiteral("Tap Apply Button"));
        return;
    }
    if (!checkApplyFor2062())
        return;
    setIPV4Data();
    if (mController) {
        messages()->postMessage(MessageDef::ID_0037, QStringLiteral("1"));
        // Set before the call, so that a result arriving while tapIPv4Apply still runs is taken as
        // this page's own.
        mApplying = true;
        mController->tapIPv4Apply();
    }
    logOperation(kModule, QStringLiteral("Tap Apply Button"));
}

// Stops at the first failure, so one message at most is shown. The order follows the rows:
// address, mask, gateway, DNS. Gateway and secondary DNS may be empty, while address, mask and
// primary DNS are required when their mode is Manual.
bool SysNetIPV4View::checkApply() {
    if (mIPMode == SystemSetupDef::IPV4MANUAL && mIP->text().isEmpty()) {
        messages()->postMessage(MessageDef::ID_2027);
        return false;
    }
    if (!checkPointForIPAddress(mIP, mLabels[IP]) || !checkPointForIPAddress(mMask, mLabels[Mask]))
        return false;
    if (mIPMode == SystemSetupDef::IPV4MANUAL && mMask->text().isEmpty()) {
        messages()->postMessage(MessageDef::ID_2029);
        return false;
    }
    if (!checkPointForIPAddress(mGateway, mLabels[Gateway]))
        return false;
    if (mDNSModeValue == SystemSetupDef::IPV4DNSMANUAL && mPrimary->text().isEmpty()) {
        messages()->postMessage(MessageDef::ID_2028);
        return false;
    }
    return checkPointForDNSAddress(mPrimary, mLabels[Primary]) &&
           checkPointForDNSAddress(mSecondary, mLabels[Secondary]);
}

// Only the number of parts is judged here; their values are the back-end's to check.
bool SysNetIPV4View::checkPointForIPAddress(VXLineEdit* field, QLabel* label) {
    const QString t = field->text();
    // Empty text passes here because checkApply decides which fields may be empty. 10.0.1 has
    // three parts and brings up the message, which is given the text of the field's label.
    if (mIPMode != SystemSetupDef::IPV4MANUAL || t.isEmpty() || fourDottedParts(t))
        return true;
    messages()->postMessage(MessageDef::ID_3032, label->text());
    return false;
}

bool SysNetIPV4View::checkPointForDNSAddress(VXLineEdit* field, QLabel* label) {
    const QString t = field->text();
    // A DNS field takes IPv6 addresses as well: 2001:db8::1 has no dot and passes, but 10.0.1 is
    // held to four parts.
    if (mDNSModeValue != SystemSetupDef::IPV4DNSMANUAL || t.isEmpty() || !t.contains(QLatin1Char('.')) ||
        fourDottedParts(t))
        return true;
    messages()->postMessage(MessageDef::ID_3032, label->text());
    return false;
}

// Makes sure the primary DNS address belongs to a protocol that is switched on. IPv4 is judged by
// the mode on this form, IPv6 by the controller's record.
bool SysNetIPV4View::checkApplyFor2062() {
    if (!mController)
        return false;
    if (mDNSModeValue != SystemSetupDef::IPV4DNSMANUAL)
        return true;
    const QString dns = mPrimary->text();
    // The colon is tested first, so a text with both colon and dot counts as IPv6 and the IPv4
    // test is skipped.
    if (dns.contains(QLatin1Char(':'))) {
        if (mController->getNetWorkIPV6Data()->emMode == SystemSetupDef::IPV6OFF) {
            messages()->postMessage(MessageDef::ID_2062, QStringLiteral("6"));
            return false;
        }
        return true;
    }
    if (dns.contains(QLatin1Char('.')) && mIPMode == SystemSetupDef::IPV4OFF) {
        messages()->postMessage(MessageDef::ID_2062, QStringLiteral("4"));
        return false;
    }
    return true;
}

// Copies the fields as they stand, locked ones included. Afterwards the record equals the form and
// no longer holds the earlier values, so call it once the checks have passed.
void SysNetIPV4View::setIPV4Data() {
    if (!record())
        return;
    SystemSetupDef::tagSystemNetworkIPV4& r = *mRecord;
    r.wstrHostname = mHost->text().toStdWString();
    if (mMode->currentIndex() >= 0)
        mIPMode = mMode->currentIndex() + 1;
    r.emMode = static_cast<SystemSetupDef::SystemSetupIPV4ModeEnum>(mIPMode);
    r.wstrIPAddress = mIP->text().toStdWString();
    r.wstrSubNetWork = mMask->text().toStdWString();
    r.wstrDefaultGateWay = mGateway->text().toStdWString();
    r.wstrDomainName = mDomain->text().toStdWString();
    r.wstrPrimaryDNS = mPrimary->text().toStdWString();
    r.wstrSecondaryDNS = mSecondary->text().toStdWString();
    r.emDNSMode = static_cast<SystemSetupDef::SystemSetupIPV4DNSModeEnum>(mDNSModeValue);
}

// A result is shown only for this page's own Apply; a read's result (the settings read or applied at
// start or at a project load, which finds no interface on a box without one) is logged instead.
void SysNetIPV4View::slotApplyFinish(SystemSetupDef::emSetAttributeState state) {
    if (!mApplying) {
        LOG_EVENT(LOG_INFO, "[SubPanel]", 199,
                  "SysNetIPV4View: result %d of a read, not of an Apply: not shown", static_cast<int>(state));
        return;
    }
    // Cleared at once, so a later read does not pass for the answer to this Apply.
    mApplying = false;
    messages()->postMessage(MessageDef::ID_0037, QStringLiteral("0"));
    // Code, message and, where the result concerns one field, the label naming it. One field can
    // have two messages: 7 and 8 both concern the IP address but use ID_3032 and ID_3033.
    const ResultMessage rows[] = {{2, MessageDef::ID_3021, nullptr},
                                  {3, MessageDef::ID_3023, nullptr},
                                  {4, MessageDef::ID_3024, nullptr},
                                  {6, MessageDef::ID_3032, mLabels[Host]},
                                  {7, MessageDef::ID_3032, mLabels[IP]},
                                  {8, MessageDef::ID_3033, mLabels[IP]},
                                  {9, MessageDef::ID_3032, mLabels[Mask]},
                                  {10, MessageDef::ID_3032, mLabels[Mask]},
                                  {11, MessageDef::ID_3032, mLabels[Gateway]},
                                  {12, MessageDef::ID_3032, mLabels[Gateway]},
                                  {13, MessageDef::ID_3033, mLabels[Gateway]},
                                  {14, MessageDef::ID_3032, mLabels[Domain]},
                                  {15, MessageDef::ID_3032, mLabels[Primary]},
                                  {16, MessageDef::ID_3032, mLabels[Primary]},
                                  {17, MessageDef::ID_3033, mLabels[Primary]},
                                  {18, MessageDef::ID_3032, mLabels[Secondary]},
                                  {19, MessageDef::ID_3032, mLabels[Secondary]},
                                  {20, MessageDef::ID_3033, mLabels[Secondary]}};
    postResultMessage(messages(), rows, state);
}

// ---- leaving, locks, language --------------------------------------------------------------------

void SysNetIPV4View::postMessage1029() {
    if (!mChanged) {
        emit signalChangePanelFromIPv4(true);
        return;
    }
    // Connected before the question is posted, so the answer cannot be missed; a repeated request
    // does not add a second connection.
    connect(messages(), &ISubMessageController::signalCloseMessage, this,
            &SysNetIPV4View::slotcloseMessage1029, Qt::UniqueConnection);
    messages()->postMessage(MessageDef::ID_1029);
}

void SysNetIPV4View::slotcloseMessage1029(MessageDefine::tagCloseParam param) {
    // Other messages close through the same signal; they are passed over and the connection stays
    // until this one's answer comes.
    if (param.messageID != MessageDef::ID_1029)
        return;
    disconnect(messages(), &ISubMessageController::signalCloseMessage, this,
               &SysNetIPV4View::slotcloseMessage1029);
    // Yes drops the edits and lets the change go ahead, No keeps them and refuses it. Another
    // close type emits nothing.
    if (param.closeType == MessageDefine::CLOSE_YES) {
        mChanged = false;
        setApplyOn(mApply, false);
        setIPveDataToUI();
        emit signalChangePanelFromIPv4(true);
    } else if (param.closeType == MessageDefine::CLOSE_NO) {
        emit signalChangePanelFromIPv4(false);
    }
}

void SysNetIPV4View::streamingLive(bool isLive) {
    // Stored first and read by checkDataChanged, which keeps Apply off while it is true.
    mLive = isLive;
    if (isLive) {
        mMode->setDisabled(true);
        mDNSMode->setDisabled(true);
        for (VXLineEdit* f : {mHost, mIP, mMask, mGateway, mDomain, mPrimary, mSecondary})
            setFieldOn(f, false);
        if (mChanged)
            setApplyOn(mApply, false);
        return;
    }
    if (mChanged)
        setApplyOn(mApply, true);
    mMode->setDisabled(false);
    mDNSMode->setDisabled(false);
    // The host name depends on no mode and comes back in any case; the address fields return under
    // Manual alone.
    setFieldOn(mHost, true);
    if (mIPMode == SystemSetupDef::IPV4MANUAL)
        setModeFields(true);
    if (mDNSModeValue == SystemSetupDef::IPV4DNSMANUAL)
        setDNSFields(true);
}

void SysNetIPV4View::checkForLoadProject() {
    // The checks run for the messages they post; their results are not used.
    if (mRecord && checkApply())
        checkApplyFor2062();
}

void SysNetIPV4View::nameFields() {
    mHost->setName(mLabels[Host]->text(), false);
    mDomain->setName(mLabels[Domain]->text(), false);
    for (VXLineEdit* f : {mIP, mMask, mGateway, mPrimary, mSecondary})
        f->setName(f == mIP        ? mLabels[IP]->text()
                   : f == mMask    ? mLabels[Mask]->text()
                   : f == mGateway ? mLabels[Gateway]->text()
                   : f == mPrimary ? mLabels[Primary]->text()
                                   : mLabels[Secondary]->text(),
                   true);
    for (VXLineEdit* f : {mHost, mDomain}) {
        f->setNetWorkLimitText(limit4005());
        f->setMessageLogText(QLatin1String(kLog4005));
    }
    for (VXLineEdit* f : {mIP, mMask, mGateway}) {
        f->setNetWorkLimitText(limit4004());
        f->setMessageLogText(QLatin1String(kLog4004));
    }
    for (VXLineEdit* f : {mPrimary, mSecondary}) {
        f->setNetWorkLimitText(limit4010());
        f->setMessageLogText(QLatin1String(kLog4010));
    }
}

void SysNetIPV4View::changeSystemLanguage() {
    mFont->setPixelSize(24);
    for (QLabel* l : mLabels)
        if (l)
            l->setFont(*mFont);
    mMac->setFont(*mFont);
    for (VXCombobox* b : {mMode, mDNSMode}) {
        b->setFont(*mFont);
        if (b->view())
            b->view()->setFont(*mFont);
    }
    for (VXLineEdit* f : {mHost, mIP, mMask, mGateway, mDomain, mPrimary, mSecondary})
        f->setFont(*mFont);
    mApply->setFont(*mFont);
    const char* const names[] = {"Host Name",   "MAC Address",     "Mode",     "IP Address",
                                 "Subnet Mask", "Default Gateway", "DNS Mode", "Domain Name",
                                 "Primary DNS", "Secondary DNS"};
    for (int row = Host; row <= Secondary; ++row)
        mLabels[row]->setText(tr(names[row]));
    {
        // Renaming in place keeps the selected index. The blocker ends with this scope, before the
        // rules below run.
        const QSignalBlocker quiet(mMode);
        mMode->setItemText(0, tr("Off"));
        mMode->setItemText(1, tr("Manual"));
        mMode->setItemText(2, tr("DHCP"));
    }
    // The DNS list is rebuilt by the rule of the current mode, which fetches its entries in the
    // new language.
    if (mIPMode == SystemSetupDef::IPV4MANUAL)
        modeChangeForManual();
    else if (mIPMode == SystemSetupDef::IPV4DHCP)
        modeChangeForDHCP();
    else if (mIPMode == SystemSetupDef::IPV4OFF)
        modeChangeForOff();
    mApply->setText(tr("Apply"));
    nameFields();
    // Affects later users of the shared font object; the widgets above keep their copies at 24.
    mFont->setPixelSize(18);
}
