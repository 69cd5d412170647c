/*
 * Does for IPv6 what SysNetIPV4View does for IPv4: fill a form from the controller's record,
 * compare edits with it, check them, write them back and wait for the result signal. It has a
 * fourth mode, Auto, which locks the address fields but treats DNS as Manual does, and a prefix
 * length instead of a subnet mask. The DNS mode uses the IPv4 enumeration, and the DNS rules read
 * the stored IPv4 mode, so the two pages depend on each other's records. Data flows from record to
 * members and widgets on a fill, and back into the record on Apply.
 */
#include <subpanelsetup/SysNetWorkViews.h>

#include "SysPageKit.h"

#include <syslog.h>

#include <subpanelsetup/SysNetWorkController.h>

using namespace setuppage;

namespace {
const wchar_t* const kModule = L"Network-IPv6";
// Index for mLabels, factor for rowY and order of the names table in changeSystemLanguage; the
// three have to stay in step.
enum Row { Mode, IP, Gateway, Prefix, DNSMode, Domain, Primary, Secondary };
// Eight rows at a step of 62 put Secondary at 10 + 62 * 7 = 444, well above the Apply button at
// 628.
int rowY(int row) {
    return 10 + 62 * row;
}
bool indented(int row) {
    return (row >= IP && row <= Prefix) || row >= Domain;
}

// Called anew by nameFields so that the texts follow the current language; the kLog strings below
// stay in English.
QString limit4005() {
    return SysNetIPV6View::tr("You can only enter alphanumeric characters, \nhyphens (-), and periods (.).");
}
QString limit4006() {
    return SysNetIPV6View::tr(
        "You can only enter the following characters.\n0 to 9, A to F, a to f, colons (:), periods (.)");
}
QString limit4007() {
    return SysNetIPV6View::tr("You can only enter numbers (0 to 9).");
}
QString limit4010() {
    return SysNetIPV6View::tr("You can only enter the following characters.\n0 to 9, A to F, a to f, h, t, "
                              "colons (:), periods (.), and percent signs (%).");
}
const char* const kLog4005 =
    "4005, You can only enter alphanumeric characters, hyphens (-), and periods (.).";
const char* const kLog4006 =
    "4006, You can only enter the following characters.0 to 9, A to F, a to f, colons (:), periods (.)";
const char* const kLog4007 = "4007, You can only enter numbers (0 to 9).";
const char* const kLog4010 =
    "4010, You can only enter the following characters.0 to 9, A to F, a to f, h, t, "
    "colons (:), periods (.), and percent signs (%).";

QString text(const std::wstring& s) {
    return QString::fromStdWString(s);
}
// The zone suffix the interface reports is not part of what the operator types.
QString withoutZone(const std::wstring& s) {
    // fe80::1%eth0 becomes fe80::1. The character class of the address field has no percent sign,
    // so the suffix is not among the characters meant for it.
    return text(s).remove(QStringLiteral("%eth0"));
}
// Zero stands for no prefix and shows as an empty field; Apply turns empty text back into 0.
// checkDataChanged uses the same conversion, so an unset prefix does not count as an edit.
QString prefixText(int prefix) {
    return prefix == 0 ? QString() : QString::number(prefix);
}
} // namespace

// Widgets come first, then changeSystemLanguage, which touches them all, and the connects last, so
// that filling the lists does not run the slots.
SysNetIPV6View::SysNetIPV6View(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    if (!mFont)
        mFont = new QFont();
    mFont->setPixelSize(24);
    setFixedSize(948, 690);
    for (int row = Mode; row <= Secondary; ++row)
        mLabels[row] = rowLabel(this, QRect(indented(row) ? 44 : 14, rowY(row) + 10, 320, 30));
    const int fieldX = 375;
    auto field = [&](int row, int maxLength, const char* charClass) {
        return rowField(this, QRect(fieldX, rowY(row), 559, 48), maxLength, QLatin1String(charClass));
    };
    auto box = [&](int row) {
        auto* b = new VXCombobox(this);
        b->setGeometry(fieldX, rowY(row), 294, 50);
        return b;
    };
    mMode = box(Mode);
    mIP = field(IP, 45, "[a-fA-F0-9:.]");
    mGateway = field(Gateway, 50, "[a-fA-F0-9:.ht%]");
    mPrefix = field(Prefix, 3, "[0-9]");
    mDNSMode = box(DNSMode);
    mDomain = field(Domain, 253, "[a-zA-Z0-9-.]");
    mPrimary = field(Primary, 50, "[a-fA-F0-9:.ht%]");
    mSecondary = field(Secondary, 50, "[a-fA-F0-9:.ht%]");
    mApply = new VXPushbutton(buttonSkin("48"), this);
    mApply->setGeometry(948 - 240 - 14, 690 - 48 - 14, 240, 48);
    mApply->setFocusPolicy(Qt::NoFocus);
    mApply->setStyleSheet(QStringLiteral("QPushButton{color:rgb(0,0,0)}"));
    mMode->addItems({tr("Off"), tr("Manual"), tr("DHCP"), tr("Auto")});
    // Adding entries to an empty box selects the first one. It is cleared again so that the page
    // does not claim Off before a record has arrived.
    mMode->setCurrentIndex(-1);
    mDNSMode->addItems({tr("Off"), tr("Manual"), tr("DHCP")});
    changeSystemLanguage();
    setAddressFields(false);

    connect(mApply, &VXPushbutton::pressed, this, &SysNetIPV6View::slotApplyButtonPressed);
    connect(mApply, &VXPushbutton::signalReleased, this,
            [this](bool outside, int) { slotApplyButtonReleased(outside); });
    connect(mMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SysNetIPV6View::slotModeComChanged);
    connect(mDNSMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SysNetIPV6View::slotDNSModeComChange);
    connect(mMode, &VXCombobox::signalShowComboxList, this,
            [this](bool shown) { lockForList(mMode, shown); });
    connect(mDNSMode, &VXCombobox::signalShowComboxList, this,
            [this](bool shown) { lockForList(mDNSMode, shown); });
    const std::pair<VXLineEdit*, const char*> edits[] = {
        {mIP, "Input IP Address"},        {mGateway, "Input Default Gateway"},
        {mPrefix, "Input Prefix Length"}, {mDomain, "Input Domain Name"},
        {mPrimary, "Input Primary DNS"},  {mSecondary, "Input Secondary DNS"}};
    for (const auto& e : edits) {
        VXLineEdit* f = e.first;
        const char* prefix = e.second;
        connect(f, &QLineEdit::textChanged, this,
                [this, f, prefix](const QString&) { fieldEdited(f, prefix); });
    }
}

// Keeps the controller's pointer after the first fetch, so the checks compare with the same record
// that Apply writes. It stays null while no controller is set.
SystemSetupDef::tagSystemNetworkIPV6* SysNetIPV6View::record() {
    if (!mRecord && mController)
        mRecord = mController->getNetWorkIPV6Data();
    return mRecord;
}

void SysNetIPV6View::loadNetWorkController(ISysNetWorkController* controller) {
    // Null and the controller already in use are ignored; connecting again would double the slot
    // calls.
    if (!controller || controller == mController)
        return;
    mController = controller;
    connect(controller, &ISysNetWorkController::signalUpdateNetWorkIPV6Data, this,
            &SysNetIPV6View::slotUpadteIPv6Data);
    connect(controller, &ISysNetWorkController::signalIPv6CallBack, this, &SysNetIPV6View::slotApplyFinish);
}

// ---- filling from the record ---------------------------------------------------------------------

void SysNetIPV6View::slotUpadteIPv6Data() {
    if (!mController)
        return;
    setApplyOn(mApply, false);
    mChanged = false;
    record();
    if (mRecord->iResult != 0)
        slotApplyFinish(static_cast<SystemSetupDef::emSetAttributeState>(mRecord->iResult));
    setIPveDataToUI();
}

// Fills the form in a fixed order: fields, DNS mode, IP mode, change check. The IP mode must
// follow the DNS mode, because its rule may replace the DNS mode, list and fields just set.
void SysNetIPV6View::setIPveDataToUI() {
    if (!mRecord)
        return;
    const SystemSetupDef::tagSystemNetworkIPV6& r = *mRecord;
    mIPMode = r.emMode;
    mDNSModeValue = r.emDNSMode;
    // The stored address stays in the record; only the display is emptied.
    if (mIPMode == SystemSetupDef::IPV6OFF) {
        for (VXLineEdit* f : {mIP, mGateway, mPrefix})
            fillQuietly(f, QString());
    } else {
        // Logged as stored and again as shown, so the log reveals what withoutZone took away.
        LOG_EVENT(L"[SubPanel]", 199,
                  L"SysNetIPV6View::setIPveDataToUI IPV6Address(Before)= " + r.wstrIPAddress, 6);
        fillQuietly(mIP, withoutZone(r.wstrIPAddress));
        LOG_EVENT(L"[SubPanel]", 199,
                  L"SysNetIPV6View::setIPveDataToUI IPV6Address(After)= " + mIP->text().toStdWString(), 6);
        fillQuietly(mGateway, text(r.wstrRouter));
        fillQuietly(mPrefix, prefixText(r.iPrefixLength));
    }
    const bool dnsOff = mDNSModeValue == SystemSetupDef::IPV4DNSOFF;
    fillQuietly(mDomain, dnsOff ? QString() : text(r.wstrDomainName));
    tipForWideText(mDomain);
    fillQuietly(mPrimary, dnsOff ? QString() : text(r.wstrPrimaryDNS));
    fillQuietly(mSecondary, dnsOff ? QString() : text(r.wstrSecondaryDNS));
    applyDNSMode(mDNSModeValue - 1);
    selectQuietly(mMode, mIPMode - 1);
    // With IPv6 off, offRule overwrites the DNS fields filled above with those of the IPv4 record,
    // unless IPv4 is off as well.
    applyMode(mIPMode - 1);
    // Can turn Apply on without an edit: a stored Auto mode with DHCP names and IPv4 not on DHCP
    // ends up with Manual DNS, which differs from the record.
    checkDataChanged();
}

// ---- modes ---------------------------------------------------------------------------------------

void SysNetIPV6View::setAddressFields(bool on) {
    for (VXLineEdit* f : {mIP, mGateway, mPrefix})
        setFieldOn(f, on);
}
void SysNetIPV6View::setDNSFields(bool on) {
    for (VXLineEdit* f : {mDomain, mPrimary, mSecondary})
        setFieldOn(f, on);
}

// Auto shares manualRule with Manual but leaves the address fields locked. An index outside 0 to 3
// leaves mode and fields as they are.
void SysNetIPV6View::applyMode(int index) {
    switch (index) {
    case 0:
        setAddressFields(false);
        mIPMode = SystemSetupDef::IPV6OFF;
        offRule();
        break;
    case 1:
        setAddressFields(true);
        mIPMode = SystemSetupDef::IPV6MANUAL;
        manualRule();
        break;
    case 2:
        setAddressFields(false);
        mIPMode = SystemSetupDef::IPV6DHCP;
        dhcpRule();
        break;
    case 3:
        setAddressFields(false);
        mIPMode = SystemSetupDef::IPV6AUTO;
        manualRule();
        break;
    default:
        break;
    }
}

void SysNetIPV6View::slotModeComChanged(int index) {
    if (!mRecord)
        return;
    applyMode(index);
    static const char* const kTexts[] = {"Change IP Mode to OFF", "Change IP Mode to Manual",
                                         "Change IP Mode to DHCP", "Change IP Mode to Auto"};
    if (index >= 0 && index < 4)
        logOperation(kModule, QLatin1String(kTexts[index]));
    checkDataChanged();
}

// While IPv6 is off the names come from IPv4, shown read-only.
void SysNetIPV6View::offRule() {
    if (!mController)
        return;
    const SystemSetupDef::tagSystemNetworkIPV4* v4 = mController->getNetWorkIPV4Data();
    // Both off: there are no settings to borrow, so the DNS mode is Off too.
    if (v4->emMode == SystemSetupDef::IPV4OFF) {
        itemsQuietly(mDNSMode, {tr("Off")});
        mDNSModeValue = SystemSetupDef::IPV4DNSOFF;
        setDNSFields(false);
        return;
    }
    setDNSFields(false);
    // From here this page carries the stored IPv4 DNS mode as its own, and an Apply would write it
    // and the borrowed texts into the IPv6 record.
    mDNSModeValue = v4->emDNSMode;
    const QString name = mDNSModeValue == SystemSetupDef::IPV4DNSMANUAL ? tr("Manual")
                         : mDNSModeValue == SystemSetupDef::IPV4DNSDHCP ? tr("DHCP")
                                                                        : tr("Off");
    itemsQuietly(mDNSMode, {name});
    fillQuietly(mDomain, text(v4->wstrDomainName));
    fillQuietly(mPrimary, text(v4->wstrPrimaryDNS));
    fillQuietly(mSecondary, text(v4->wstrSecondaryDNS));
}

// Decides the DNS choice for Manual and Auto. The stored IPv4 mode has priority: on DHCP it leaves
// DHCP as the one entry. Otherwise Off and Manual are offered and the previous DNS mode picks
// between them.
void SysNetIPV6View::manualRule() {
    if (!mController)
        return;
    if (mController->getNetWorkIPV4Data()->emMode == SystemSetupDef::IPV4DHCP) {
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
    // DHCP is not in the two-entry list, so a DNS mode left over from DHCP becomes Manual and its
    // fields open for typing.
    case SystemSetupDef::IPV4DNSDHCP:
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

// Needs no look at IPv4: under IPv6 DHCP the DNS list has the single entry DHCP. Its index is 0,
// so read the mode from mDNSModeValue rather than from the box.
void SysNetIPV6View::dhcpRule() {
    itemsQuietly(mDNSMode, {tr("DHCP")});
    mDNSModeValue = SystemSetupDef::IPV4DNSDHCP;
    setDNSFields(false);
}

// Index 0, 1 and 2 stand for Off, Manual and DHCP, one below the stored value. The box is left
// alone; the rules called from applyMode select its entry.
void SysNetIPV6View::applyDNSMode(int index) {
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

void SysNetIPV6View::slotDNSModeComChange(int index) {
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

// Typed text never reaches the log: the line names the field only. An edit before the first record is
// the operator's too and is logged; only the change check waits for a record.
void SysNetIPV6View::fieldEdited(VXLineEdit* field, const char* prefix) {
    if (field == mDomain)
        tipForWideText(field);
    checkDataChanged();
    logOperation(kModule, QLatin1String(prefix));
}

// The address is compared as stored: one shown without its zone suffix counts as changed.
void SysNetIPV6View::checkDataChanged() {
    if (!mRecord)
        return;
    const SystemSetupDef::tagSystemNetworkIPV6& r = *mRecord;
    bool changed = mIPMode != r.emMode;
    // Address fields count under Manual alone. The prefix is compared as text, so 064 differs from
    // a stored 64 although both give the same number on Apply.
    if (!changed && mIPMode == SystemSetupDef::IPV6MANUAL)
        changed = mIP->text() != text(r.wstrIPAddress) || mGateway->text() != text(r.wstrRouter) ||
                  mPrefix->text() != prefixText(r.iPrefixLength);
    changed = changed || mDNSModeValue != r.emDNSMode;
    if (!changed && mDNSModeValue == SystemSetupDef::IPV4DNSMANUAL)
        changed = mDomain->text() != text(r.wstrDomainName) || mPrimary->text() != text(r.wstrPrimaryDNS) ||
                  mSecondary->text() != text(r.wstrSecondaryDNS);
    mChanged = changed;
    setApplyOn(mApply, mChanged);
}

// ---- Apply ---------------------------------------------------------------------------------------

void SysNetIPV6View::slotApplyButtonPressed() {
    mApply->changeButtonState(BUTTON_STATE_PRESSED);
}

void SysNetIPV6View::slotApplyButtonReleased(bool releasedOutside) {
    mApply->changeButtonState(BUTTON_STATE_REST);
    // The order matters: a release outside runs no check, and checkApplyFor2062 runs after
    // checkApply has passed, so two messages do not appear for one tap.
    if (releasedOutside || !checkApply() || !checkApplyFor2062())
        return;
    if (record()) {
        SystemSetupDef::tagSystemNetworkIPV6& r = *mRecord;
        r.wstrIPAddress = mIP->text().toStdWString();
        bool number = false;
        const int prefix = mPrefix->text().toInt(&number);
        // Empty text fails to convert and is stored as 0, which prefixText shows as an empty field
        // again.
        r.iPrefixLength = number ? prefix : 0;
        r.wstrRouter = mGateway->text().toStdWString();
        r.wstrDomainName = mDomain->text().toStdWString();
        r.wstrPrimaryDNS = mPrimary->text().toStdWString();
        r.wstrSecondaryDNS = mSecondary->text().toStdWString();
        r.emDNSMode = static_cast<SystemSetupDef::SystemSetupIPV4DNSModeEnum>(mDNSModeValue);
        r.emMode = static_cast<SystemSetupDef::SystemSetupIPV6ModeEnum>(mIPMode);
    }
    if (mController) {
        messages()->postMessage(MessageDef::ID_0037, QStringLiteral("1"));
        // Has to be set before tapIPv6Apply, or a result delivered during that call would be
        // logged as a read and not shown.
        mApplying = true;
        mController->tapIPv6Apply();
    }
    logOperation(kModule, QStringLiteral("Tap Apply Button"));
}

bool SysNetIPV6View::dottedPartCheck(VXLineEdit* field, QLabel* label) {
    const QString t = field->text();
    // Text without a dot passes, so 2001:db8::1 is not judged here; with a dot it has to satisfy
    // fourDottedParts. Empty text passes too, since checkApply handles required fields itself.
    if (mDNSModeValue != SystemSetupDef::IPV4DNSMANUAL || t.isEmpty() || !t.contains(QLatin1Char('.')) ||
        fourDottedParts(t))
        return true;
    messages()->postMessage(MessageDef::ID_3032, label->text());
    return false;
}

bool SysNetIPV6View::checkApply() {
    const bool manual = mIPMode == SystemSetupDef::IPV6MANUAL;
    if (manual && mIP->text().isEmpty()) {
        messages()->postMessage(MessageDef::ID_2027);
        return false;
    }
    if (!dottedPartCheck(mIP, mLabels[IP]) || !dottedPartCheck(mGateway, mLabels[Gateway]))
        return false;
    if (manual) {
        bool number = false;
        const int prefix = mPrefix->text().toInt(&number);
        // Both limits are allowed: 3 and 126 pass, 2 and 127 do not. Empty text fails the
        // conversion and gets the same message.
        if (!number || prefix < 3 || prefix > 126) {
            messages()->postMessage(MessageDef::ID_2063);
            return false;
        }
    }
    if (mDNSModeValue == SystemSetupDef::IPV4DNSMANUAL && mPrimary->text().isEmpty()) {
        messages()->postMessage(MessageDef::ID_2028);
        return false;
    }
    return dottedPartCheck(mPrimary, mLabels[Primary]) && dottedPartCheck(mSecondary, mLabels[Secondary]);
}

// Mirror of the IPv4 check: here the IPv6 mode comes from the form and the IPv4 mode from the
// controller's record. Without a controller the answer is false, which stops Apply.
bool SysNetIPV6View::checkApplyFor2062() {
    if (!mController)
        return false;
    if (mDNSModeValue != SystemSetupDef::IPV4DNSMANUAL)
        return true;
    const QString dns = mPrimary->text();
    if (dns.contains(QLatin1Char(':')) && mIPMode == SystemSetupDef::IPV6OFF) {
        messages()->postMessage(MessageDef::ID_2062, QStringLiteral("6"));
        return false;
    }
    if (dns.contains(QLatin1Char('.')) &&
        mController->getNetWorkIPV4Data()->emMode == SystemSetupDef::IPV4OFF) {
        messages()->postMessage(MessageDef::ID_2062, QStringLiteral("4"));
        return false;
    }
    return true;
}

// A result is shown only for this page's own Apply; a read's result (the settings read or applied at
// start or at a project load, which finds no interface on a box without one) is logged instead.
void SysNetIPV6View::slotApplyFinish(SystemSetupDef::emSetAttributeState state) {
    if (!mApplying) {
        LOG_EVENT(LOG_INFO, "[SubPanel]", 199,
                  "SysNetIPV6View: result %d of a read, not of an Apply: not shown", static_cast<int>(state));
        return;
    }
    // Ends the wait, so results of later reads go to the log again.
    mApplying = false;
    messages()->postMessage(MessageDef::ID_0037, QStringLiteral("0"));
    // Codes 14 to 20 match the DNS rows of the IPv4 page; 21 to 25 concern the IPv6 address and
    // gateway and have no row in the IPv4 table.
    const ResultMessage rows[] = {{2, MessageDef::ID_3021, nullptr},
                                  {3, MessageDef::ID_3023, nullptr},
                                  {4, MessageDef::ID_3024, nullptr},
                                  {14, MessageDef::ID_3032, mLabels[Domain]},
                                  {15, MessageDef::ID_3032, mLabels[Primary]},
                                  {16, MessageDef::ID_3032, mLabels[Primary]},
                                  {17, MessageDef::ID_3033, mLabels[Primary]},
                                  {18, MessageDef::ID_3032, mLabels[Secondary]},
                                  {19, MessageDef::ID_3032, mLabels[Secondary]},
                                  {20, MessageDef::ID_3033, mLabels[Secondary]},
                                  {21, MessageDef::ID_3032, mLabels[IP]},
                                  {22, MessageDef::ID_3033, mLabels[IP]},
                                  {23, MessageDef::ID_3032, mLabels[Gateway]},
                                  {24, MessageDef::ID_3032, mLabels[Gateway]},
                                  {25, MessageDef::ID_3033, mLabels[Gateway]}};
    postResultMessage(messages(), rows, state);
}

// ---- leaving, locks, language --------------------------------------------------------------------

void SysNetIPV6View::postMessage1029() {
    if (!mChanged) {
        emit signalChangePanelFromIPv6(true);
        return;
    }
    // Connecting before posting catches an answer given during the post. The unique connection
    // keeps repeated requests from being answered twice.
    connect(messages(), &ISubMessageController::signalCloseMessage, this,
            &SysNetIPV6View::slotcloseMessage1029, Qt::UniqueConnection);
    messages()->postMessage(MessageDef::ID_1029);
}

void SysNetIPV6View::slotcloseMessage1029(MessageDefine::tagCloseParam param) {
    // Answers to other messages must not end the wait, so the ID is tested before the disconnect.
    if (param.messageID != MessageDef::ID_1029)
        return;
    disconnect(messages(), &ISubMessageController::signalCloseMessage, this,
               &SysNetIPV6View::slotcloseMessage1029);
    if (param.closeType == MessageDefine::CLOSE_YES) {
        mChanged = false;
        setApplyOn(mApply, false);
        // Edits not yet applied are undone by filling from the record, before the panel change is
        // announced.
        setIPveDataToUI();
        emit signalChangePanelFromIPv6(true);
    } else if (param.closeType == MessageDefine::CLOSE_NO) {
        emit signalChangePanelFromIPv6(false);
    }
}

void SysNetIPV6View::streamingLive(bool isLive) {
    // Locks modes and fields during a stream; mIPMode and mDNSModeValue are left alone because
    // they tell the second half what to open again.
    if (isLive) {
        mMode->setDisabled(true);
        mDNSMode->setDisabled(true);
        setAddressFields(false);
        setDNSFields(false);
        if (mChanged)
            setApplyOn(mApply, false);
        return;
    }
    mMode->setDisabled(false);
    mDNSMode->setDisabled(false);
    if (mIPMode == SystemSetupDef::IPV6MANUAL)
        setAddressFields(true);
    if (mDNSModeValue == SystemSetupDef::IPV4DNSMANUAL)
        setDNSFields(true);
    if (mChanged)
        setApplyOn(mApply, true);
}

void SysNetIPV6View::checkForLoadProject() {
    // Runs the checks for their messages; the second is skipped when the first has failed.
    if (mRecord && checkApply())
        checkApplyFor2062();
}

void SysNetIPV6View::nameFields() {
    // Reads the label texts, so it has to follow the translation of the labels in
    // changeSystemLanguage.
    mIP->setName(mLabels[IP]->text(), true);
    mGateway->setName(mLabels[Gateway]->text(), true);
    mPrefix->setName(mLabels[Prefix]->text(), true);
    mDomain->setName(mLabels[Domain]->text(), false);
    mPrimary->setName(mLabels[Primary]->text(), true);
    mSecondary->setName(mLabels[Secondary]->text(), true);
    const std::tuple<VXLineEdit*, QString, const char*> limits[] = {
        {mIP, limit4006(), kLog4006},      {mGateway, limit4010(), kLog4010},
        {mPrefix, limit4007(), kLog4007},  {mDomain, limit4005(), kLog4005},
        {mPrimary, limit4010(), kLog4010}, {mSecondary, limit4010(), kLog4010}};
    for (const auto& l : limits) {
        std::get<0>(l)->setNetWorkLimitText(std::get<1>(l));
        std::get<0>(l)->setMessageLogText(QLatin1String(std::get<2>(l)));
    }
}

void SysNetIPV6View::changeSystemLanguage() {
    mFont->setPixelSize(24);
    for (QLabel* l : mLabels)
        l->setFont(*mFont);
    for (VXCombobox* b : {mMode, mDNSMode}) {
        b->setFont(*mFont);
        if (b->view())
            b->view()->setFont(*mFont);
    }
    for (VXLineEdit* f : {mIP, mGateway, mPrefix, mDomain, mPrimary, mSecondary})
        f->setFont(*mFont);
    mApply->setFont(*mFont);
    const char* const names[] = {"Mode",     "IP Address",  "Default Gateway", "Prefix Length",
                                 "DNS Mode", "Domain Name", "Primary DNS",     "Secondary DNS"};
    for (int row = Mode; row <= Secondary; ++row)
        mLabels[row]->setText(tr(names[row]));
    {
        // The texts are replaced in place to keep the selection, with the signals held back so
        // that the renaming is not taken for a choice.
        const QSignalBlocker quiet(mMode);
        const char* const items[] = {"Off", "Manual", "DHCP", "Auto"};
        for (int i = 0; i < 4; ++i)
            mMode->setItemText(i, tr(items[i]));
    }
    // The DNS entries depend on the mode, so the rule is run again to rebuild the list with
    // translated texts.
    if (mIPMode == SystemSetupDef::IPV6OFF)
        offRule();
    else if (mIPMode == SystemSetupDef::IPV6MANUAL || mIPMode == SystemSetupDef::IPV6AUTO)
        manualRule();
    else if (mIPMode == SystemSetupDef::IPV6DHCP)
        dhcpRule();
    mApply->setText(tr("Apply"));
    nameFields();
}
