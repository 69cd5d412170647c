/*
 * Shows a name and an optional block of description lines in two child labels, cutting text that
 * is too wide with an ellipsis. The number of line feeds in the name selects the layout: none
 * gives a single line in the name label, one gives a name wrapped over up to four rows, two or
 * more give one row per ended line. The rows are extra labels laid over the emptied name label,
 * created on first need and deleted when a name without a line feed is set. m_name holds the text
 * that layout, eliding and editing start from.
 */
#include <vxtoolkit/VXTextLabelWidget.h>

#include <QFontMetrics>

namespace {
constexpr int kNameWidth = 252;
constexpr int kDescriptionWidth = 250;
const char* const kTextSheet = "QLabel { color: rgb(220,220,220) }";

// A text exactly as wide as the limit is kept whole; one of 253 pixels against a limit of 252 is
// elided.
QString fitted(const QString& text, const QFont& font, int width) {
    const QFontMetrics fm(font);
    return fm.horizontalAdvance(text) > width ? fm.elidedText(text, Qt::ElideRight, width) : text;
}
} // namespace

VXTextLabelWidget::VXTextLabelWidget(QString name) : QWidget(nullptr) {
    build(name);
}

VXTextLabelWidget::VXTextLabelWidget(QString name, QVector<QString> description) : QWidget(nullptr) {
    build(name);
    initialDescriptionLabel();
    setDescription(description);
}

void VXTextLabelWidget::build(const QString& name) {
    m_nameLabel = new VXLabel(this);
    // Made for both constructors, so the description setters have a label to write to even when no
    // description was passed in.
    m_descriptionLabel = new QLabel(this);
    initialNameLabel();
    setName(name);
    setAttribute(Qt::WA_TranslucentBackground);
    m_nameLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_descriptionLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_nameLabel->setContentsMargins(0, -4, 0, 0);
    m_descriptionLabel->setContentsMargins(0, -4, 0, 0);
    connect(m_nameLabel, &VXLabel::textEditEnd, this, &VXTextLabelWidget::slotTextEditEnd);
}

VXTextLabelWidget::~VXTextLabelWidget() {
    // The title rows are children of m_nameLabel, so they go first; deleting them after it would
    // free them twice.
    removeLabelToNomal();
    delete m_nameLabel;
    delete m_descriptionLabel;
}

void VXTextLabelWidget::initialNameLabel() {
    m_nameLabel->setFixedHeight(37);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameLabel->setStyleSheet(QString::fromLatin1(kTextSheet));
}

void VXTextLabelWidget::initialDescriptionLabel() {
    m_descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_descriptionLabel->setStyleSheet(QString::fromLatin1(kTextSheet));
}

void VXTextLabelWidget::setName(QString name) {
    m_name = name;
    const int feeds = name.count(QLatin1Char('\n'));
    if (feeds == 0)
        itemName();
    else if (feeds == 1)
        titlerNameOne();
    else
        titlerNameOther();
}

void VXTextLabelWidget::setNameLabelFont(QFont* font) {
    if (!font)
        return;
    m_nameLabel->setFont(*font);
    for (VXLabel* line : m_titleLines)
        if (line)
            line->setFont(*font);
}

void VXTextLabelWidget::setDescription(QVector<QString>& description) {
    m_description = description;
    QString text;
    for (const QString& line : description)
        text += fitted(line, m_descriptionLabel->font(), kDescriptionWidth) + QLatin1Char('\n');
    m_descriptionLabel->setText(text);
}

void VXTextLabelWidget::setDescriptionLabelText(QString text) {
    m_descriptionLabel->setText(fitted(text, m_descriptionLabel->font(), kNameWidth));
}

void VXTextLabelWidget::adjustName(unsigned int width) {
    const QFontMetrics fm(font());
    const int w = static_cast<int>(width);
    // m_name stays unchanged, so a later call with a larger width can bring back the full text.
    m_nameLabel->setText(fm.horizontalAdvance(m_name) < w ? m_name
                                                          : fm.elidedText(m_name, Qt::ElideRight, w));
}

void VXTextLabelWidget::itemName() {
    // Rows left from an earlier multi-row name would otherwise stay on top of the single line.
    removeLabelToNomal();
    m_nameLabel->setText(fitted(m_name, m_nameLabel->font(), kNameWidth));
}

void VXTextLabelWidget::addLabelForTitler() {
    m_nameLabel->setText(QString());
    static const int tops[4] = {2, 34, 66, 98};
    for (int i = 0; i < 4; ++i) {
        auto* line = new VXLabel(m_nameLabel);
        line->setFixedSize(kNameWidth, 33);
        line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line->setFont(m_nameLabel->font());
        line->setContentsMargins(0, -4, 0, 0);
        line->move(0, tops[i]);
        line->show();
        m_titleLines[i] = line;
    }
}

// The first pointer stands for all four rows, since they are created and deleted together. Rows
// without text are set to empty, which clears an earlier name: "a\nb\n" gives a, b, blank, blank.
void VXTextLabelWidget::setLabelForTitler(QString text) {
    if (!m_titleLines[0])
        addLabelForTitler();
    for (int i = 0; i < 3; ++i) {
        const int feed = text.indexOf(QLatin1Char('\n'));
        m_titleLines[i]->setText(feed < 0 ? text : text.left(feed));
        text = feed < 0 ? QString() : text.mid(feed + 1);
    }
    // The fourth row also ends at its line feed, so a fifth line and later ones are dropped.
    const int feed = text.indexOf(QLatin1Char('\n'));
    m_titleLines[3]->setText(feed < 0 ? text : text.left(feed));
}

void VXTextLabelWidget::titlerNameOne() {
    // The line feed becomes a space here, and m_name itself keeps this changed form.
    m_name = m_name.simplified();
    const QFont f = m_nameLabel->font();
    const QFontMetrics fm(f);
    if (fm.horizontalAdvance(m_name) <= kNameWidth) {
        setLabelForTitler(m_name + QLatin1Char('\n'));
        return;
    }
    QString rows;
    int taken = 0;
    QString rest = m_name;
    // If the elided text is 19 characters plus the ellipsis, n is 20 and the next row starts at
    // character 20 of the name. When the rest fits, elidedText() returns it unchanged, so rest
    // becomes empty and the loop ends.
    for (int row = 0; row < 3 && !rest.isEmpty(); ++row) {
        // The ellipsis of the elided text counts as one character of the row: the row ends where
        // the elided text would have shown its ellipsis.
        const int n = fm.elidedText(rest, Qt::ElideRight, kNameWidth).size();
        rows += rest.left(n) + QLatin1Char('\n');
        taken += n;
        rest = m_name.mid(taken);
    }
    if (!rest.isEmpty())
        rows += fitted(rest, f, kNameWidth) + QLatin1Char('\n');
    setLabelForTitler(rows);
}

void VXTextLabelWidget::titlerNameOther() {
    const QFont f = m_nameLabel->font();
    QString rows;
    const QStringList parts = m_name.split(QLatin1Char('\n'));
    // The part after the last line feed is not ended by one and is not shown.
    for (int i = 0; i + 1 < parts.size(); ++i)
        rows += fitted(parts[i].simplified(), f, kNameWidth) + QLatin1Char('\n');
    setLabelForTitler(rows);
}

void VXTextLabelWidget::removeLabelToNomal() {
    // The loop variable is a reference so that the array entry itself becomes null, which
    // setLabelForTitler() and setNameLabelFont() test for.
    for (VXLabel*& line : m_titleLines) {
        delete line;
        line = nullptr;
    }
}

void VXTextLabelWidget::renameName(QString editorName) {
    m_nameLabel->textEdit(m_name, editorName);
}

void VXTextLabelWidget::slotTextEditEnd() {
    // Copied before the signal, so m_name is already current when receivers run.
    m_name = m_nameLabel->getName();
    emit renameNameFinish();
}

void VXTextLabelWidget::ResetTime() {
    m_nameLabel->TimerReset();
}
