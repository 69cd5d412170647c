// Title files and order files: the format shared with the titler. Element and attribute names, and
// the order of the attributes, are the contract between the two processes.
//
// Every file is replaced atomically: a failed write leaves the previous file as it was and is
// reported.
#pragma once

#include <titlemodel/Archive.h>
#include <titlemodel/ArchiveOrder.h>

#include <payload/KeyDefine.h>

#include <string>
#include <vector>

class TiXmlElement;

class TitleParser {
public:
    static const std::string TITLE_NODE_ROOT;
    static const std::string META_TYPE;
    static const std::string META_TYPE_VAL_ARCHIVE;
    static const std::string META_VERSION;
    static const std::string META_THUMBNAIL;
    static const std::string META_THUMBNAIL_BLACK;
    static const std::string META_THUMBNAIL_BIG;
    static const std::string META_THUMBNAIL_MID;
    static const std::string META_CLIP;
    static const std::string META_GAIN;
    static const std::string META_DENSITY;
    static const std::string NODE_BG;
    static const std::string META_BG_RESOURCE;
    static const std::string META_BG_RESOURCE_BIG;
    static const std::string META_BG_POSITION_X;
    static const std::string META_BG_POSITION_Y;
    static const std::string META_BG_POSITION_Z;
    static const std::string NODE_TEXT_OBJ;
    static const std::string META_TEXT_OBJ_COUNT;
    static const std::string NODE_TEXT_OBJ_CONTENT;
    static const std::string META_TEXT_OBJ_TEXT;
    static const std::string META_TEXT_OBJ_ID;
    static const std::string META_TEXT_OBJ_POS_X;
    static const std::string META_TEXT_OBJ_POS_Y;
    static const std::string META_TEXT_OBJ_POS_Z;
    static const std::string META_TEXT_OBJ_ALIGN;
    static const std::string META_TEXT_OBJ_SHADOW;
    static const std::string META_SHADOW_COLOR;
    static const std::string META_SHADOW_DIRECTION_X;
    static const std::string META_SHADOW_DIRECTION_Y;
    static const std::string META_SHADOW_BLUR_RADIUS;
    static const std::string NODE_TEXT_OBJ_ITEM;
    static const std::string META_TEXT_OBJ_ITEM_COUNT;
    static const std::string META_TEXT_OBJ_ITEM_TEXT;
    static const std::string META_TEXT_FONT;
    static const std::string META_TEXT_SIZE;
    static const std::string META_TEXT_COLOR;
    static const std::string META_TEXT_BOLD;
    static const std::string META_TEXT_KERNING;
    static const std::string META_TEXT_ITALIC;
    static const std::string META_TEXT_EDGE;
    static const std::string META_EDGE_WIDTH;
    static const std::string META_EDGE_COLOR;
    static const std::string META_TEXT_DEFAULT_FONT;
    static const std::string ORDER_FILEPATH;
    static const std::string ORDER_NODE_ROOT;
    static const std::string ORDER_TYPE;
    static const std::string ORDER_TYPE_VAL;
    static const std::string ORDER_INDEX_COUNT;
    static const std::string ORDER_NODE_INDEX;
    static const std::string ORDER_INDEX_VAL;
    static const std::string ORDER_INDEX_FILEPATH;

    // 1 when the file was read (it has "meta-bg" and "meta-text"), else 0. The archive's path is set
    // whenever the file could be parsed.
    int readOneTitle(std::string path, Archive* archive);
    // Writes to the archive's own path; 1 written, 0 not (empty path, or the write failed).
    int writeOneTitle(Archive* archive);
    // Sets one attribute of the file's root element; 1 when the file was saved.
    int modifyAttributeValue(const std::string& path, const std::string& name, const std::string& value);
    // Clip, gain or density by key; 0 for any other key.
    int modifyProp(KeyDefine::TITLE_PROP_ID_t id, std::string path, std::string value);
    int modifyClip(std::string path, std::string value);
    int modifyGain(std::string path, std::string value);
    int modifyDensity(std::string path, std::string value);

    // True when an order file's "file-path" names a file of the folder itself: one file name, or
    // the title file of one sub-folder (a user template's "<name>/Titler.xml"), leading nowhere
    // outside the folder. Order files list nothing else; their readers skip any other entry.
    static bool isOrderEntryOfFolder(const std::string& folder, const std::string& entry);
    // The folder's order entries in document order, those that name no file of the folder left
    // out (logged); owned by the caller.
    std::vector<ArchiveOrder*> readFileOrderInFolder(std::string folder);
    // The same; readable tells an order file that was read (its root is the order's) from one that is
    // missing or not readable XML, which both give no entries.
    std::vector<ArchiveOrder*> readFileOrderInFolder(std::string folder, bool& readable);
    // Replaces the folder's order file; 1 written, 0 not (the old file then stays as it was).
    int writeFileOrderInFolder(std::string folder, std::vector<ArchiveOrder> orders);
    // The titles named in the order file, each numbered by its place there; unreadable ones are left
    // out without renumbering the rest. Owned by the caller.
    std::vector<Archive*> getFilsByOrderInFolder(std::string folder);

    std::string getAttribute(TiXmlElement* element, std::string name);
    int getIntAttribute(TiXmlElement* element, std::string name);
    double getDoubleAttribute(TiXmlElement* element, std::string name);
};
