#include "OldFormElementCursor.h"

OldFormElementCursor::OldFormElementCursor(IXMLLoader& loader, const char* name)
    : mLoader(loader), mName(name) {
    mLoader.selectRootNode();
    mFound = mLoader.selectNode(mName);
    mLoader.selectRootNode();
}

std::string OldFormElementCursor::attr(const char* attribute) const {
    // The first element is read by name (which also places the cursor on it), later ones at the cursor.
    return mFirst ? mLoader.getAttribute(mName, attribute) : mLoader.getNextNodeAttribute(attribute);
}

bool OldFormElementCursor::next() {
    mFirst = false;
    mFound = mLoader.getNextNode(mName);
    return mFound;
}
