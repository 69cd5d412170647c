// Reads a run of same-named elements directly below the root of an older attribute file: the
// first one is found by name, the following ones by moving the loader's cursor to the next sibling
// of that name.
#pragma once

#include <cmnfw/IXMLLoader.h>

#include <string>

class OldFormElementCursor {
public:
    OldFormElementCursor(IXMLLoader& loader, const char* name);
    // True while the cursor stands on an element.
    bool found() const { return mFound; }
    // An attribute of the current element; empty when it is missing.
    std::string attr(const char* attribute) const;
    // Moves to the next sibling of the same name; false when there is none.
    bool next();

private:
    IXMLLoader& mLoader;
    const char* mName;
    bool mFound;
    bool mFirst = true;
};
