// The label dump the screen checks read: every text shown in full on its window's top, once, with its
// place and whether a person meets it enabled; the answer to a request file.
#include <fixtures/qt/ToolkitTestSupport.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXLabelDump.h>
#include <vxtoolkit/VXLineEdit.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LabelDump : public vxtest::ToolkitTest {};

// Returns each entry with exactly this text, so a test can check by the count that it is listed
// once or not at all.
QList<QJsonObject> entriesOf(const QJsonArray& labels, const QString& text) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : labels)
        if (v.toObject().value(QStringLiteral("text")).toString() == text)
            out << v.toObject();
    return out;
}

// The four numbers are x, y, width and height. A missing key gives an empty array, whose elements
// read as 0, so the result is an empty rectangle and not a crash.
QRect rectOf(const QJsonObject& o, const char* key) {
    const QJsonArray a = o.value(QLatin1String(key)).toArray();
    return QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt());
}

TEST_F(LabelDump, EveryShownTextOnceWithItsPlaceAndState) {
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(600, 300));
    if (!window)
        GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
    auto label = [&](const char* text, QRect at) {
        auto* l = new QLabel(QString::fromLatin1(text), window.get());
        l->setGeometry(at);
        // A child added to a window that is already shown stays hidden until it is shown itself.
        l->show();
        return l;
    };
    QLabel* plain = label("Plain", QRect(10, 10, 200, 24));
    label("Dim", QRect(10, 40, 200, 24))->setEnabled(false);
    label("Under a cover", QRect(10, 70, 200, 24));
    auto* cover = new QWidget(window.get()); // a later sibling: painted over the text
    // This is what makes the cover hide anything: a plain child widget paints no background of its
    // own. It spans rows 66 to 97 and so takes in the whole label at 70 to 93.
    cover->setAutoFillBackground(true);
    cover->setGeometry(0, 66, 220, 32);
    cover->show();
    label("Under a touch pane", QRect(10, 170, 200, 24));
    auto* pane = new QWidget(window.get()); // a later sibling that only catches touches: draws nothing
    // Lies over its label just as the cover does, rows 166 to 197 over 170 to 193; painting is the
    // only difference between the two cases.
    pane->setGeometry(0, 166, 220, 32);
    pane->show();
    auto* button = new VXPushbutton(
        QStringLiteral("Buttons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:"
                       "Button_48_Pressed_Left:Button_48_Pressed_Center:Button_48_Pressed_Right:"
                       "Button_48_Disabled_Left:Button_48_Disabled_Center:Button_48_Disabled_Right"),
        window.get());
    button->setText(QStringLiteral("Press"));
    button->setGeometry(10, 110, 120, 48);
    button->changeButtonState(BUTTON_STATE_DISABLED); // the disabled look: disabled to a person
    button->show();
    // A skinned field paints its text itself, from x 8 to the width less 9, whatever its margins.
    auto* field = new VXLineEdit(QString::fromLatin1(kVXTextFieldSkin), window.get());
    field->setGeometry(10, 200, 80, 48);
    // Right-aligned in a field much wider than one digit, so a dump that reported the field or its
    // left end would show a wrong place.
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setTextMargins(2, 0, -2, 0);
    field->setText(QStringLiteral("2"));
    field->show();
    auto* body = new QTextEdit(window.get());
    body->setPlainText(QStringLiteral("The body of a message."));
    body->setGeometry(250, 10, 300, 120);
    body->show();
    // A dialog parented to the window: a window of its own, listed once.
    auto* dialog = new QDialog(window.get());
    // Placed 20 px to the right of the window, so that it does not cover the labels there.
    dialog->setGeometry(window->geometry().right() + 20, window->geometry().top(), 200, 80);
    auto* inDialog = new QLabel(QStringLiteral("In a dialog"), dialog);
    inDialog->setGeometry(10, 10, 180, 24);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, 30000));
    // Lets pending show and layout events run, so the dump sees the final state.
    QCoreApplication::processEvents();

    const QJsonArray labels = VXLabelDump::labels();
    const auto plainEntries = entriesOf(labels, QStringLiteral("Plain"));
    // On a failure the whole dump is printed, to show what was found instead.
    ASSERT_EQ(plainEntries.size(), 1) << QJsonDocument(labels).toJson().toStdString();
    EXPECT_TRUE(plainEntries[0].value(QStringLiteral("enabled")).toBool());
    EXPECT_EQ(plainEntries[0].value(QStringLiteral("class")).toString(), QStringLiteral("QLabel"));
    // Places are in screen coordinates, so the label's corner is mapped before comparing.
    const QRect shown(plain->mapToGlobal(QPoint()), plain->size());
    EXPECT_EQ(rectOf(plainEntries[0], "rect"), shown);
    const QRect text = rectOf(plainEntries[0], "textRect");
    EXPECT_TRUE(shown.contains(text));
    // textRect is the extent of the words alone, not the 200 x 24 label, measured with the
    // mnemonic flag so that an ampersand would count as the label draws it.
    EXPECT_EQ(text.size(), plain->fontMetrics().size(Qt::TextShowMnemonic, QStringLiteral("Plain")));

    const auto dim = entriesOf(labels, QStringLiteral("Dim"));
    ASSERT_EQ(dim.size(), 1);
    EXPECT_FALSE(dim[0].value(QStringLiteral("enabled")).toBool());
    // A covered text is left out altogether; it is not listed with a mark.
    EXPECT_TRUE(entriesOf(labels, QStringLiteral("Under a cover")).isEmpty());
    EXPECT_EQ(entriesOf(labels, QStringLiteral("Under a touch pane")).size(), 1);
    const auto press = entriesOf(labels, QStringLiteral("Press"));
    ASSERT_EQ(press.size(), 1);
    EXPECT_FALSE(press[0].value(QStringLiteral("enabled")).toBool());

    const auto message = entriesOf(labels, QStringLiteral("The body of a message."));
    ASSERT_EQ(message.size(), 1);
    // For the message body the text only has to lie within the editor; its exact size depends on
    // the document's layout.
    EXPECT_TRUE(QRect(body->mapToGlobal(QPoint()), body->size()).contains(rectOf(message[0], "textRect")));
    EXPECT_EQ(entriesOf(labels, QStringLiteral("In a dialog")).size(), 1);
    const auto digit = entriesOf(labels, QStringLiteral("2"));
    ASSERT_EQ(digit.size(), 1);
    const QRect painted = rectOf(digit[0], "textRect");
    // QRect::right() is the last column inside the rectangle, so the digit ends on column 80 - 9 =
    // 71 of the field, with the margins set above making no difference.
    EXPECT_EQ(painted.right(), field->mapToGlobal(QPoint(field->width() - 9, 0)).x());
    EXPECT_EQ(painted.width(), field->fontMetrics().size(0, QStringLiteral("2")).width());
    // Deleting a child takes it off its parent's list, so the window does not delete it again.
    delete dialog;
}

TEST_F(LabelDump, ARequestFileIsAnsweredAndRemoved) {
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(300, 100));
    if (!window)
        GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
    auto* l = new QLabel(QStringLiteral("Asked for"), window.get());
    l->setGeometry(10, 10, 200, 24);
    l->show();
    QCoreApplication::processEvents();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The file name before the dot has to be the name given to install() below; the answer carries
    // it too, with the ending json.
    const QString request = QDir(folder.path()).filePath(QStringLiteral("Probe.request"));
    // An empty file is enough: its presence is the request. The temporary QFile closes it at the
    // end of the statement.
    QFile(request).open(QIODevice::WriteOnly);
    // Has to be set before install(), which finds the folder through it.
    qputenv("ORVANTA_LABEL_DUMP", folder.path().toLocal8Bit());
    VXLabelDump::install(QStringLiteral("Probe")); // a request already there is answered at once
    // Taken back at once, so later tests in the same process do not see the folder, which is gone
    // after this test.
    qunsetenv("ORVANTA_LABEL_DUMP");
    // No events are processed after install(), so both the removal and the answer must have
    // happened within the call.
    EXPECT_FALSE(QFile::exists(request));
    QFile answer(QDir(folder.path()).filePath(QStringLiteral("Probe.json")));
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    // The answer is a bare JSON array of the same entries that labels() returns, so the same
    // helper can search it.
    const QJsonArray labels = QJsonDocument::fromJson(answer.readAll()).array();
    EXPECT_EQ(entriesOf(labels, QStringLiteral("Asked for")).size(), 1);
}

} // namespace
