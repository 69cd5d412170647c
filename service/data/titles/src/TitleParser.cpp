#include <titlemodel/TitleParser.h>
#include <titlemodel/TitleParserUtility.h>

#include "TitleXml.h"

#include <cmnfw/ILogManager.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/StoredDocument.h>

#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>

const std::string TitleParser::TITLE_NODE_ROOT = "manifest";
const std::string TitleParser::META_TYPE = "type";
const std::string TitleParser::META_TYPE_VAL_ARCHIVE = "archive";
const std::string TitleParser::META_VERSION = "version";
const std::string TitleParser::META_THUMBNAIL = "thumbnail-small";
const std::string TitleParser::META_THUMBNAIL_BLACK = "thumbnail-black";
const std::string TitleParser::META_THUMBNAIL_BIG = "thumbnail-big";
const std::string TitleParser::META_THUMBNAIL_MID = "thumbnail-mid";
const std::string TitleParser::META_CLIP = "clip";
const std::string TitleParser::META_GAIN = "gain";
const std::string TitleParser::META_DENSITY = "density";
const std::string TitleParser::NODE_BG = "meta-bg";
const std::string TitleParser::META_BG_RESOURCE = "resource";
const std::string TitleParser::META_BG_RESOURCE_BIG = "resource-big";
const std::string TitleParser::META_BG_POSITION_X = "position-X";
const std::string TitleParser::META_BG_POSITION_Y = "position-Y";
const std::string TitleParser::META_BG_POSITION_Z = "position-Z";
const std::string TitleParser::NODE_TEXT_OBJ = "meta-text";
const std::string TitleParser::META_TEXT_OBJ_COUNT = "content-count";
const std::string TitleParser::NODE_TEXT_OBJ_CONTENT = "content";
const std::string TitleParser::META_TEXT_OBJ_TEXT = "text";
const std::string TitleParser::META_TEXT_OBJ_ID = "id";
const std::string TitleParser::META_TEXT_OBJ_POS_X = "position-X";
const std::string TitleParser::META_TEXT_OBJ_POS_Y = "position-Y";
const std::string TitleParser::META_TEXT_OBJ_POS_Z = "position-Z";
const std::string TitleParser::META_TEXT_OBJ_ALIGN = "text-align";
const std::string TitleParser::META_TEXT_OBJ_SHADOW = "text-shadow";
const std::string TitleParser::META_SHADOW_COLOR = "shadow-color";
const std::string TitleParser::META_SHADOW_DIRECTION_X = "shadow-direction-x";
const std::string TitleParser::META_SHADOW_DIRECTION_Y = "shadow-direction-y";
const std::string TitleParser::META_SHADOW_BLUR_RADIUS = "shadow-blur-radius";
const std::string TitleParser::NODE_TEXT_OBJ_ITEM = "text-item";
const std::string TitleParser::META_TEXT_OBJ_ITEM_COUNT = "item-count";
const std::string TitleParser::META_TEXT_OBJ_ITEM_TEXT = "text";
const std::string TitleParser::META_TEXT_FONT = "font";
const std::string TitleParser::META_TEXT_SIZE = "size";
const std::string TitleParser::META_TEXT_COLOR = "color";
const std::string TitleParser::META_TEXT_BOLD = "bold";
const std::string TitleParser::META_TEXT_KERNING = "text-kerning";
const std::string TitleParser::META_TEXT_ITALIC = "text-italic";
const std::string TitleParser::META_TEXT_EDGE = "text-edge";
const std::string TitleParser::META_EDGE_WIDTH = "edge-width";
const std::string TitleParser::META_EDGE_COLOR = "edge-color";
const std::string TitleParser::META_TEXT_DEFAULT_FONT = "default-font";
const std::string TitleParser::ORDER_FILEPATH = ".order.xml";
const std::string TitleParser::ORDER_NODE_ROOT = "manifest";
const std::string TitleParser::ORDER_TYPE = "type";
const std::string TitleParser::ORDER_TYPE_VAL = "order";
const std::string TitleParser::ORDER_INDEX_COUNT = "index-count";
const std::string TitleParser::ORDER_NODE_INDEX = "index";
const std::string TitleParser::ORDER_INDEX_VAL = "value";
const std::string TitleParser::ORDER_INDEX_FILEPATH = "file-path";

std::string TitleParser::getAttribute(TiXmlElement* element, std::string name) {
    return TitleParserUtility::getAttribute(element, name);
}

int TitleParser::getIntAttribute(TiXmlElement* element, std::string name) {
    return TitleParserUtility::getIntAttribute(element, name);
}

double TitleParser::getDoubleAttribute(TiXmlElement* element, std::string name) {
    return TitleParserUtility::getDoubleAttribute(element, name);
}

// ---- reading a title ----

namespace {

// One "text-item": the run's values; the default font only when the file names one.
TextStyle* readRun(TitleParser& p, TiXmlElement* item) {
    TextStyle* run = new TextStyle;
    run->setText(p.getAttribute(item, TitleParser::META_TEXT_OBJ_ITEM_TEXT));
    run->setFontFamily(p.getAttribute(item, TitleParser::META_TEXT_FONT));
    run->setFontSize(p.getIntAttribute(item, TitleParser::META_TEXT_SIZE));
    run->setFontColor(p.getAttribute(item, TitleParser::META_TEXT_COLOR));
    run->setFontBold(p.getIntAttribute(item, TitleParser::META_TEXT_BOLD));
    run->setTextKerning(p.getIntAttribute(item, TitleParser::META_TEXT_KERNING));
    run->setIsTextItalic(p.getIntAttribute(item, TitleParser::META_TEXT_ITALIC));
    run->setIsTextEdge(p.getIntAttribute(item, TitleParser::META_TEXT_EDGE));
    TEdge edge;
    edge.setEdgeWidth(p.getIntAttribute(item, TitleParser::META_EDGE_WIDTH));
    edge.setEdgeColor(p.getAttribute(item, TitleParser::META_EDGE_COLOR));
    run->setTextEdge(edge);
    const std::string font = p.getAttribute(item, TitleParser::META_TEXT_DEFAULT_FONT);
    if (!font.empty())
        run->setAlphaDefaultFontOfInputLanguage(font);
    return run;
}

// One "content": null when it has no text or no run.
TText* readTextObject(TitleParser& p, TiXmlElement* content) {
    const std::string text = p.getAttribute(content, TitleParser::META_TEXT_OBJ_TEXT);
    if (text.empty())
        return nullptr;
    std::unique_ptr<TText> object(new TText);
    object->setText(text);
    object->setXValue(static_cast<float>(p.getDoubleAttribute(content, TitleParser::META_TEXT_OBJ_POS_X)));
    object->setYValue(static_cast<float>(p.getDoubleAttribute(content, TitleParser::META_TEXT_OBJ_POS_Y)));
    object->setZValue(static_cast<float>(p.getDoubleAttribute(content, TitleParser::META_TEXT_OBJ_POS_Z)));
    object->setTextObjectID(p.getIntAttribute(content, TitleParser::META_TEXT_OBJ_ID));
    object->setTextAlign(p.getIntAttribute(content, TitleParser::META_TEXT_OBJ_ALIGN));
    object->setShadowStyle(p.getIntAttribute(content, TitleParser::META_TEXT_OBJ_SHADOW));
    TShadow shadow;
    shadow.setShadowColor(p.getAttribute(content, TitleParser::META_SHADOW_COLOR));
    shadow.setShadowDirectionX(p.getIntAttribute(content, TitleParser::META_SHADOW_DIRECTION_X));
    shadow.setShadowDirectionY(p.getIntAttribute(content, TitleParser::META_SHADOW_DIRECTION_Y));
    shadow.setShadowBlurRadius(p.getDoubleAttribute(content, TitleParser::META_SHADOW_BLUR_RADIUS));
    object->setTextShadow(shadow);
    TiXmlElement* item = content->FirstChildElement(TitleParser::NODE_TEXT_OBJ_ITEM);
    if (!item)
        return nullptr;
    std::vector<TextStyle*> runs;
    for (; item; item = item->NextSiblingElement(TitleParser::NODE_TEXT_OBJ_ITEM))
        runs.push_back(readRun(p, item));
    object->setTextItems(runs);
    return object.release();
}

} // namespace

int TitleParser::readOneTitle(std::string path, Archive* archive) {
    if (!archive)
        return 0;
    // A folder (an item whose name is empty), a special file or a damaged file is no title: left out of
    // the list that asked for it, and said (a title not there at all is said by its list's reader).
    TiXmlDocument doc;
    std::string reason;
    bool missing = false;
    if (!loadStoredDocument(doc, path, reason, &missing)) {
        if (!missing && path.back() != '/')
            LOG_EVENT(3, "TitleParser", 302, "%s cannot be read (%s): it is left out", path.c_str(),
                      reason.c_str());
        return 0;
    }
    TiXmlElement* root = doc.FirstChildElement();
    if (!root)
        return 0;
    // A title that parses but is of another type than this system writes (a value out of its range:
    // 2147483648, -1, nothing) is damaged: left out as an unreadable one, and said.
    if (const char* type = root->Attribute(META_TYPE.c_str()); type && META_TYPE_VAL_ARCHIVE != type) {
        LOG_EVENT(3, "TitleParser", 302, "%s cannot be read (its type is \"%s\", not \"%s\"): it is left out",
                  path.c_str(), type, META_TYPE_VAL_ARCHIVE.c_str());
        return 0;
    }
    archive->setPath(path);
    archive->setVersion(getAttribute(root, META_VERSION));
    archive->setThumbnailSmall(getAttribute(root, META_THUMBNAIL));
    archive->setThumbnailBlack(getAttribute(root, META_THUMBNAIL_BLACK));
    archive->setThumbnailBig(getAttribute(root, META_THUMBNAIL_BIG));
    archive->setThumbnailMiddle(getAttribute(root, META_THUMBNAIL_MID));
    archive->setClip(getAttribute(root, META_CLIP));
    archive->setGain(getAttribute(root, META_GAIN));
    archive->setDensity(getAttribute(root, META_DENSITY));

    TiXmlElement* bg = root->FirstChildElement(NODE_BG);
    if (!bg)
        return 0;
    archive->setBgResource(getAttribute(bg, META_BG_RESOURCE));
    archive->setBgResourceBig(getAttribute(bg, META_BG_RESOURCE_BIG));
    archive->setBgPointX(static_cast<float>(getDoubleAttribute(bg, META_BG_POSITION_X)));
    archive->setBgPointY(static_cast<float>(getDoubleAttribute(bg, META_BG_POSITION_Y)));
    archive->setBgPointZ(static_cast<float>(getDoubleAttribute(bg, META_BG_POSITION_Z)));

    TiXmlElement* texts = root->FirstChildElement(NODE_TEXT_OBJ);
    if (!texts)
        return 0;
    TiXmlElement* content = texts->FirstChildElement(NODE_TEXT_OBJ_CONTENT);
    if (!content)
        return 1; // the archive keeps the text objects it has
    std::vector<TText*> kept;
    for (; content; content = content->NextSiblingElement(NODE_TEXT_OBJ_CONTENT))
        if (TText* object = readTextObject(*this, content))
            kept.push_back(object);
    archive->releaseVectorText();
    archive->setText(kept);
    return 1;
}

// ---- writing a title ----

int TitleParser::writeOneTitle(Archive* archive) {
    if (!archive || archive->getPath().empty())
        return 0;
    TiXmlDocument doc;
    titlexml::declare(doc);
    TiXmlElement* root = new TiXmlElement(TITLE_NODE_ROOT);
    doc.LinkEndChild(root);
    root->SetAttribute(META_TYPE, META_TYPE_VAL_ARCHIVE);
    root->SetAttribute(META_VERSION, archive->getVersion());
    root->SetAttribute(META_THUMBNAIL, archive->getThumbnailSmall());
    root->SetAttribute(META_THUMBNAIL_BLACK, archive->getThumbnailBlack());
    root->SetAttribute(META_THUMBNAIL_BIG, archive->getThumbnailBig());
    root->SetAttribute(META_THUMBNAIL_MID, archive->getThumbnailMiddle());
    root->SetAttribute(META_CLIP, archive->getClip());
    root->SetAttribute(META_GAIN, archive->getGain());
    root->SetAttribute(META_DENSITY, archive->getDensity());

    TiXmlElement* bg = new TiXmlElement(NODE_BG);
    root->LinkEndChild(bg);
    bg->SetAttribute(META_BG_RESOURCE, archive->getBgResource());
    bg->SetAttribute(META_BG_RESOURCE_BIG, archive->getBgResourceBig());
    titlexml::setDouble(bg, META_BG_POSITION_X, archive->getBgPointX());
    titlexml::setDouble(bg, META_BG_POSITION_Y, archive->getBgPointY());
    titlexml::setDouble(bg, META_BG_POSITION_Z, archive->getBgPointZ());

    TiXmlElement* texts = new TiXmlElement(NODE_TEXT_OBJ);
    root->LinkEndChild(texts);
    const std::vector<TText*> objects = archive->getText();
    texts->SetAttribute(META_TEXT_OBJ_COUNT, static_cast<int>(objects.size()));
    for (const TText* object : objects) {
        TiXmlElement* content = new TiXmlElement(NODE_TEXT_OBJ_CONTENT);
        texts->LinkEndChild(content);
        const TShadow* shadow = object->getTextShadow();
        content->SetAttribute(META_TEXT_OBJ_TEXT, object->getText());
        content->SetAttribute(META_TEXT_OBJ_ID, object->getTextObjectID());
        titlexml::setDouble(content, META_TEXT_OBJ_POS_X, object->getXValue());
        titlexml::setDouble(content, META_TEXT_OBJ_POS_Y, object->getYValue());
        titlexml::setDouble(content, META_TEXT_OBJ_POS_Z, object->getZValue());
        content->SetAttribute(META_TEXT_OBJ_ALIGN, object->getTextAlign());
        content->SetAttribute(META_TEXT_OBJ_SHADOW, object->getShadowStyle());
        content->SetAttribute(META_SHADOW_COLOR, shadow->getShadowColor());
        content->SetAttribute(META_SHADOW_DIRECTION_X, shadow->getShadowDirectionX());
        content->SetAttribute(META_SHADOW_DIRECTION_Y, shadow->getShadowDirectionY());
        // The titler stores the blur radius as a whole number.
        const double blur = std::trunc(shadow->getShadowBlurRadius());
        content->SetAttribute(META_SHADOW_BLUR_RADIUS,
                              blur >= INT32_MIN && blur <= INT32_MAX ? static_cast<int>(blur) : 0);
        const std::vector<TextStyle*> runs = object->getTextItems();
        content->SetAttribute(META_TEXT_OBJ_ITEM_COUNT, static_cast<int>(runs.size()));
        for (const TextStyle* run : runs) {
            TiXmlElement* item = new TiXmlElement(NODE_TEXT_OBJ_ITEM);
            content->LinkEndChild(item);
            const TEdge edge = run->getTextEdge();
            item->SetAttribute(META_TEXT_OBJ_ITEM_TEXT, run->getText());
            item->SetAttribute(META_TEXT_FONT, run->getFontFamily());
            item->SetAttribute(META_TEXT_SIZE, run->getFontSize());
            item->SetAttribute(META_TEXT_COLOR, run->getFontColor());
            item->SetAttribute(META_TEXT_BOLD, run->isFontBold());
            item->SetAttribute(META_TEXT_KERNING, run->getTextKerning());
            item->SetAttribute(META_TEXT_ITALIC, run->isTextItalic());
            item->SetAttribute(META_TEXT_EDGE, run->isTextEdge());
            item->SetAttribute(META_TEXT_DEFAULT_FONT, run->getAlphaDefaultFontOfInputLanguage());
            item->SetAttribute(META_EDGE_WIDTH, edge.getEdgeWidth());
            item->SetAttribute(META_EDGE_COLOR, edge.getEdgeColor());
        }
    }
    return titlexml::save(doc, archive->getPath()) ? 1 : 0;
}

// ---- key attributes ----

int TitleParser::modifyAttributeValue(const std::string& path, const std::string& name,
                                      const std::string& value) {
    TiXmlDocument doc;
    std::string reason;
    if (!loadStoredDocument(doc, path, reason))
        return 0;
    TiXmlElement* root = doc.FirstChildElement();
    root->SetAttribute(name, value);
    return titlexml::save(doc, path) ? 1 : 0;
}

int TitleParser::modifyProp(KeyDefine::TITLE_PROP_ID_t id, std::string path, std::string value) {
    switch (id) {
    case KeyDefine::TITLE_PROP_CLIP:
        return modifyClip(path, value);
    case KeyDefine::TITLE_PROP_GAIN:
        return modifyGain(path, value);
    case KeyDefine::TITLE_PROP_DENSITY:
        return modifyDensity(path, value);
    }
    return 0;
}

int TitleParser::modifyClip(std::string path, std::string value) {
    return modifyAttributeValue(path, META_CLIP, value);
}

int TitleParser::modifyGain(std::string path, std::string value) {
    return modifyAttributeValue(path, META_GAIN, value);
}

int TitleParser::modifyDensity(std::string path, std::string value) {
    return modifyAttributeValue(path, META_DENSITY, value);
}

// ---- order files ----

bool TitleParser::isOrderEntryOfFolder(const std::string& folder, const std::string& entry) {
    // A title folder's entries are file names; the user-template folder's name the title file of a
    // template's own sub-folder ("<template>/Titler.xml"). Nothing else: no absolute path, no "..",
    // no empty or "." component, and no link out of the folder.
    const std::string::size_type slash = entry.find('/');
    const std::string sub = slash == std::string::npos ? std::string() : entry.substr(0, slash);
    if (slash == std::string::npos
            ? !PathGuard::checkName(entry)
            : !PathGuard::checkName(sub) || !PathGuard::checkName(entry.substr(slash + 1)))
        return false;
    // What exists on the way must not be a link that leaves the folder; a missing title reads
    // nothing, so it is listed as missing.
    auto present = [](const std::string& path) {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    };
    const std::string full = folder + "/" + entry;
    if (!sub.empty() && present(folder + "/" + sub) && !PathGuard::isWithin(folder, folder + "/" + sub))
        return false;
    return !present(full) || PathGuard::isWithin(folder, full);
}

namespace {
// An order file that cannot be read is said once per process: its folder is read again and again (every
// list refresh, every save), and the reader that can mend it (ArchiveManager) says what it does then.
void tellUnreadableOrder(const std::string& order, const std::string& reason) {
    static std::mutex mutex;
    static std::set<std::string> told;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!told.insert(order).second)
            return;
    }
    LOG_EVENT(3, "TitleParser", 303,
              "%s cannot be read (%s): its folder is read as one without an order file", order.c_str(),
              reason.c_str());
}
} // namespace

std::vector<ArchiveOrder*> TitleParser::readFileOrderInFolder(std::string folder) {
    bool readable = false;
    return readFileOrderInFolder(folder, readable);
}

std::vector<ArchiveOrder*> TitleParser::readFileOrderInFolder(std::string folder, bool& readable) {
    std::vector<ArchiveOrder*> out;
    readable = false;
    try {
        TiXmlDocument doc;
        std::string reason;
        bool missing = false;
        const std::string order = folder + "/" + ORDER_FILEPATH;
        if (!loadStoredDocument(doc, order, reason, &missing)) {
            if (!missing)
                tellUnreadableOrder(order, reason);
            return out;
        }
        TiXmlElement* root = doc.FirstChildElement();
        if (!root)
            return out;
        readable = std::string(root->Value()) == ORDER_NODE_ROOT;
        // An order that parses but is of another type than this system writes (a value out of its range:
        // -1, 2147483648, nothing) is damaged: it is read as an unreadable one, and said. The index values
        // are not checked: the list's order is that of its entries, and an order written from records
        // without an index holds -1.
        const char* type = root->Attribute(ORDER_TYPE.c_str());
        if (readable && type && ORDER_TYPE_VAL != type) {
            readable = false;
            tellUnreadableOrder(order, "its type is \"" + std::string(type) + "\", not \"" + ORDER_TYPE_VAL + "\"");
            return out;
        }
        for (TiXmlElement* index = root->FirstChildElement(ORDER_NODE_INDEX); index;
             index = index->NextSiblingElement(ORDER_NODE_INDEX)) {
            if (!index->Attribute(ORDER_INDEX_VAL.c_str()))
                continue;
            ArchiveOrder* entry = new ArchiveOrder;
            entry->setArchiveIndex(getIntAttribute(index, ORDER_INDEX_VAL));
            const std::string file = getAttribute(index, ORDER_INDEX_FILEPATH);
            if (!file.empty() && !isOrderEntryOfFolder(folder, file)) {
                // The entry would lead every reader and writer of the title out of the library.
                LOG_EVENT(3, "TitleParser", 301,
                          "order file of %s: entry \"%s\" is no file of the folder (%s/%s), skipped",
                          folder.c_str(), file.c_str(), folder.c_str(), file.c_str());
                delete entry;
                continue;
            }
            if (!file.empty())
                entry->setArchivePath(file);
            out.push_back(entry);
        }
    } catch (...) {
        std::cout << "readFileOrderInFolder() Error." << std::endl;
    }
    return out;
}

int TitleParser::writeFileOrderInFolder(std::string folder, std::vector<ArchiveOrder> orders) {
    TiXmlDocument doc;
    titlexml::declare(doc);
    TiXmlElement* root = new TiXmlElement(ORDER_NODE_ROOT);
    doc.LinkEndChild(root);
    root->SetAttribute(ORDER_TYPE, ORDER_TYPE_VAL);
    root->SetAttribute(ORDER_INDEX_COUNT, static_cast<int>(orders.size()));
    for (const ArchiveOrder& order : orders) {
        TiXmlElement* index = new TiXmlElement(ORDER_NODE_INDEX);
        root->LinkEndChild(index);
        index->SetAttribute(ORDER_INDEX_VAL, order.getArchiveIndex());
        index->SetAttribute(ORDER_INDEX_FILEPATH, order.getArchivePath());
    }
    // The new file replaces the old one in one step: the old order stays until the new one exists.
    return titlexml::save(doc, folder + "/" + ORDER_FILEPATH) ? 1 : 0;
}

std::vector<Archive*> TitleParser::getFilsByOrderInFolder(std::string folder) {
    std::vector<Archive*> out;
    std::vector<ArchiveOrder*> orders = readFileOrderInFolder(folder);
    int k = 0;
    for (ArchiveOrder* order : orders) {
        ++k;
        const std::string file = order->getArchivePath();
        if (file.empty()) {
            out.push_back(new Archive);
            continue;
        }
        std::unique_ptr<Archive> archive(new Archive);
        // A name shorter than the ".xml" ending has nothing to cut: the whole name is used.
        archive->setName(file.size() >= 4 ? file.substr(0, file.size() - 4) : file);
        archive->setOrder(std::to_string(k));
        if (readOneTitle(folder + "/" + file, archive.get()) == 1)
            out.push_back(archive.release());
    }
    for (ArchiveOrder* order : orders)
        delete order;
    return out;
}
