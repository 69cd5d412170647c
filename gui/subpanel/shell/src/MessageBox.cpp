#include <subpanelshell/MessageBox.h>

#include <subpanelshell/SubMessageController.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXLineEdit.h>

#include <QLabel>

namespace {
const char* const kButtonSkin =
    "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button_48selected_Disabled_Right";
const char* const kEditSkin =
    "TextField:Textbox_Editable_Left:Textbox_Editable_Center:Textbox_Editable_Right:Textbox_Readonly_Left:"
    "Textbox_Readonly_Center:Textbox_Readonly_Right:Textbox_Disable_Left:Textbox_Disable_Center:"
    "Textbox_Disable_Right";
const char* const kFirstName = "ID_0001";
} // namespace

MessageBox::MessageBox(QWidget* parent) : QWidget(parent) {
    mOk = new VXPushbutton(kButtonSkin, this);
    mOk->setText("Ok");
    mOk->setGeometry(300, 240, 50, 48);
    mNext = new VXPushbutton(kButtonSkin, this);
    mNext->setText("Next");
    mNext->setGeometry(400, 240, 50, 48);
    mLabel = new QLabel(this);
    mLabel->setStyleSheet("color:white");
    mLabel->setText("Input MessageID as ID_xxxx");
    mLabel->move(150, 150);
    mEdit = new VXLineEdit(kEditSkin, this);
    mEdit->setGeometry(150, 180, 300, 48);
    mEdit->setText(kFirstName);
    for (const auto& entry : MessageDef::messageNameTable())
        mTable.insert(QString::fromStdString(entry.first), entry.second);
    connect(mOk, &QPushButton::clicked, this, &MessageBox::slotOKButtonClick);
    connect(mNext, &QPushButton::clicked, this, &MessageBox::slotNextButtonClick);
}

QString MessageBox::currentText() const {
    return mEdit->text();
}
void MessageBox::setCurrentText(const QString& text) {
    mEdit->setText(text);
}

void MessageBox::postProbes() {
    ISubMessageController* messages = ISubMessageController::getInstance();
    for (MessageDef::Message_ID id :
         {MessageDef::ID_0004, MessageDef::ID_0008, MessageDef::ID_0010, MessageDef::ID_0013})
        messages->postMessage(id, QString("101"));
}

void MessageBox::slotOKButtonClick() {
    postProbes();
    // A name outside the table posts value 0.
    ISubMessageController::getInstance()->postMessage(
        static_cast<MessageDef::Message_ID>(mTable.value(mEdit->text(), 0)));
}

QString MessageBox::nextName(const QString& name, const QMap<QString, int>& table, bool* wrapped) {
    bool number = false;
    int n = name.right(4).toInt(&number);
    if (!number)
        n = 0;
    const QString prefix = name.left(3);
    if (wrapped)
        *wrapped = false;
    for (;;) {
        n += 1;
        if (n % 100 > 74)
            n = (n / 1000) * 1000 + 1001;
        QString candidate = prefix + QString("%1").arg(n, 4, 10, QChar('0'));
        if (table.contains(candidate))
            return candidate;
        if (n > 3999) {
            if (wrapped)
                *wrapped = true;
            return QString(kFirstName);
        }
    }
}

void MessageBox::slotNextButtonClick() {
    bool wrapped = false;
    QString next = nextName(mEdit->text(), mTable, &wrapped);
    mEdit->setText(next);
    // The wrap to the first name posts that name alone.
    if (!wrapped)
        postProbes();
    ISubMessageController::getInstance()->postMessage(
        static_cast<MessageDef::Message_ID>(mTable.value(next, 0)));
}
