// The recordings a crash or a power cut ended. The recording thread removes a clip's "~" marker once
// the file is finished, so a clip that still carries it at the service's next start was cut short:
// it is salvaged with the salvage tool's own path (every whole edit unit kept, index and footer
// written, the header's duration true) before the service takes requests, and the operation log names
// it with the frames it keeps. A clip that cannot be salvaged is kept aside as "<file>.unsalvageable"
// (the log says why), so that no file in the recordings folder claims more than it holds.
#pragma once

#include <string>

namespace recsvc {

class ClipSalvage {
public:
    // folder: the recordings folder, one sub-folder per clip.
    explicit ClipSalvage(std::string folder);
    // Every marked clip salvaged, kept aside or, when it cannot be worked on now, left for the next
    // start; the number of clips found marked.
    int run();

private:
    void salvage(const std::string& clipFolder, const std::string& fileName);
    static std::string keepAside(const std::string& file);

    std::string mFolder;
};

} // namespace recsvc
