/*
 * Shows the SNMP settings as one agent switch and a column of text fields, and keeps them in step
 * with a record fetched from the controller. The controller's update signal fills the widgets;
 * each edit is then compared with the record to decide whether Apply lights up. Apply checks the
 * input, writes it into the record, tells the controller and waits for its callback to take the
 * progress box down. Leaving with unsaved edits first asks the user, and the answer goes out
 * through signalChangePanelFromSNMP. A controller has to be loaded before the page can fill,
 * compare or store data.
 */
#include <subpanelsetup/SysNetWorkViews.h>

#include "SysPageKit.h"

#include <syslog.h>

#include <subpanelsetup/SysNetWorkController.h>

using namespace setuppage;

namespace {
const wchar_t* const kModule = L"Network-SNMP";

// The limit texts are functions, not constants, so that tr() runs at each call and follows the
// language then in use. The kLog texts below stay in English.
QString limit4005() {
    return SysNetSNMPView::tr("You can only enter alphanumeric characters, \nhyphens (-), and periods (.).");
}
QString limit4008() {
    return SysNetSNMPView::tr(
        "You can only enter alphanumeric characters, \nhyphens (-), and underscores (_).");
}
QString limit4009() {
    return SysNetSNMPView::tr("You can only enter numbers (0 to 9), \nperiods (.), and slashes (/).");
}
const char* const kLog4005 =
    "4005, You can only enter alphanumeric characters, hyphens (-), and periods (.).";
const char* const kLog4008 =
    "4008, You can only enter alphanumeric characters,hyphens (-), and underscores (_).";
const char* const kLog4009 = "4009, You can only enter numbers (0 to 9), periods (.), and slashes (/).";

QString text(const std::wstring& s) {
    return QString::fromStdWString(s);
}

// Digits only, at most maxDigits of them, read as a decimal number.
bool decimal(const QString& part, int maxDigits, int* value) {
    // The length cap also keeps toInt() within range: callers pass 2 or 3 digits, so the largest
    // value is 999.
    if (part.isEmpty() || part.size() > maxDigits)
        return false;
    // toInt() alone would accept a sign or surrounding spaces, such as "+5", so each character is
    // checked first.
    for (QChar c : part)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    *value = part.toInt();
    return true;
}

// The log lines name the field; what was typed never reaches the log (the communities are secrets).
const char* const kEditLines[] = {"Input sysName",
                                  "Input sysContact",
                                  "Input sysLocation",
                                  "Input Read-only Community",
                                  "Input Read-write Community",
                                  "Input IP Address 1",
                                  "Input IP Address 2"};
} // namespace

// An address of four decimal parts of 0 to 255 without leading zeros (snmpd would read "010" as
// octal), optionally with a prefix length of 0 to 32; a bare "/" or a mask in dotted form is refused.
bool SysNetSNMPView::isCommunicationHost(const QString& host) {
    const QStringList parts = host.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    if (parts.size() > 2)
        return false;
    int value = 0;
    if (parts.size() == 2 && (!decimal(parts[1], 2, &value) || value > 32))
        return false;
    // Keeping empty parts here makes "1..2.3" give four octets, one of them empty, and that one
    // fails below.
    const QStringList octets = parts[0].split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (octets.size() != 4)
        return false;
    for (const QString& octet : octets) {
        if (!decimal(octet, 3, &value) || value > 255)
            return false;
        // The size test lets a lone "0" through while "010" and "00" are refused.
        if (octet.size() > 1 && octet.startsWith(QLatin1Char('0')))
            return false;
    }
    return true;
}

// A font passed in is used by pointer, so its pixel size changes for whoever else holds it;
// without one the page creates its own.
SysNetSNMPView::SysNetSNMPView(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    if (!mFont)
        mFont = new QFont();
    mFont->setPixelSize(24);
    setFixedSize(948, 690);
    const int fieldX = 375;
    int y = 10;
    mAgentLabel = rowLabel(this, QRect(14, y + 10, 350, 30));
    mAgent = new VXCombobox(this);
    mAgent->setGeometry(fieldX, y, 294, 50);
    // The first item added becomes the current one. The index signal is connected further down, so
    // this is not logged as a user's change.
    mAgent->addItems({tr("Enable"), tr("Disable")});
    y += 56;
    struct FieldLayout {
        int heading; // -1 none, else the heading standing before the row
        int width;
        int maxLength;
        const char* charClass;
    };
    const FieldLayout layouts[FieldCount] = {{0, 559, 64, "[a-zA-Z0-9-.]"},
                                             {-1, 559, 255, ""},
                                             {-1, 559, 255, ""},
                                             {1, 449, 255, "[a-zA-Z0-9-_]"},
                                             {-1, 449, 255, "[a-zA-Z0-9-_]"},
                                             {2, 559, 18, "[0-9./]"},
                                             {-1, 559, 18, "[0-9./]"}};
    // y starts at 66 here. The first heading moves it to 104 for row 0, and rows follow every 54
    // pixels, with 38 more for each heading; the last row lands at 504, above the Apply button at
    // 628.
    for (int i = 0; i < FieldCount; ++i) {
        if (layouts[i].heading >= 0) {
            mHeadings[layouts[i].heading] = rowLabel(this, QRect(14, y + 4, 500, 30));
            y += 38;
        }
        mLabels[i] = rowLabel(this, QRect(44, y + 10, 320, 30));
        mFields[i] = rowField(this, QRect(fieldX, y, layouts[i].width, 48), layouts[i].maxLength,
                              QLatin1String(layouts[i].charClass));
        y += 54;
    }
    mApply = new VXPushbutton(buttonSkin("48"), this);
    mApply->setGeometry(948 - 240 - 14, 690 - 48 - 14, 240, 48);
    mApply->setFocusPolicy(Qt::NoFocus);
    mApply->setStyleSheet(QStringLiteral("QPushButton{color : black}"));
    // Sets all fonts and texts, so it must come after every label, field and button has been
    // created.
    changeSystemLanguage();

    connect(mApply, &VXPushbutton::pressed, this, &SysNetSNMPView::slotApplyButtonPressed);
    connect(mApply, &VXPushbutton::signalReleased, this,
            [this](bool outside, int) { slotApplyButtonReleased(outside); });
    connect(mAgent, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { slotAgentChanged(mAgent->itemText(index)); });
    connect(mAgent, &VXCombobox::signalShowComboxList, this,
            [this](bool shown) { lockForList(mAgent, shown); });
    for (int i = 0; i < FieldCount; ++i)
        connect(mFields[i], &QLineEdit::textChanged, this, [this, i](const QString&) { fieldEdited(i); });
}

// Fetched on first use and then kept; while it is null the next call tries again. Callers must
// allow for null, which is the result before a controller is loaded.
SystemSetupDef::tagSystemNetworkSNMP* SysNetSNMPView::record() {
    if (!mRecord && mController)
        mRecord = mController->getNetWorkSNMPData();
    return mRecord;
}

void SysNetSNMPView::loadNetWorkController(ISysNetWorkController* controller) {
    // Loading the same controller again is ignored, since a second pair of connections would run
    // each slot twice per signal.
    if (!controller || controller == mController)
        return;
    mController = controller;
    connect(controller, &ISysNetWorkController::signalUpdateNetWorkSNMPData, this,
            &SysNetSNMPView::slotUpadteSNMPData);
    connect(controller, &ISysNetWorkController::signalSNMPCallBack, this, &SysNetSNMPView::slotApplyFinish);
}

bool SysNetSNMPView::agentEnabled() const {
    // The state is read from the translated item text, so after a language change it matches again
    // only once changeSystemLanguage() has rewritten the items.
    return mAgent->currentText() == tr("Enable");
}

void SysNetSNMPView::setFieldsEnabled(bool on) {
    for (VXLineEdit* f : mFields)
        f->setEnabled(on);
}

// ---- filling from the record ---------------------------------------------------------------------

void SysNetSNMPView::slotUpadteSNMPData() {
    // Reset here as well as in checkDataChanged(), because the fill returns early when there is no
    // record.
    mChanged = false;
    setApplyOn(mApply, false);
    setSNMPDataToUI();
}

void SysNetSNMPView::setSNMPDataToUI() {
    if (!mController || !record())
        return;
    const SystemSetupDef::tagSystemNetworkSNMP& r = *mRecord;
    selectQuietly(mAgent, r.iSNMPEnable ? 0 : 1);
    const std::wstring* texts[FieldCount] = {
        &r.wstrSysName,           &r.wstrSysContact,         &r.wstrSysLocation,
        &r.wstrReadOnlyCommunity, &r.wstrReadWriteCommunity, &r.wstrIPAddress1,
        &r.wstrIPAddress2};
    for (int i = 0; i < FieldCount; ++i)
        fillQuietly(mFields[i], text(*texts[i]));
    // A disabled agent box means streamingLive() has locked the page; the fields then stay locked
    // and are released when the stream ends.
    if (mAgent->isEnabled())
        setFieldsEnabled(agentEnabled());
    checkDataChanged();
}

// ---- changes -------------------------------------------------------------------------------------

void SysNetSNMPView::slotAgentChanged(QString current) {
    // A text matching neither item, such as the empty one for index -1, leaves the fields as they
    // are.
    if (current == tr("Enable"))
        setFieldsEnabled(true);
    else if (current == tr("Disable"))
        setFieldsEnabled(false);
    checkDataChanged();
    logOperation(kModule, QStringLiteral("Change SNMP Agent Service to ") + mAgent->currentText());
}

void SysNetSNMPView::fieldEdited(int field) {
    if (!record())
        return;
    checkDataChanged();
    logOperation(kModule, QLatin1String(kEditLines[field]));
}

// Compares with the record instead of noting that an edit happened, so typing the old value back
// turns Apply off again.
void SysNetSNMPView::checkDataChanged() {
    if (!record())
        return;
    const SystemSetupDef::tagSystemNetworkSNMP& r = *mRecord;
    const QString agent = mAgent->currentText();
    // A text that is neither item counts as unchanged. With the agent on in the record, only
    // "Disable" is a difference; with it off, only "Enable" is.
    bool same = r.iSNMPEnable ? agent != tr("Disable") : agent != tr("Enable");
    const std::wstring* texts[FieldCount] = {
        &r.wstrSysName,           &r.wstrSysContact,         &r.wstrSysLocation,
        &r.wstrReadOnlyCommunity, &r.wstrReadWriteCommunity, &r.wstrIPAddress1,
        &r.wstrIPAddress2};
    for (int i = 0; i < FieldCount && same; ++i)
        same = mFields[i]->text() == text(*texts[i]);
    mChanged = !same;
    // mChanged is kept even while the page is locked, so streamingLive() can light Apply again
    // afterwards.
    setApplyOn(mApply, mChanged && mAgent->isEnabled());
}

// ---- Apply ---------------------------------------------------------------------------------------

void SysNetSNMPView::slotApplyButtonPressed() {
    mApply->changeButtonState(BUTTON_STATE_PRESSED);
    mApply->setStyleSheet(QStringLiteral("color: rgb(0,0,0)"));
}

void SysNetSNMPView::slotApplyButtonReleased(bool releasedOutside) {
    mApply->changeButtonState(BUTTON_STATE_REST);
    mApply->setStyleSheet(QStringLiteral("color: rgb(0,0,0)"));
    // Sliding off the button before letting go cancels the Apply.
    if (releasedOutside)
        return;
    if (checkApply()) {
        setSNMPData();
        if (mController) {
            messages()->postMessage(MessageDef::ID_0037, QStringLiteral("1"));
            // Set before the controller is called, so that a callback arriving during that call is
            // still taken as the answer to this Apply.
            mApplying = true;
            mController->tapSNMPApply();
        }
    }
    logOperation(kModule, QStringLiteral("Tap Apply Button"));
}

bool SysNetSNMPView::checkApply() {
    // With the agent off nothing is checked, and the field texts are stored as they stand.
    if (!agentEnabled())
        return true;
    // Two empty communities are equal too, so they are refused here.
    if (readOnly()->text() == readWrite()->text()) {
        messages()->postMessage(MessageDef::ID_2064);
        return false;
    }
    // Runs before the host checks because it can fill or move the hosts. The && then stops at the
    // first bad address, so only one message appears.
    checkCommunity();
    return checkCommunicationHosts(host1(), mLabels[Host1]) &&
           checkCommunicationHosts(host2(), mLabels[Host2]);
}

// Without a host the communities are taken from the box itself only.
void SysNetSNMPView::checkCommunity() {
    if (!host1()->text().isEmpty())
        return;
    if (host2()->text().isEmpty()) {
        host1()->setText(QStringLiteral("127.0.0.1"));
        return;
    }
    const QString moved = host2()->text();
    host1()->setText(moved);
    host2()->setText(QString());
}

bool SysNetSNMPView::checkCommunicationHosts(VXLineEdit* field, QLabel* label) {
    // An empty host passes, which is how host 2 may be left out.
    if (!agentEnabled() || field->text().isEmpty() || isCommunicationHost(field->text()))
        return true;
    messages()->postMessage(MessageDef::ID_3032, label->text());
    return false;
}

void SysNetSNMPView::setSNMPData() {
    if (!record())
        return;
    // Writes straight into the record that checkDataChanged() compares with, so it must run only
    // after checkApply() has accepted the input.
    SystemSetupDef::tagSystemNetworkSNMP& r = *mRecord;
    r.iSNMPEnable = agentEnabled() ? 1 : 0;
    r.wstrIPAddress1 = host1()->text().toStdWString();
    r.wstrIPAddress2 = host2()->text().toStdWString();
    r.wstrReadOnlyCommunity = readOnly()->text().toStdWString();
    r.wstrReadWriteCommunity = readWrite()->text().toStdWString();
    r.wstrSysContact = sysContact()->text().toStdWString();
    r.wstrSysLocation = sysLocation()->text().toStdWString();
    r.wstrSysName = sysName()->text().toStdWString();
}

// A refused set is reported as the IPv4 page reports it, not only by the progress box going away.
// Only this page's own Apply has a result to show (nothing else asks the agent to change).
void SysNetSNMPView::slotApplyFinish(SystemSetupDef::emSetAttributeState state) {
    if (!mApplying) {
        LOG_EVENT(LOG_INFO, "[SubPanel]", 199, "SysNetSNMPView: result %d without an Apply: not shown",
                  static_cast<int>(state));
        return;
    }
    mApplying = false;
    // "0" takes down the box that "1" put up on Apply. It goes first, so the failure message
    // follows it; a success shows nothing more.
    messages()->postMessage(MessageDef::ID_0037, QStringLiteral("0"));
    if (state != SystemSetupDef::SYSTEMSETUP_SUCCESS)
        messages()->postMessage(MessageDef::ID_3021);
}

// ---- leaving, locks, language --------------------------------------------------------------------

void SysNetSNMPView::postMessage1029() {
    if (!mChanged) {
        emit signalChangePanelFromSNMP(true);
        return;
    }
    // Connected before the question is posted so the answer cannot be missed. The unique
    // connection keeps repeated attempts to leave from handling one answer several times.
    connect(messages(), &ISubMessageController::signalCloseMessage, this,
            &SysNetSNMPView::slotcloseMessage1029, Qt::UniqueConnection);
    messages()->postMessage(MessageDef::ID_1029);
}

void SysNetSNMPView::slotcloseMessage1029(MessageDefine::tagCloseParam param) {
    // Closing other messages arrives here too; those are ignored and the connection stays until
    // the answer to this question comes.
    if (param.messageID != MessageDef::ID_1029)
        return;
    disconnect(messages(), &ISubMessageController::signalCloseMessage, this,
               &SysNetSNMPView::slotcloseMessage1029);
    // Yes drops the edits by refilling from the record and lets the panel change; No keeps the
    // edits and reports false. A different close type emits nothing.
    if (param.closeType == MessageDefine::CLOSE_YES) {
        mChanged = false;
        setApplyOn(mApply, false);
        setSNMPDataToUI();
        emit signalChangePanelFromSNMP(true);
    } else if (param.closeType == MessageDefine::CLOSE_NO) {
        emit signalChangePanelFromSNMP(false);
    }
}

// Locks the page while live and unlocks it afterwards. The edits and mChanged survive the lock.
void SysNetSNMPView::streamingLive(bool isLive) {
    if (isLive) {
        mAgent->setDisabled(true);
        for (VXLineEdit* f : mFields)
            setFieldOn(f, false);
        if (mChanged)
            setApplyOn(mApply, false);
        return;
    }
    mAgent->setDisabled(false);
    // The fields come back only if the agent is on; otherwise they stay locked as
    // slotAgentChanged() left them.
    if (agentEnabled())
        for (VXLineEdit* f : mFields)
            setFieldOn(f, true);
    if (mChanged)
        setApplyOn(mApply, true);
}

void SysNetSNMPView::nameFields() {
    // Takes the names from the labels, so the labels must already carry their translated texts;
    // changeSystemLanguage() therefore calls this last.
    for (int i = 0; i < FieldCount; ++i)
        mFields[i]->setName(mLabels[i]->text(), i == Host1 || i == Host2);
    sysName()->setNetWorkLimitText(limit4005());
    sysName()->setMessageLogText(QLatin1String(kLog4005));
    for (VXLineEdit* f : {readOnly(), readWrite()}) {
        f->setNetWorkLimitText(limit4008());
        f->setMessageLogText(QLatin1String(kLog4008));
    }
    for (VXLineEdit* f : {host1(), host2()}) {
        f->setNetWorkLimitText(limit4009());
        f->setMessageLogText(QLatin1String(kLog4009));
    }
}

void SysNetSNMPView::changeSystemLanguage() {
    mFont->setPixelSize(24);
    mAgentLabel->setFont(*mFont);
    for (QLabel* l : mHeadings)
        l->setFont(*mFont);
    for (QLabel* l : mLabels)
        l->setFont(*mFont);
    mAgent->setFont(*mFont);
    if (mAgent->view())
        mAgent->view()->setFont(*mFont);
    for (VXLineEdit* f : mFields)
        f->setFont(*mFont);
    mApply->setFont(*mFont);
    mAgentLabel->setText(tr("SNMP Agent Service"));
    {
        // Signals are held back so that renaming the items cannot reach slotAgentChanged() and be
        // logged as a user's action. The selected index stays the same.
        const QSignalBlocker quiet(mAgent);
        mAgent->setItemText(0, tr("Enable"));
        mAgent->setItemText(1, tr("Disable"));
    }
    mHeadings[0]->setText(tr("SNMP MIB-2 Variables"));
    mHeadings[1]->setText(tr("Community Name"));
    mHeadings[2]->setText(tr("Communication Hosts"));
    // These English texts are the lookup keys for tr() at run time, so a changed spelling here
    // loses its translation.
    const char* const names[FieldCount] = {
        "sysName",      "sysContact",  "sysLocation", "Read-only Community", "Read-write Community",
        "IP Address 1", "IP Address 2"};
    for (int i = 0; i < FieldCount; ++i)
        mLabels[i]->setText(tr(names[i]));
    mApply->setText(tr("Apply"));
    nameFields();
}
