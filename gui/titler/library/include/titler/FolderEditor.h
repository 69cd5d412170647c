// The folder picker's inline name editor and its validator: a one-line field in the tool panels'
// text-box look that holds at most 20 characters and none of the 15 characters a title folder's name
// cannot carry; the validator says whether each edit was accepted, too long or held a forbidden one,
// so that the picker can show the matching hint on the soft keyboard.
#pragma once

#include <QLineEdit>
#include <QRegExp>
#include <QRegExpValidator>

class EditorRegExpValidator : public QRegExpValidator {
    Q_OBJECT
public:
    explicit EditorRegExpValidator(QObject* parent = nullptr);
    EditorRegExpValidator(const QRegExp& rx, QObject* parent = nullptr);

    // The length test comes first: an overlong input that also holds a forbidden character is "long".
    State validate(QString& input, int& pos) const override;

    static constexpr int kMaxLength = 20;

signals:
    void invalidText() const;
    void longText() const;
    void validText() const;
};

class FolderEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit FolderEditor(QWidget* parent = nullptr);

    static const char* const FOLDER_PICKER_REGEXP;
    static const char* const LEFT_IMAGE;
    static const char* const CENTER_IMAGE;
    static const char* const RIGHT_IMAGE;

signals:
    void signalInvalidInput();
    void signalLongInput();
    void signalValidInput();
    void signalEditStateEnd();
    void signalPressedClose();
    void signalPressedEnter();

protected:
    bool event(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QRect getTextRect() const;
    EditorRegExpValidator* mValidator;
};
