/*
 * Puts a label and a font combo box in one row and turns a change of the combo box's current row
 * into familyChange. A family set from outside goes through setFontFamily, which has the combo box
 * remember it and then selects it by way of the setCurrentFamily signal. m_bRefreshing mutes
 * familyChange while the list is rebuilt, because a rebuild resets the selection without a font
 * having been chosen. createFamilyWidget has to run before the rest of the constructor, which uses
 * the label and the combo box it makes.
 */
#include <titler/FamilyToolBox.h>

#include <titler/FontCombox.h>

#include <QHBoxLayout>
#include <QLabel>

const char* const FamilyToolBox::LABEL_REST_STYLE = "QLabel {color:rgb(220, 220, 220); font:24px;}";
const char* const FamilyToolBox::LABEL_DISABLED_STYLE = "QLabel {color:rgb(118, 118, 118); font:24px;}";
const char* const FamilyToolBox::REST_TEXT_STYLE = "color:rgb(0, 0, 0); font:20px;";
const char* const FamilyToolBox::DISABLED_TEXT_STYLE = "color:rgb(40, 40, 40); font:20px;";

FamilyToolBox::FamilyToolBox(QWidget* parent) : QWidget(parent) {
    texttools::registerTypes();
    createFamilyWidget();
    resetInitializeStyle();
    translateText();
    connect(this, SIGNAL(setCurrentFamily(int)), m_pCombox, SLOT(setCurrentIndex(int)));
    connect(m_pCombox, SIGNAL(currentIndexChanged(QString)), this, SLOT(fontFamilyChanged(QString)));
    connect(m_pCombox, SIGNAL(signalShowComboxList(bool)), this, SIGNAL(signalShowComboxList(bool)));
}

FamilyToolBox::~FamilyToolBox() = default;

void FamilyToolBox::createFamilyWidget() {
    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setContentsMargins(LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN);
    m_pLayout->setSpacing(LAYOUT_SPACING);
    m_pLabel = new QLabel(this);
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_DISABLED_STYLE));
    m_pLabel->setEnabled(false);
    m_pLabel->setFixedSize(TYPELABEL_WIDTH, 42);
    m_pLabel->setAlignment(Qt::AlignTop);
    m_pCombox = new FontCombox(this);
    QFont f = m_pCombox->font();
    f.setPixelSize(20);
    m_pCombox->setFont(f);
    m_pCombox->setEditable(false);
    m_pCombox->setFixedSize(FAMILYCOMBOBOX_WIDTH, WIDGET_HEIGHT);
    m_pLayout->addWidget(m_pLabel);
    m_pLayout->addSpacing(SPACING_BEWTEEN_LABEL_AND_FAMILYCOMBOBOX);
    m_pLayout->addWidget(m_pCombox);
    m_pLayout->addSpacing(SPACING_BEWTEEN_FAMILYCOMBOBOX_AND_COLORBUTTON);
}

void FamilyToolBox::translateText() {
    m_pLabel->setText(tr("Font"));
}

void FamilyToolBox::setFontFamily(QString family) {
    // Remembered even if the list lacks the family now, since refreshFontListView looks for it
    // again after each rebuild.
    m_pCombox->setPreviousFamily(family);
    // findText gives -1 for a family that is not listed, which leaves no row selected. The match
    // is case-sensitive, so "kdt" does not find "KDT".
    emit setCurrentFamily(m_pCombox->findText(family, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString FamilyToolBox::getCurrentFontFamily() {
    return m_pCombox->currentText();
}

void FamilyToolBox::modifyComboxItem(bool isAllItems) {
    // The signals arrive synchronously, so row changes made by refreshFontListView reach
    // fontFamilyChanged while the flag is still set.
    m_bRefreshing = true;
    m_pCombox->refreshFontListView(isAllItems);
    m_bRefreshing = false;
}

void FamilyToolBox::importFontFamilyNotify(QString fileName) {
    // The rebuild after an import moves no text to another family, as the mode's rebuild does not.
    m_bRefreshing = true;
    m_pCombox->addImportFontsToApplication(true, false, fileName);
    m_bRefreshing = false;
}

void FamilyToolBox::hideComboxList() {
    m_pCombox->hidePopup();
}

void FamilyToolBox::setWidgetEnabled() {
    m_pCombox->setEnabled(true);
    // Painting a disabled box stores skin state 2, which would outlast setEnabled(true), so the
    // state is put back to 0 here.
    m_pCombox->changeFontState(0);
    m_pCombox->setStyleSheet(QString::fromLatin1(REST_TEXT_STYLE));
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_REST_STYLE));
    m_pLabel->setEnabled(true);
}

void FamilyToolBox::setWidgetDisabled() {
    m_pCombox->setEnabled(false);
    m_pCombox->changeFontState(2);
    m_pCombox->setStyleSheet(QString::fromLatin1(DISABLED_TEXT_STYLE));
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_DISABLED_STYLE));
    m_pLabel->setEnabled(false);
}

// Gives the disabled look only: unlike setWidgetDisabled, it leaves the enabled flag of the combo
// box alone.
void FamilyToolBox::resetInitializeStyle() {
    m_pCombox->changeFontState(2);
    m_pCombox->setStyleSheet(QString::fromLatin1(DISABLED_TEXT_STYLE));
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_DISABLED_STYLE));
    m_pLabel->setEnabled(false);
}

void FamilyToolBox::fontFamilyChanged(QString fontFamily) {
    if (!m_bRefreshing)
        emit familyChange(fontFamily, 0);
}
