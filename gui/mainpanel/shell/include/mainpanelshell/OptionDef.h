// The option pane's vocabulary: the names of its eight lists, the effect pattern thumbnails, the
// styles of its items and the frame images of the pane.
#pragma once

#include <QString>

#include <string>

namespace OptionDef {

namespace OptionType {
// The values double as positions in optionListOf's name table, which returns its index as the list
// number: L"Transition" is found at index 3, which is TRANS. Reordering one without the other
// makes names select the wrong list.
enum OPTIONLIST_TYPE {
    TITLE1 = 0,
    TITLE2 = 1,
    CAMERA = 2,
    TRANS = 3,
    EFFECT = 4,
    LOGO1 = 5,
    LOGO2 = 6,
    AUX = 7
};
}
enum OPTIONBUTTON_TYPE { OPTIONBUTTON_NORMAL = 0, OPTIONBUTTON_SELECTED = 1 };

// The match is case-sensitive and on the whole text, so L"AUX" gives 7 while L"Aux" or L"Title"
// gives -1.
inline const std::wstring CURRENT_STATUS_TITLE1 = L"Title1";
inline const std::wstring CURRENT_STATUS_TITLE2 = L"Title2";
inline const std::wstring CURRENT_STATUS_CAMERA = L"Camera";
inline const std::wstring CURRENT_STATUS_TRANS = L"Transition";
inline const std::wstring CURRENT_STATUS_EFFECT = L"Effect";
inline const std::wstring CURRENT_STATUS_LOGO1 = L"Logo1";
inline const std::wstring CURRENT_STATUS_LOGO2 = L"Logo2";
inline const std::wstring CURRENT_STATUS_AUX = L"AUX";
inline const std::wstring DEFAULT_STATUS = L"";

// The option list a name selects (exact match), -1 for none (DEFAULT_STATUS included).
inline int optionListOf(const std::wstring& name) {
    // Pointers spare a copy of eight strings on each call. A ninth name needs an entry here, an
    // enum value in the same position and a higher loop bound.
    const std::wstring* names[] = {&CURRENT_STATUS_TITLE1, &CURRENT_STATUS_TITLE2, &CURRENT_STATUS_CAMERA,
                                   &CURRENT_STATUS_TRANS,  &CURRENT_STATUS_EFFECT, &CURRENT_STATUS_LOGO1,
                                   &CURRENT_STATUS_LOGO2,  &CURRENT_STATUS_AUX};
    for (int i = 0; i < 8; ++i)
        if (*names[i] == name)
            return i;
    return -1;
}

// The array index is the status and starts at 0, while the image names count from 1: status 1 of
// this pattern reads L":/pinp_type_A_2".
inline const std::wstring EFFECT_TYPE1_PATH[2] = {L":/pinp_type_A_1", L":/pinp_type_A_2"};
inline const std::wstring EFFECT_TYPE2_PATH[3] = {L":/pinp_type_B_1", L":/pinp_type_B_2", L":/pinp_type_B_3"};
inline const std::wstring EFFECT_A_PATH[3] = {L":/pinp_a_1", L":/pinp_a_2", L":/pinp_a_3"};
inline const std::wstring EFFECT_B_PATH[3] = {L":/pinp_b_1", L":/pinp_b_2", L":/pinp_b_3"};
inline const std::wstring EFFECT_C_PATH[3] = {L":/pinp_c_1", L":/pinp_c_2", L":/pinp_c_3"};
inline const std::wstring EFFECT_D_PATH[3] = {L":/pinp_d_1", L":/pinp_d_2", L":/pinp_d_3"};
inline const std::wstring EFFECT_E_PATH[3] = {L":/pinp_e_1", L":/pinp_e_2", L":/pinp_e_3"};
inline const std::wstring EFFECT_F_PATH[3] = {L":/pinp_f_1", L":/pinp_f_2", L":/pinp_f_3"};
inline const std::wstring EFFECT_G_PATH[3] = {L":/pinp_g_1", L":/pinp_g_2", L":/pinp_g_3"};
inline const std::wstring EFFECT_H_PATH[3] = {L":/pinp_h_1", L":/pinp_h_2", L":/pinp_h_3"};
inline const std::wstring EFFECT_I_PATH[3] = {L":/pinp_i_1", L":/pinp_i_2", L":/pinp_i_3"};
// The 12 and 13 in these two names are pattern numbers, not the numbers inside the paths: pattern
// 12 uses the chroma02 images and pattern 13 the chroma01 images.
inline const std::wstring EFFECT_CHROMA12_PATH[2] = {L":/pinp_chroma02_1", L":/pinp_chroma02_2"};
inline const std::wstring EFFECT_CHROMA13_PATH[3] = {L":/pinp_chroma01_1", L":/pinp_chroma01_2",
                                                     L":/pinp_chroma01_3"};

// The thumbnail of an effect pattern (1-13) in a status (0-2); null for a pattern outside 1-13 or a
// status its array has no entry for, and the caller leaves the thumbnail as it was.
inline const std::wstring* effectThumbnail(int patternId, int status) {
    // A pointer to the first path loses the array's length, so the count travels with it and
    // bounds the status.
    struct Row {
        const std::wstring* paths;
        int count;
    };
    // Row order fixes the pattern number, row 0 being pattern 1. A new pattern goes at the end and
    // raises the limit of 13 tested below; a count larger than its array would let the lookup read
    // past it.
    const Row rows[] = {{EFFECT_TYPE1_PATH, 2},   {EFFECT_TYPE2_PATH, 3}, {EFFECT_A_PATH, 3},
                        {EFFECT_B_PATH, 3},       {EFFECT_C_PATH, 3},     {EFFECT_D_PATH, 3},
                        {EFFECT_E_PATH, 3},       {EFFECT_F_PATH, 3},     {EFFECT_G_PATH, 3},
                        {EFFECT_H_PATH, 3},       {EFFECT_I_PATH, 3},     {EFFECT_CHROMA12_PATH, 2},
                        {EFFECT_CHROMA13_PATH, 3}};
    if (patternId < 1 || patternId > 13)
        return nullptr;
    const Row& r = rows[patternId - 1];
    // The limit differs by row: pattern 1 with status 2 fails against a count of 2 and gives null,
    // while pattern 2 with status 2 passes and gives L":/pinp_type_B_3".
    if (status < 0 || status >= r.count)
        return nullptr;
    // Points into the namespace-level arrays, not the local table, so it stays valid after the
    // return and must not be freed by the caller.
    return &r.paths[status];
}

inline const std::wstring EFFECT_BG_PATH = L":/PinP-BG-12";
inline const std::wstring EFFECT_FGL_PATH = L":/PinP-FG-12";

// The leading dot limits the rule to QLabel itself; the lock, protect and skip styles below have
// no dot and reach its subclasses too.
inline const QString POINT_BTN_STYLE = QStringLiteral(".QLabel {color:rgb(220, 220, 220)}");
// The selector is a class name, so renaming the widget class without changing this text silently
// drops the style.
inline const QString OPTION_SCROLL_STYLE =
    QStringLiteral("VXOptionViewWidget{background-color:rgb(38,38,38);border:0px}");
inline const QString LOCK_STYLE_H = QStringLiteral("QLabel { background : url(:/H_Button_lock)}");
inline const QString LOCK_STYLE_L = QStringLiteral("QLabel { background : url(:/L_Button_lock)}");
inline const QString PROTECT_STYLE_H = QStringLiteral("QLabel { background : url(:/H_Button_protect)}");
inline const QString PROTECT_STYLE_L = QStringLiteral("QLabel { background : url(:/L_Button_protect)}");
inline const QString SKIP_STYLE_H = QStringLiteral("QLabel { background : url(:/H_Button_skip)}");
inline const QString SKIP_STYLE_L = QStringLiteral("QLabel { background : url(:/L_Button_skip)}");
inline const QString LOGO_THUMBNAIL_STYLE = QStringLiteral("background-color: black;border:0px");
inline const QString LOGO_TRANSPARENT_IMAGE = QStringLiteral(":/Parts_033");
inline const QString TITLE_THUMBNAIL_STYLE = QStringLiteral("background-color: white;border:0px");
inline const QString TITLE_TRANSPARENT_IMAGE = QStringLiteral(":/Parts_034.png");
inline const QString OTHER_THUMBNAIL_STYLE = QStringLiteral("background-color: white;border:0px");
// Without the ":/" prefix this is a relative file path, not a Qt resource like the other images
// here.
inline const std::wstring DEFAULT_IMAGE = L"images/empty.jpg";
inline const QString DEFAULT_NAME = QStringLiteral("");

inline const QString TOP_LEFT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Upper_Left");
inline const QString TOP_CENTER_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Upper_Center");
inline const QString TOP_RIGHT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Upper_Right");
inline const QString MIDDLE_LEFT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Middle_Left");
inline const QString MIDDLE_CENTER_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Middle_Center");
inline const QString MIDDLE_RIGHT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Middle_Right");
inline const QString BOTTOM_LEFT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Bottom_Left");
inline const QString BOTTOM_CENTER_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Bottom_Center");
inline const QString BOTTOM_RIGHT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Bottom_Right");
inline const QString TOP_LEFT_IMA = QStringLiteral(":/Pane_Tab/Pane_2_Upper_Left");
inline const QString BOTTOM_LEFT_IMA = QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Left");
inline const QString HEADER_IMAGE = QStringLiteral(":/HeaderSeparator/Header_main_2");
inline const QString SEPARATOR_IMAGE = QStringLiteral(":/HeaderSeparator/Separator_h");

} // namespace OptionDef
