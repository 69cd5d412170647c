// CCommandIf: the renderer's door to the video I/O card library. initialise() creates the library
// object, finds the boards, opens the nine video inputs the renderer shows and the switcher board's
// vertical sync, and creates the baseband receive object; the core then starts, stops and waits on
// that object only through this class.
//
// The card emulation is no card: its input boards and the switcher's programme and clean pictures are
// refused (the renderer shows its test pictures for them). Its movie picture is taken: the emulation
// routes what the media player sends to the HPS output into it as the card does, and nothing else
// shows the playing clip on the emulated box.
//
// The library object comes from CreateJ4AvioLib, which the host process provides; tests put another
// factory in with setLibraryFactory.
#pragma once

#include "BbInOut.h"
#include "J4IOTypes.h"

#include <J4Avio/IJ4AvioLib.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace GPURenderer {

class CCommandIf {
public:
    using LibraryFactory = std::function<boost::shared_ptr<J4Avio::IJ4AvioLib>(int videoFormat)>;
    // Test-only: the factory every later initialise() uses; an empty one restores CreateJ4AvioLib.
    static void setLibraryFactory(LibraryFactory factory);

    explicit CCommandIf(std::uint32_t videoFmt);
    virtual ~CCommandIf();
    CCommandIf(const CCommandIf&) = delete;
    CCommandIf& operator=(const CCommandIf&) = delete;

    // initialise() on the card emulation, with its movie picture and vertical sync open.
    static constexpr int MOVIE_PICTURE_ONLY = 1;

    // 0, MOVIE_PICTURE_ONLY, or -1 (no library, the emulation without a movie picture, no vertical
    // sync), -2 (no receive object), -3 (no input board port open).
    int initialise();
    std::vector<bool> getIsResourceEnable() const { return mIsResourceEnable; }

    int cmd_bbinout_init(CardBufferServices* gpuRenderer, bool isUsePBO);
    int cmd_bbinout_start();
    int cmd_bbinout_stop();
    int waitForFSyncMessage();
    int waitForFSyncMessage(DWORD timeoutMs);
    void waitForInitFinishMessage();

    boost::shared_ptr<J4Avio::IJ4AvioVSync> j4_open_sync(U8 slot);
    boost::shared_ptr<J4Avio::IJ4AvioControl> j4_open_misc(U8 slot);
    boost::shared_ptr<J4Avio::IJ4AvioVideo> openResource(U8 slot, U8 resourceType, U8 direction,
                                                         U32 capability, U8 portNumber);

    // The receive object (null before initialise or when it was not created).
    CBbInOut* bbInOut() const { return m_BbInOut.get(); }
    // The resource list as narrowed by the opens.
    const std::vector<_J4AvioResource>& resources() const { return m_vecRsc; }

private:
    int initialiseMoviePicture();

    std::uint32_t m_VideoFmt;
    int m_LogLevel = 4;
    std::shared_ptr<CBbInOut> m_BbInOut;
    boost::shared_ptr<J4Avio::IJ4AvioLib> m_AvioLib;
    boost::shared_ptr<J4Avio::IJ4AvioVideo> m_PgmGui, m_ClnGui, m_HpsGui;
    boost::shared_ptr<J4Avio::IJ4AvioVideo> m_Krb510Port1, m_Krb510Port2, m_Krb511Port1, m_Krb511Port2,
        m_Krb512Port1, m_Krb512Port2;
    boost::shared_ptr<J4Avio::IJ4AvioControl> m_Control;
    boost::shared_ptr<J4Avio::IJ4AvioVSync> m_VSync;
    std::vector<_J4AvioResource> m_vecRsc;
    std::vector<bool> mIsResourceEnable;
};

} // namespace GPURenderer
