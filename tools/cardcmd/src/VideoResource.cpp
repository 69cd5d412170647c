// Video resource lookup: one cached video handle per board, reused while it offers the requested
// capability and ports; and the console's input and output numbers as board, port and capability.
#include <cardcmd/CCommandIf.h>

#include <cstdio>

namespace {
constexpr int RESOURCE_VIDEO = 3;
}

boost::shared_ptr<J4Avio::IJ4AvioVideo> CCommandIf::GetVideoResource(int board, int* actual, int port,
                                                                     int capability) {
    if (actual)
        *actual = -1;
    if (board > 3) {
        printf("Slot number too large: %d\n", board);
        return {};
    }
    const std::uint32_t caps = static_cast<std::uint32_t>(capability);
    if (board >= 0 && m_Video[board]) {
        _J4AvioResource info{};
        m_Video[board]->GetResourceInfo(&info);
        const bool capsOk = (info.capability & caps) == caps;
        const bool portOk = port <= 0 || (info.portNumber & port) == port;
        if (capsOk && portOk) {
            if (actual)
                *actual = board;
            return m_Video[board];
        }
        m_Video[board].reset();
    }
    for (const auto& r : m_Resources) {
        if (board >= 0 && r.slotNumber != board)
            continue;
        if (r.resourceType != RESOURCE_VIDEO || r.slotNumber > 3)
            continue;
        if (port > 0 && (r.portNumber & port) != port)
            continue;
        if (caps != 0 && (r.capability & caps) != caps)
            continue;
        const int b = r.slotNumber;
        if (m_Video[b]) {
            if (actual)
                *actual = b;
            return m_Video[b];
        }
        if (!m_Lib)
            return {};
        _J4AvioResource copy = r;
        copy.capability = caps;
        boost::shared_ptr<J4Avio::IJ4AvioVideo> video = m_Lib->OpenVideoResource(&copy);
        if (video) {
            m_Video[b] = video;
            if (actual)
                *actual = b;
        }
        return video;
    }
    return {};
}

boost::shared_ptr<J4Avio::IJ4AvioVideo> CCommandIf::GetInputResource(int* actual) {
    if (actual)
        *actual = -1;
    struct Row {
        int input;
        const char* slot;
        int port;
        std::uint32_t capability;
    };
    static const Row rows[] = {
        {0, "zqm", 0, J4RSC_PGMGUI}, {1, "zqm", 0, J4RSC_CLEANGUI}, {2, "zqm", 0, J4RSC_STREAMING},
        {3, "zqm", 0, J4RSC_HPSGUI}, {16, "k510", 1, J4RSC_SDI},    {17, "k510", 2, J4RSC_SDI},
        {32, "k511", 1, J4RSC_SDI},  {33, "k511", 2, J4RSC_SDI},    {48, "k512", 1, J4RSC_SDI},
        {49, "k512", 2, J4RSC_RGB},
    };
    for (const Row& row : rows) {
        if (row.input != m_iPort)
            continue;
        const int board = SlotFromName(row.slot);
        if (board < 0) {
            if (row.input <= 3)
                printf("Failed: cannot find ZQM\n");
            else if (row.input < 32)
                printf("Failed: cannot find KRB510\n");
            else if (row.input < 48)
                printf("Failed: cannot find KRB511\n");
            else
                printf("Failed: cannot find KRB512\n");
            return {};
        }
        return GetVideoResource(board, actual, row.port, static_cast<int>(row.capability));
    }
    return {};
}

boost::shared_ptr<J4Avio::IJ4AvioVideo> CCommandIf::GetOutputResource(int* actual) {
    if (actual)
        *actual = -1;
    int port = 1;
    std::uint32_t capability = J4RSC_HPS;
    if (m_oPort >= 0 && m_oPort <= 2) {
        port = 0;
        capability = J4RSC_FRAME_MEM;
    } else if (m_oPort == 4 || m_oPort == 5) {
        port = 0;
        capability = J4RSC_LOGO;
    }
    const int board = SlotFromName("zqm");
    if (board < 0) {
        printf("Failed: cannot find ZQM\n");
        return {};
    }
    return GetVideoResource(board, actual, port, static_cast<int>(capability));
}
