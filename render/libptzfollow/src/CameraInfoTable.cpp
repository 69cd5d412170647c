// The camera models the tracker knows: lens and imager geometry, zoom table and pan/tilt speed tables.
// Zoom entry k has rate k + 1, speed entry k has code k.
#include "ViscaConverter.h"

#include <cstring>
#include <initializer_list>

namespace CameraControl {
namespace {

struct RowSource {
    CAMERA_TYPE type;
    unsigned char version[2];
    const char* name;
    float wideFocus, widePan, wideTilt, imagerH, imagerV, step;
    std::initializer_list<unsigned> zoom;
    std::initializer_list<float> pan;
    std::initializer_list<float> tilt;
    int panDigits, tiltDigits;
};

#define ZOOM_A                                                                                               \
    {                                                                                                        \
        0, 5850, 8465, 10049, 11153, 11993, 12669, 13235, 13726, 14158, 14546, 14897, 15217, 15507, 15767,   \
            16000, 16192, 16384                                                                              \
    }
#define ZOOM_B                                                                                               \
    { 0, 6530, 9442, 11209, 12441, 13373, 14116, 14728, 15243, 15683, 16059, 16384 }
#define ZOOM_C                                                                                               \
    {                                                                                                        \
        0, 5370, 8721, 10279, 11305, 12072, 12684, 13193, 13630, 14012, 14351, 14656, 14934, 15188, 15423,   \
            15641, 15844, 16035, 16214, 16384                                                                \
    }
#define ZOOM_D                                                                                               \
    { 0, 4416, 6784, 8576, 10048, 11200, 12128, 12960, 13728, 14400, 15008, 15552, 16064, 16384 }
#define ZOOM_E                                                                                               \
    {                                                                                                        \
        0, 5638, 8529, 10336, 11445, 12384, 13011, 13637, 14119, 14505, 14914, 15179, 15493, 15733, 15950,   \
            16119, 16288, 16384                                                                              \
    }
#define ZOOM_F                                                                                               \
    {                                                                                                        \
        0, 5793, 8291, 9768, 10781, 11539, 12141, 12641, 13069, 13446, 13783, 14089, 14368, 14624, 14858,    \
            15069, 15260, 15430, 15580, 15712, 15828, 15929, 16016, 16092, 16158, 16215, 16266, 16310,       \
            16348, 16384                                                                                     \
    }
#define PAN_A                                                                                                \
    {                                                                                                        \
        0, 0.3f, 0.7f, 1, 1.3f, 1.7f, 2, 2.3f, 2.7f, 3, 3.3f, 3.7f, 4.3f, 5.4f, 6.7f, 8.7f, 11.6f, 15,       \
            18.6f, 24.1f, 28.8f, 36, 43.4f, 49.7f, 59.9f                                                     \
    }
#define TILT_A                                                                                               \
    {                                                                                                        \
        0, 0.3f, 0.7f, 1, 1.4f, 1.7f, 2, 2.4f, 2.7f, 3.1f, 3.4f, 3.7f, 4.4f, 5.4f, 6.8f, 8.8f, 11.5f, 14.9f, \
            18.6f, 23.7f, 29.5f, 35.9f, 43.4f, 49.8f, 60                                                     \
    }
#define PAN_B                                                                                                \
    {                                                                                                        \
        0, 0.4f, 0.6f, 0.8f, 1, 1.1f, 1.3f, 1.6f, 1.8f, 2.1f, 2.5f, 3.1f, 3.8f, 5.3f, 6.9f, 8.9f, 11.4f,     \
            14.7f, 18.8f, 23.7f, 29.5f, 36.1f, 43.6f, 51.4f, 61.5f                                           \
    }
#define TILT_B                                                                                               \
    {                                                                                                        \
        0, 0.4f, 1.1f, 0.8f, 1, 1.1f, 1.3f, 1.6f, 1.8f, 2.1f, 2.5f, 3.1f, 3.8f, 5.3f, 6.9f, 8.9f, 11.4f,     \
            14.7f, 18.8f, 23.7f, 29.5f, 36.1f, 43.6f, 51.4f, 61.5f                                           \
    }
#define PT_C                                                                                                 \
    {                                                                                                        \
        0, 0.3f, 0.5f, 0.7f, 0.9f, 1.1f, 1.2f, 1.4f, 1.7f, 2.1f, 2.5f, 3.1f, 3.8f, 5.2f, 6.9f, 9, 11.4f,     \
            14.8f, 18.8f, 23.7f, 29.5f, 35.8f, 43.7f, 50.8f, 60.7f                                           \
    }
#define PAN_E                                                                                                \
    {                                                                                                        \
        0, 1.3f, 1.65f, 2.2f, 3.2f, 5.4f, 11, 16, 21, 27, 31, 35, 40, 47, 49, 54, 56, 62, 64, 69, 72, 79,    \
            84, 90, 100                                                                                      \
    }
#define TILT_E                                                                                               \
    {                                                                                                        \
        0, 1.3f, 1.65f, 2.2f, 3.2f, 5.4f, 11, 16, 21, 27, 31, 35, 40, 47, 49, 54, 56, 62, 64, 69, 72, 79,    \
            84, 90                                                                                           \
    }
#define PAN_F                                                                                                \
    {                                                                                                        \
        0, 1.1f, 1.3f, 1.6f, 2.2f, 2.9f, 6.7f, 11, 23, 24, 27, 41, 43, 47, 49, 54, 57, 62, 64, 69, 72, 80,   \
            84, 91, 101                                                                                      \
    }
#define TILT_F                                                                                               \
    {                                                                                                        \
        0, 1.1f, 1.3f, 1.6f, 2.2f, 2.9f, 6.7f, 11, 16, 26, 29, 31, 34, 50, 52, 54, 57, 62, 64, 69, 72, 80,   \
            84, 91                                                                                           \
    }

CameraInfoTableRow makeRow(const RowSource& s) {
    CameraInfoTableRow row;
    std::memset(&row, 0, sizeof row);
    row.type = s.type;
    CameraInfo& c = row.info;
    c.version_code[0] = s.version[0];
    c.version_code[1] = s.version[1];
    std::strncpy(c.name, s.name, sizeof c.name - 1);
    c.wide_focus = s.wideFocus;
    c.wide_pan_angle = s.widePan;
    c.wide_tilt_angle = s.wideTilt;
    c.imager_horizontal_size = s.imagerH;
    c.imager_vertical_size = s.imagerV;
    c.min_angular_speed_of_morter = s.step;
    int k = 0;
    for (unsigned p : s.zoom) {
        c.zoom_table[k].zoom_rate = (float)(k + 1);
        c.zoom_table[k].zoom_position = p;
        ++k;
    }
    c.zoom_table_size = k;
    k = 0;
    for (float v : s.pan)
        c.pan_speed_table[k] = SpeedParameter{v, k}, ++k;
    c.pan_speed_table_size = k;
    k = 0;
    for (float v : s.tilt)
        c.tilt_speed_table[k] = SpeedParameter{v, k}, ++k;
    c.tilt_speed_table_size = k;
    c.pan_hex_digits = s.panDigits;
    c.tilt_hex_digits = s.tiltDigits;
    return row;
}

struct Table {
    CameraInfoTableRow rows[CAMERA_INFO_TABLE_SIZE];
    Table() {
        const RowSource sources[CAMERA_INFO_TABLE_SIZE] = {
            {CAMERA_TYPE_UNKNOWN,
             {5, 0},
             "(Qira UnKnown)",
             4.6f,
             55.1f,
             30.99375f,
             4.7994256f,
             2.699677f,
             0.06944445f,
             ZOOM_A,
             PAN_A,
             TILT_A,
             5,
             4},
            {CAMERA_TYPE_KMR_2,
             {5, 1},
             "(Qira KMR-2)",
             4.5f,
             60.3f,
             33.91875f,
             5.4599543f,
             2.866582f,
             0.004800768f,
             ZOOM_B,
             PAN_B,
             TILT_B,
             5,
             4},
            {CAMERA_TYPE_KMR_3,
             {5, 5},
             "(Qira KMR-3)",
             3.9f,
             55.2f,
             31.050001f,
             4.0777416f,
             2.166797f,
             0.004237288f,
             ZOOM_C,
             PT_C,
             PT_C,
             5,
             4},
            {CAMERA_TYPE_KMR_4,
             {5, 7},
             "(Qira KMR-4)",
             4.6f,
             55.1f,
             30.99375f,
             4.7994256f,
             2.699677f,
             0.06944445f,
             ZOOM_A,
             PAN_A,
             TILT_A,
             5,
             4},
            {CAMERA_TYPE_KMR_1,
             {5, 11},
             "(Qira KMR-1)",
             5.8f,
             59.6f,
             33.524998f,
             6.6433825f,
             3.7369027f,
             0.004237288f,
             ZOOM_D,
             PT_C,
             PT_C,
             5,
             4},
            {CAMERA_TYPE_LDX_2,
             {5, 14},
             "(Qira LDX-2)",
             4.7f,
             55.4f,
             31.1625f,
             4.93511f,
             2.621212f,
             0.022057869f,
             ZOOM_E,
             PAN_E,
             TILT_E,
             4,
             4},
            {CAMERA_TYPE_LDX_1,
             {5, 15},
             "(Qira LDX-1)",
             4.7f,
             55.4f,
             31.1625f,
             4.93511f,
             2.621212f,
             0.022057869f,
             ZOOM_E,
             PAN_E,
             TILT_E,
             4,
             4},
            {CAMERA_TYPE_TVQ_1,
             {5, 11},
             "(Qira TVQ-1)",
             4.3f,
             65,
             36.5625f,
             5.478804f,
             2.8410563f,
             0.01953125f,
             ZOOM_F,
             PAN_F,
             TILT_F,
             4,
             4},
        };
        for (int i = 0; i < CAMERA_INFO_TABLE_SIZE; ++i)
            rows[i] = makeRow(sources[i]);
    }
};

} // namespace

const CameraInfoTableRow* CameraInfoTable() {
    static const Table table;
    return table.rows;
}

} // namespace CameraControl
