// Kinds and records of the project's item lists (inputs, titles, effects), the file paths of the
// current project's lists, and the automatic chroma-key result that the chroma-key settings take.
#pragma once

#include <payload/SceneCommonDefine.h>

#include <cstdint>
#include <string>

namespace SceneCommonDefine {

// Source kind of an input-list item; stored as its number.
enum emCommonInputType : int32_t {
    COMMON_INPUT_UNKNOW = 0,
    COMMON_INPUT_TITLE_IMAGE = 1,
    COMMON_INPUT_TITLE_RESOURCE = 2,
    COMMON_INPUT_INPUT = 3,
    COMMON_INPUT_COLORBAR = 4,
    COMMON_INPUT_BLACK = 5,
    COMMON_INPUT_MEDIAPLAYER_STILL_IMAGE = 6,
    COMMON_INPUT_MEDIAPLAYER_STILL_RESOURCE = 7,
    COMMON_INPUT_MEDIAPLAYER_STREAMING = 8,
    COMMON_INPUT_MEDIAPLAYER_RECORDING = 9,
    COMMON_INPUT_MEDIAPLAYER_MOVIE = 10,
};

// Kind of a title-list item.
enum emTitleType : int32_t {
    TitleType_unknow = 0,
    TitleType_input = 1,
    TitleType_image = 2,
    TitleType_resource = 3,
    TitleType_colorbar = 4,
    TitleType_black = 5,
};

// Number of foreground windows of an effect-list item.
enum EFFECT_EFFECTTYPE : int32_t { NO_EFFECTTYPE = 0, EFFECTTYPE_SINGLE = 1, EFFECTTYPE_DOUBLE = 2 };

// The old-format file paths of the current project's lists (the effect patterns: their folder).
struct optionPath {
    std::wstring scenePath = L"undefined";
    std::wstring inputPath = L"undefined";
    std::wstring cameraSsPath = L"undefined";
    std::wstring auxPath = L"undefined";
    std::wstring effectPath = L"undefined";
    std::wstring logo1Path = L"undefined";
    std::wstring logo2Path = L"undefined";
    std::wstring title1Path = L"undefined";
    std::wstring title2Path = L"undefined";
    std::wstring transPath = L"undefined";
    std::wstring chromakeyPath = L"undefined";
    std::wstring effectPatternPath = L"undefined";
};

// Result of the automatic chroma key: the requesting client, clip, gain and hue, then the
// colour-cancel values.
struct tagChromakeyAutoInfo {
    int32_t clientID = 0;
    float fClip = 0.0f;
    float fGain = 0.0f;
    float fHue = 0.0f;
    tagSceneItemFGChromakeyCcParam_t ccParam;
};

} // namespace SceneCommonDefine
