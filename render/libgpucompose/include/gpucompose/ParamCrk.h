// The chroma keyer's parameters: modes and switches, key colour, clip, gain, density, crop and
// aperture, colour cancel, Y balance and shadow values, the automatic key's sample area and the
// working values the sampling and the keyer compute. Stored as given (no converted record). The keyer
// draws from a private copy taken with copyToParams, so one frame sees one consistent record.
#pragma once

#include <memory>
#include <mutex>

// Every float field of the record, in record order after the integer fields.
#define PARAMCRK_FLOAT_FIELDS(X)                                                                             \
    X(Clip)                                                                                                  \
    X(Gain)                                                                                                  \
    X(Density)                                                                                               \
    X(CentHue)                                                                                               \
    X(Crop)                                                                                                  \
    X(Angle)                                                                                                 \
    X(CcClip)                                                                                                \
    X(CcGain)                                                                                                \
    X(CcY)                                                                                                   \
    X(CcCb)                                                                                                  \
    X(CcCr)                                                                                                  \
    X(CcLum)                                                                                                 \
    X(CcSat)                                                                                                 \
    X(CcHue)                                                                                                 \
    X(YbLum)                                                                                                 \
    X(YbClip)                                                                                                \
    X(YbGain)                                                                                                \
    X(ShdwClip)                                                                                              \
    X(ShdwGain)                                                                                              \
    X(ShdwDens)                                                                                              \
    X(ShdwThreshold)                                                                                         \
    X(StartX)                                                                                                \
    X(NumX)                                                                                                  \
    X(StartY)                                                                                                \
    X(NumY)                                                                                                  \
    X(SinHue)                                                                                                \
    X(CosHue)                                                                                                \
    X(CcOffset)                                                                                              \
    X(CentY)                                                                                                 \
    X(CentCb)                                                                                                \
    X(CentCr)                                                                                                \
    X(CentYY)                                                                                                \
    X(CentCbCb)                                                                                              \
    X(CentCrCr)                                                                                              \
    X(CentNum)                                                                                               \
    X(OffsetY)                                                                                               \
    X(OffsetH)                                                                                               \
    X(Offset2Y)                                                                                              \
    X(Offset2H)                                                                                              \
    X(Offset3)

// The float accessors below come from the same PARAMCRK_FLOAT_FIELDS list that declares the
// record's float members, so a field and its setter and getter cannot drift apart. A new entry
// X(Foo) yields mFoo, setFoo and getFoo; the two accessors are only declared here and still need
// definitions to link.
class ParamCrk {
public:
    typedef std::shared_ptr<ParamCrk> Ptr;
    // The three enums are unscoped, so their enumerators share the class scope and a name may
    // occur only once among them: a second OFF in MixMode would not compile.
    enum KeyMode : int { INT = 0, LUM = 1, CHROMA = 2 };
    enum MixMode : int { KEY = 0, ADD = 1 };
    // Zero is MANUAL and OFF is 3, so a zeroed record does not mean off; compare with the
    // enumerators instead of testing for non-zero.
    enum AutoChromakey : int { MANUAL = 0, AUTO = 1, HLD = 2, OFF = 3 };

    // Modes and switches are plain ints, and no member has a default initialiser, so a record made
    // with `new Params` holds indeterminate values until they are assigned, while
    // `std::make_shared<Params>()` zeroes it.
    struct Params {
        int mKeyMode;
        int mMixMode;
        int mKeyInv;
        int mColorCancel;
        int mYBalance;
        int mShadowKey;
        int mAutoChromakey;
#define PARAMCRK_DECLARE_FIELD(name) float m##name;
        // Token pasting turns X(Clip) into `float mClip;`, and the list's forty names become forty
        // floats in list order, so reordering the list changes the record's layout.
        PARAMCRK_FLOAT_FIELDS(PARAMCRK_DECLARE_FIELD)
#undef PARAMCRK_DECLARE_FIELD
    };
    // copyToParams takes this handle by reference. The record's mutex does not cover later use of
    // the destination, so a destination shared between threads needs its own protection.
    typedef std::shared_ptr<Params> ParamsPtr;

    ParamCrk();
    ~ParamCrk();
    // Copying the handle member by member would leave two objects with separate mutexes over one
    // record, so neither lock would protect it.
    ParamCrk(const ParamCrk&) = delete;
    ParamCrk& operator=(const ParamCrk&) = delete;

    void init();
    void printParams() const {}
    // The whole record under one lock (a null pointer gets a new record).
    void copyToParams(ParamsPtr& dstParams);

    // The three mode setters take their enum, so a plain int needs a cast at the call; the getters
    // return int, which compares directly with the enumerators.
    void setKeyMode(KeyMode val);
    int getKeyMode();
    void setMixMode(MixMode val);
    int getMixMode();
    void setAutoChromaKey(AutoChromakey val);
    int getAutoChromaKey();
    void setKeyInv(int val);
    int getKeyInv();
    void setColorCancel(int val);
    int getColorCancel();
    void setYBalance(int val);
    int getYBalance();
    void setShadowKey(int val);
    int getShadowKey();

// X(SinHue) gives setSinHue and getSinHue. Values that belong together, such as SinHue and CosHue,
// can come from different updates when read by two getter calls; take them from one copyToParams
// record.
#define PARAMCRK_DECLARE_ACCESSORS(name)                                                                     \
    void set##name(float val);                                                                               \
    float get##name();
    PARAMCRK_FLOAT_FIELDS(PARAMCRK_DECLARE_ACCESSORS)
#undef PARAMCRK_DECLARE_ACCESSORS

private:
    // The pointer to member picks the field, as in `&Params::mKeyInv`, so one body can serve every
    // int field. Its type includes the field's type, hence the separate float pair.
    void setInt(int Params::*field, int val);
    int getInt(int Params::*field);
    void setFloat(float Params::*field, float val);
    float getFloat(float Params::*field);

    // Not recursive: code that already holds it must not call a member that locks it again. It is
    // not mutable either, which is why the getters are not const.
    std::mutex mMutex;
    // Shared with no caller: the public interface hands out single values or a copied record, not
    // this pointer.
    ParamsPtr mParams;
};
