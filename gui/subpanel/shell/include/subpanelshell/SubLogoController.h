// The logo page's controller, held by the feature controller registry. Its behaviour comes with the sub
// panel's camera and effect views; until then it keeps the selected layer's data.
#pragma once

#include <payload/SubCommonDefine.h>

#include <QObject>

class SubPanelFactory;

class SubLogoController : public QObject {
    Q_OBJECT
public:
    void setSubPanelFactoryInstance(SubPanelFactory* factory) { mFactory = factory; }
    virtual void setLogoInitData(SubCommonDefine::_tagLogoData* data) {
        if (data)
            mData = *data;
    }
    const SubCommonDefine::_tagLogoData& logoData() const { return mData; }

private:
    SubPanelFactory* mFactory = nullptr;
    SubCommonDefine::_tagLogoData mData;
};
