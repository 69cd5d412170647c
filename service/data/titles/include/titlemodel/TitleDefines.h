// Names shared by every part of the title code (back-end and titler): XML declaration values, path
// separator, the defaults of a new title and the names of the preset template folders.
#pragma once

#include <string>

inline const std::string STR_EMPTY = "";
inline const std::string STR_SLASH = "/";
inline const std::string XML_VERSION = "1.0";
inline const std::string XML_ENCODING = "utf-8";
inline const std::string DEFAULT_TEXT = "Title Goes Here";
inline const std::string DEFAULT_CLIP = "0";
inline const std::string DEFAULT_GAIN = "0";
inline const std::string DEFAULT_DENSITY = "100";
inline const std::string DEFAULT_FONT_FAMILY = "KDT";
inline const std::string DEFAULT_FONT_CORLOR = "#FFFFFF";
inline const std::string DEFAULT_SHADOW_COLOR = "#123123";
inline const std::string DEFAULT_EDGE_COLOR = "#000000";
inline const std::string TEMPLATE_RES_EN = "/templates_en";
inline const std::string TEMPLATE_RES_CHS = "/templates_chs";
