// The title page's controller, held by the feature controller registry. Its behaviour comes with the sub
// panel's camera and effect views; until then it keeps the selected layer's data.
#pragma once

#include <payload/SubCommonDefine.h>

#include <QObject>

class SubPanelFactory;

class SubTitleController : public QObject {
    Q_OBJECT
public:
    void setSubPanelFactory(SubPanelFactory* factory) { mFactory = factory; }
    virtual void initialize(SubCommonDefine::_tagTitleData data) { mData = data; }
    const SubCommonDefine::_tagTitleData& titleData() const { return mData; }

private:
    SubPanelFactory* mFactory = nullptr;
    SubCommonDefine::_tagTitleData mData;
};
