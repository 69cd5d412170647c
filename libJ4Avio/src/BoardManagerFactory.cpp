// The managers each kind of board gets: the KRB and ZQM-52 variants on those boards, the plain ones on
// the PXD-304 (and any other board); the ZQM-52 has no codec chips.
#include "BoardManagers.h"

#include "CAudioMng.h"
#include "CModuleMng.h"
#include "CVideoMng.h"

#include <new>

BoardManagerFactory defaultBoardManagerFactory() {
    BoardManagerFactory f;
    f.video = [](BoardKind kind, CCmdPkt* builder, IZaz142Base* driver) -> IVideoMngFace* {
        switch (kind) {
        case BoardKind::Krb:
            return new (std::nothrow) CVideoMngKrb(builder, driver);
        case BoardKind::Zqm52:
            return new (std::nothrow) CVideoMngZqm(builder, driver);
        default:
            return new (std::nothrow) CVideoMng(builder, driver);
        }
    };
    f.audio = [](BoardKind kind, CCmdPkt* builder, IZaz142Base* driver) -> IAudioMngFace* {
        switch (kind) {
        case BoardKind::Krb:
            return new (std::nothrow) CAudioMngKrb(builder, driver);
        case BoardKind::Zqm52:
            return new (std::nothrow) CAudioMngZqm(builder, driver);
        default:
            return new (std::nothrow) CAudioMng(builder, driver);
        }
    };
    // The codec option word is the system manager's memory-map-configured flag as it stands then.
    f.codec = [](BoardKind kind, CCmdPkt* builder, IZaz142Base* driver, int* configured) -> ICodecMngFace* {
        const int option = configured ? *configured : 0;
        if (kind == BoardKind::Krb)
            return new (std::nothrow) CNathMngKrb(builder, driver, option);
        if (kind == BoardKind::Zqm52)
            return nullptr;
        return new (std::nothrow) CNathMng(builder, driver, option);
    };
    return f;
}
