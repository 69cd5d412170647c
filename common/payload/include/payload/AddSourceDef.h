// Records of the add-source dialog: the built-in sources the box offers, the sources an operator
// picked, and the outcome of an add.
#pragma once

#include <payload/AddSourceDefDateTime.h>

#include <cstdint>
#include <string>
#include <vector>

namespace AddSourceDef {

// The outcome of an add request.
enum ADDSOURCESTATE : int32_t {
    ADDSOURCE_OK = 0,
    ADDSOURCE_EXISTS = 2,   // a picked source is already in the list; nothing was added
    ADDSOURCE_OVERFLOW = 3, // the list would hold more than it may; nothing was added
};

// One video input of the card: its index 0 to 5, connector and name in the project's setup.
struct _tagVideoInput {
    int32_t index = 0;
    int32_t connector = 0;
    std::wstring name;
};

// One internal source: ("Black", 0) or ("Color Bar", 1).
struct _tagInternalSource {
    std::wstring name;
    int32_t value = 0;
};

struct _tagSourceParam {
    std::vector<_tagVideoInput> videoInputs;
    int32_t videoInputCount = 0;
    int32_t videoInputsSize = 0;
    std::vector<_tagInternalSource> internalSources;
    int32_t internalSourceCount = 0;
    int32_t internalSourcesSize = 0;
};

// Picked source numbers (0 to 5 video inputs, 6 black, 7 colour bar), placed after afterID.
struct _tagAddSourceSelectedParam {
    int32_t clientID = 0;
    int32_t afterID = 0;
    std::vector<int> sources;
    int32_t dataSize = 0;
    int32_t count = 0;
};

// The media player as a source of the input list (target 0) or the AUX list (target 1).
struct _tagAddMediaPlayerSelectedParam {
    int32_t clientID = 0;
    int32_t afterID = 0;
    int32_t target = 0;
};

// One item of the media-file dialog's lists: a titler folder, a title or a logo of its library.
struct _tagMediaFileNode {
    unsigned int id = 0;
    bool isFolder = false;
    std::wstring name;
    int32_t year = 0, month = 0, day = 0;
    unsigned int folderID = 0; // the folder of a titler title
    bool reservedFlag = false;
    std::wstring path;
    std::wstring thumbnailPath;
    int32_t hour = 0, minute = 0, second = 0;
};

struct _tagMediaFileAddNumParam {
    int32_t clientID = 0;
    int32_t start = 0;
    int32_t count = 0;
};

struct _tagMediaFileInfoParam {
    int32_t clientID = 0;
    int32_t start = 0;
    int32_t count = 0;
    int32_t remaining = 0;
    std::vector<_tagMediaFileNode> items;
    int32_t dataSize = 0;
    int32_t itemCount = 0;
};

// Picked library items (by node id), placed after afterID.
struct _tagAddMediaFileSelectedParam {
    int32_t clientID = 0;
    int32_t afterID = 0;
    bool isSkipExisting = false;   // add the others when some are in the list already
    bool isSkipCountCheck = false; // no limit test
    std::vector<int> fileIDs;
    int32_t dataSize = 0;
    int32_t count = 0;
};

struct _tagName {
    std::wstring name;
};

struct _tagAddMediaFileStatusParam {
    ADDSOURCESTATE state = ADDSOURCE_OK;
    int32_t nameCount = 0;
    int32_t dataSize = 0;
    int32_t freeCount = 0;
    std::vector<_tagName> names; // picked items already in the list
};

// Titler archives of a folder, by name, to place after afterID.
struct _tagCreateNewTitlerParam {
    int32_t clientID = 0;
    int32_t afterID = -1;
    std::wstring folder;
    bool isSkipCountCheck = false;
    std::vector<_tagName> titlers;
    int32_t dataSize = -1;
    int32_t count = -1;
};

struct _tagMediaFileUpdateFileID {
    unsigned int fileID = 0;
    unsigned int reserved = 0xFFFFFFFFu;
};

struct _tagAddParam {
    int32_t value1 = 0;
    int32_t value2 = 0;
    bool flag = false;
    std::string block;
    int32_t dataSize = 0;
    int32_t blockCount = 0;
};

} // namespace AddSourceDef
