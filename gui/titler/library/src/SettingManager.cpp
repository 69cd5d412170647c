#include <titler/SettingManager.h>

#include <cmnfw/AtomicFile.h>
#include <cmnfw/PathManagerEx.h>

#include <QByteArray>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

const std::string SettingManager::SETTING_FILENAME = "/TitlerFontPropertySetting.xml";

namespace {
const char SETTING_ROOT[] = "manifest";
const char SETTING_TYPE[] = "type";
const char SETTING_TYPE_VAL[] = "setting";
const char SETTING_FONT_STYLE[] = "font-style";

// The leading decimal number of an attribute, 0 when it holds none (or is missing).
int leadingInt(const QXmlStreamAttributes& a, const char* name) {
    const QString text = a.value(QLatin1String(name)).toString().trimmed();
    int end = 0;
    if (end < text.size() && (text[end] == '-' || text[end] == '+'))
        ++end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    bool ok = false;
    const int v = text.left(end).toInt(&ok);
    return ok ? v : 0;
}

std::string text(const QXmlStreamAttributes& a, const char* name) {
    return a.value(QLatin1String(name)).toString().toStdString();
}
} // namespace

SettingManager::SettingManager() {
    const std::wstring folder = PathManagerEx::getInstance()->getSystemSettingPath();
    if (!folder.empty())
        mPath = QFile::encodeName(QString::fromStdWString(folder)).toStdString() + SETTING_FILENAME;
}

int SettingManager::loadLastTextParameter(FontStyle* style) {
    if (!style || mPath.empty())
        return 0;
    QFile file(QFile::decodeName(QByteArray::fromStdString(mPath)));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QXmlStreamReader xml(&file);
    // The first element is the root whatever its name; the style is its first "font-style" child.
    if (!xml.readNextStartElement())
        return 0;
    QXmlStreamAttributes found;
    bool have = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String(SETTING_FONT_STYLE)) {
            found = xml.attributes();
            have = true;
            break;
        }
        xml.skipCurrentElement();
    }
    if (!have)
        return 0;
    // The rest of the file must be well-formed too: a broken file loads nothing.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return 0;

    style->setFamily(text(found, "family"));
    style->setSize(leadingInt(found, "size"));
    style->setBold(leadingInt(found, "bold"));
    style->setColor(text(found, "color"));
    style->setItalic(leadingInt(found, "italic"));
    style->setKerning(leadingInt(found, "kerning"));
    style->setAlign(leadingInt(found, "align"));
    style->setShadowStyle(leadingInt(found, "shadow"));
    TShadow shadow;
    shadow.setShadowColor(text(found, "shadow-color"));
    shadow.setShadowDirectionX(leadingInt(found, "shadow-direction-x"));
    shadow.setShadowDirectionY(leadingInt(found, "shadow-direction-y"));
    shadow.setShadowBlurRadius(
        std::trunc(found.value(QLatin1String("shadow-blur-radius")).toString().trimmed().toDouble()));
    style->setShadowPoint(shadow);
    style->setEdge(leadingInt(found, "edge"));
    TEdge edge;
    edge.setEdgeWidth(leadingInt(found, "edge-width"));
    edge.setEdgeColor(text(found, "edge-color"));
    style->setEdgePoint(edge);
    return 1;
}

int SettingManager::saveLastTextParameter(FontStyle* style) {
    if (!style || mPath.empty())
        return 0;
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.setAutoFormatting(true);
    xml.writeStartElement(SETTING_ROOT);
    xml.writeAttribute(SETTING_TYPE, SETTING_TYPE_VAL);
    xml.writeStartElement(SETTING_FONT_STYLE);
    const TShadow* shadow = style->getShadowPoint();
    const TEdge* edge = style->getEdgePoint();
    auto str = [](const std::string& s) { return QString::fromStdString(s); };
    xml.writeAttribute("family", str(style->getFamily()));
    xml.writeAttribute("size", QString::number(style->getSize()));
    xml.writeAttribute("color", str(style->getColor()));
    xml.writeAttribute("bold", QString::number(style->getBold()));
    xml.writeAttribute("italic", QString::number(style->getItalic()));
    xml.writeAttribute("kerning", QString::number(style->getKerning()));
    xml.writeAttribute("align", QString::number(style->getAlign()));
    xml.writeAttribute("shadow", QString::number(style->getShadowStyle()));
    xml.writeAttribute("shadow-color", str(shadow->getShadowColor()));
    xml.writeAttribute("shadow-direction-x", QString::number(shadow->getShadowDirectionX()));
    xml.writeAttribute("shadow-direction-y", QString::number(shadow->getShadowDirectionY()));
    xml.writeAttribute("shadow-blur-radius",
                       QString::number(static_cast<long long>(std::trunc(shadow->getShadowBlurRadius()))));
    xml.writeAttribute("edge", QString::number(style->getEdge()));
    xml.writeAttribute("edge-width", QString::number(edge->getEdgeWidth()));
    xml.writeAttribute("edge-color", str(edge->getEdgeColor()));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    const QByteArray out = "<?xml version=\"" + QByteArray::fromStdString(XML_VERSION) + "\" encoding=\"" +
                           QByteArray::fromStdString(XML_ENCODING) + "\"?>\n" + body;

    // Written whole and synced, the folder after the rename: a cut leaves the old settings or the new.
    return writeFileAtomic(mPath, out.constData(), size_t(out.size())) == 0 ? 1 : 0;
}

std::wstring SettingManager::getImportFontsPath() {
    return PathManagerEx::getInstance()->getFontsPath();
}
