// Helpers beneath the title file reader: typed attribute readers, folder listings and the
// conversion of wide paths to file-system bytes.
#pragma once

#include <string>
#include <vector>

class TiXmlElement;

class TitleParserUtility {
public:
    // The attribute's text; empty when the element lacks it.
    static std::string getAttribute(TiXmlElement* element, std::string name);
    // As C's atoi reads it (0 for text without a number, and when absent); out-of-range values are
    // clamped to the int range.
    static int getIntAttribute(TiXmlElement* element, std::string name);
    // As C's atof reads it in the "C" number form; 0 when absent.
    static double getDoubleAttribute(TiXmlElement* element, std::string name);
    // Full paths of the sub-folders whose names do not start with ".", in listing order; empty when
    // the folder cannot be opened.
    static std::vector<std::string> queryChildFolders(std::string folder);
    // Full paths of the entries that are not folders and whose names contain ".xml" (the order file
    // included), in listing order; empty when the folder cannot be opened.
    static std::vector<std::string> queryFilesInFolder(std::string folder);
    // UTF-8 form of a wide path, whatever the locale; empty when the text cannot be encoded.
    static std::string wstring2String(std::wstring text);
};
