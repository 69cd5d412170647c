// A small settings file of last-used values ("TitlerLastPathSetting.xml"): one element per key, the
// value in one attribute. Made for one operation and destroyed after it.
#pragma once

#include <string>

class LastSettingParser {
public:
    static const std::string TEMP_FILENAME;
    static const std::string TEMP_ROOT;
    static const std::string TEMP_TYPE;
    static const std::string TEMP_TYPE_VAL;

    // The file in folder, or in the system setting folder when folder is empty.
    explicit LastSettingParser(std::string folder);

    // Sets the value on the key's element (added when missing); a file that cannot be read is
    // replaced by a new one; a file without a root element is left alone (0). 1 when saved.
    int editTempFile(const std::string& key, const std::string& attribute, const std::string& value);
    // A new file holding only this key; 1 when saved.
    int createTempFile(const std::string& key, const std::string& attribute, const std::string& value);
    // The stored value, or empty.
    std::string getTempAttribute(const std::string& key, const std::string& attribute);

    const std::string& filePath() const { return mFilePath; }

private:
    std::string mFilePath;
};
