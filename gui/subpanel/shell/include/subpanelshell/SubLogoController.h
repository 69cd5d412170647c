// The logo page's controller, held by the feature controller registry. Its behaviour comes with the sub
// panel's camera and effect views.
#pragma once

#include <QObject>

class SubPanelFactory;

class SubLogoController : public QObject {
    Q_OBJECT
public:
    void setSubPanelFactoryInstance(SubPanelFactory* factory) { mFactory = factory; }

private:
    SubPanelFactory* mFactory = nullptr;
};
