// One entry of a title folder's order file: the stored index and the title file relative to the
// folder. The entry's place in the file, not its index, is the title's display position.
#pragma once

#include <string>

class ArchiveOrder {
public:
    ArchiveOrder() = default;
    ArchiveOrder(const ArchiveOrder&) = default;
    ArchiveOrder& operator=(const ArchiveOrder&) = default;
    ~ArchiveOrder() = default;

    int getArchiveIndex() const { return mArchiveIndex; }
    void setArchiveIndex(int index) { mArchiveIndex = index; }
    std::string getArchivePath() const { return mArchivePath; }
    void setArchivePath(const std::string& path) { mArchivePath = path; }

private:
    int mArchiveIndex = -1;
    std::string mArchivePath;
};
