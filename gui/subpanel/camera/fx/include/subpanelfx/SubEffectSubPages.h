// The five adjustment pages of the effect tab (chroma key, density, crop, border, transformation). Each
// action becomes one or two property changes sent through the effect controller; the pages redraw
// their controls only from the controller's copy, when it signals a change.
#pragma once

#include <subpanelfx/EffectCropPanel.h>
#include <subpanelfx/SubEffectController.h>

#include <subpanelwidgets/PButtons.h>

#include <vxtoolkit/VXWidgets.h>

// Forward declared because this header uses it only by pointer; code that calls into the object
// returned by pad() must include the full definition itself.
class CameraControlPanel;
class QFont;

// What the five pages share: the font, the controller and the ways of sending.
class SubEffectSubPage : public VXCommonWidget {
    Q_OBJECT
public:
    SubEffectSubPage(QFont* font, QWidget* parent);
    void setEffectController(ISubEffectController* controller);
    virtual void changeSystemLanguage() = 0;
    // Takes no argument, so a page reads what it shows from mController. With SubEffectController
    // the getters follow the status record's kind: 2 gives FG2's settings, 0 or 1 gives FG1's.
    // They return pointers into that record, so fetch them anew on each call: one kept across a
    // change of kind still points at the former layer.
    virtual void updateStatus() = 0;

public slots:
    // The controller's two change signals carry no data, so both slots lead to the same full
    // refresh through the virtual updateStatus().
    void slotChangeEffectAllStatus() { updateStatus(); }
    void slotChangeEffectStatus() { updateStatus(); }

protected:
    // One sender per value type: bool, float and int32_t. Only the switch defaults save to true;
    // callers of the other two must decide it for each value.
    void sendSwitch(KeyDefine::FG_PROP_ID_t id, bool value, bool save = true);
    void sendAnalog(KeyDefine::FG_PROP_ID_t id, float value, bool save);
    void sendMode(KeyDefine::FG_PROP_ID_t id, int32_t value, bool save);

    QFont* mFont;
    // Null until setEffectController() is given a controller.
    ISubEffectController* mController = nullptr;
};

class SubEffectSubChromakey : public SubEffectSubPage {
    Q_OBJECT
public:
    SubEffectSubChromakey(QFont* font, QWidget* parent);
    void changeSystemLanguage() override;
    void updateStatus() override;

    PButtonSelectAB* modeSelector() const { return mMode; }
    PButtonSelectAB* ccSelector() const { return mCC; }
    PButtonSelectAB* othersSelector() const { return mOthers; }
    PSliderH* clipSlider() const { return mClip; }
    PSliderH* gainSlider() const { return mGain; }
    PSliderH* hueSlider() const { return mHue; }
    PSliderH* densitySlider() const { return mDensity; }
    PButtonExecute* resetButton() const { return mReset; }

public slots:
    void slotModeButtonSelected(int id);
    void slotCCButtonSelected(int id);
    void slotOnlyViewButtonSelected(int id);
    // The four slider slots share one signature, and its value and flag have the same types as the
    // last two arguments of sendAnalog().
    void slotClipSliderChanged(float value, bool last);
    void slotGainSliderChanged(float value, bool last);
    void slotHueSliderChanged(float value, bool last);
    void slotDensitySliderChanged(float value, bool last);
    void slotResetButtonSelected();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // The control pointers have no default initializer, so the constructor must set each one
    // before an accessor or updateStatus() can use it.
    PButtonSelectAB* mMode;
    PButtonSelectAB* mCC;
    PButtonSelectAB* mOthers;
    PSliderH* mClip;
    PSliderH* mGain;
    PSliderH* mHue;
    QImage mHueNormal;
    QImage mHueDisabled;
    PSliderH* mDensity;
    PButtonExecute* mReset;
    // Page state that begins false with each new page; the controller's interface has no access to
    // it.
    bool mRememberedOthers = false;
};

class SubEffectSubDensity : public SubEffectSubPage {
    Q_OBJECT
public:
    SubEffectSubDensity(QFont* font, QWidget* parent);
    void changeSystemLanguage() override;
    void updateStatus() override;
    // The reversed priority belongs to the whole effect record, not to one layer, so
    // getEffectStatusDensity() does not reach it; getEffectStatus() does.
    PButtonSelectAB* prioritySelector() const { return mPriority; }
    PSliderH* densitySlider() const { return mDensity; }
    PButtonExecute* resetButton() const { return mReset; }

public slots:
    void slotPriorityButtonSelected(int id);
    void slotResetButtonSelected();
    void slotDensitySliderChanged(float value, bool last);

private:
    PButtonSelectAB* mPriority;
    PButtonExecute* mReset;
    PSliderH* mDensity;
};

class SubEffectSubCrop : public SubEffectSubPage {
    Q_OBJECT
public:
    SubEffectSubCrop(QFont* font, QWidget* parent);
    void changeSystemLanguage() override;
    // The panel's setHandle() wants its list as bottom, top, left, right, which is not the order
    // of emCropDirection: index 0 is bottom, while CROP_TOP is 0. The panel takes no values while
    // a handle is held, so a refresh during a drag does not move it.
    void updateStatus() override;
    PButtonSelectAB* onOffSelector() const { return mOnOff; }
    PButtonSelectAB* resetSelector() const { return mResetSel; }
    EffEctConrtrolPanl* panel() const { return mPanel; }

public slots:
    void slotOnOffButtonSelected(int id);
    void slotResetButtonSelected(int id);
    // Matches the panel's signalMove. The direction is not a HUNDLE_TYPE and must not be cast to
    // one: 2 is CROP_RIGHT here but HUNDLE_TOP there.
    void slotCropPanelMove(emCropDirection direction, float value);
    void slotCropPanelRelease();

private:
    PButtonSelectAB* mOnOff;
    // A two-way selector where the other pages have a single reset button, which is why this
    // page's reset slot receives an id.
    PButtonSelectAB* mResetSel;
    EffEctConrtrolPanl* mPanel;
};

class SubEffectSubBorder : public SubEffectSubPage {
    Q_OBJECT
public:
    SubEffectSubBorder(QFont* font, QWidget* parent);
    void changeSystemLanguage() override;
    void updateStatus() override;
    PButtonSelectAB* onOffSelector() const { return mOnOff; }
    PSliderH* widthSlider() const { return mWidth; }
    PSliderH* hueSlider() const { return mHue; }

public slots:
    void slotOnOffButtonSelected(int id);
    void slotResetButtonSelected();
    void slotWidthSliderChanged(float value, bool last);
    void slotLumSliderChanged(float value, bool last);
    void slotSatSliderChanged(float value, bool last);
    void slotHueSliderChanged(float value, bool last);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    PButtonSelectAB* mOnOff;
    PButtonExecute* mReset;
    PSliderH* mWidth;
    PSliderH* mLum;
    PSliderH* mSat;
    PSliderH* mHue;
    // Held by value; both are null images until something is loaded into them.
    QImage mHueNormal;
    QImage mHueDisabled;
};

class SubEffectSubTransform : public SubEffectSubPage {
    Q_OBJECT
public:
    SubEffectSubTransform(QFont* font, QWidget* parent);
    void changeSystemLanguage() override;
    void updateStatus() override;
    PButtonSelectAB* onOffSelector() const { return mOnOff; }
    PSliderH* sizeSlider() const { return mSize; }
    PSliderH* rotationSlider() const { return mRotation; }
    CameraControlPanel* pad() const { return mPad; }

public slots:
    void slotSizeOnOffSelected(int id);
    void slotRotationHVSelected(int id);
    void slotResetButtonSelected();
    void slotSizeSliderValueChanged(float value, bool last);
    void slotRotationSliderValueChanged(float value, bool last);
    // Both axes arrive together as integers, whereas one sendAnalog() call carries a single float
    // for a single property id.
    void slotPositionChanged(int32_t x, int32_t y);
    // Brings no coordinates, unlike slotPositionChanged().
    void slotStopMovement();

private:
    PButtonSelectAB* mOnOff;
    PButtonExecute* mReset;
    PSliderH* mSize;
    PButtonSelectAB* mAngle;
    PSliderH* mRotation;
    CameraControlPanel* mPad;
};
