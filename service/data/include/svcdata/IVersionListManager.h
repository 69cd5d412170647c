// The version text of the data ("Version.xml").
#pragma once

#include <string>

class IVersionListManager {
public:
    virtual ~IVersionListManager() = default;
    virtual bool initialize(std::wstring path) = 0;
    virtual bool save() = 0;
};
