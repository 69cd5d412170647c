// The per-project system setup as far as the live scene states use it: where a protected title or
// logo layer keeps its selection, the AUX selection and the AUX lock. ISystemSetup extends it.
#pragma once

#include <payload/KeyDefine.h>

class ISystemSetupLayers {
public:
    virtual ~ISystemSetupLayers() = default;
    virtual int getTitleSelected(KeyDefine::TITLE_NO_t no) = 0;
    virtual void setTitleSelected(KeyDefine::TITLE_NO_t no, int id) = 0;
    virtual bool getIsTitleDisplay(KeyDefine::TITLE_NO_t no) = 0;
    virtual void setIsTitleDisplay(KeyDefine::TITLE_NO_t no, bool display) = 0;
    virtual bool getTitleIsProtected(KeyDefine::TITLE_NO_t no) = 0;
    virtual int getLogoSelected(KeyDefine::LOGO_NO_t no) = 0;
    virtual void setLogoSelected(KeyDefine::LOGO_NO_t no, int id) = 0;
    virtual bool getIsLogoDisplay(KeyDefine::LOGO_NO_t no) = 0;
    virtual void setIsLogoDisplay(KeyDefine::LOGO_NO_t no, bool display) = 0;
    virtual bool getLogoIsProtected(KeyDefine::LOGO_NO_t no) = 0;
    virtual void setAuxSelected(int id) = 0;
    virtual bool getIsLocked() = 0;
    virtual bool save() = 0;
};
