// The build-time painters' one way of drawing a picture from a row of a skin table. A row names the
// picture's resource path, size and colour, then what the picture is:
//
//   <path> <w> <h> <rrggbb|none>                          a flat fill: frames, slices, backgrounds
//   <path> <w> <h> <rrggbb> icon <name>[@<size>] [on <rrggbb>] [in <x> <y> <w> <h>] [stretch]
//       the icon theme's picture of that name, fitted into the box (the whole picture by default;
//       stretched to it with "stretch"), tinted in the colour, on a clear ground or on the given fill
//   <path> <w> <h> <rrggbb> text <label> [on <rrggbb>] [px <size>] [bold] [font <family>]
//                                        [narrow <percent>] [shadow <dx> <dy> <rrggbb>] [in <x> <y> <w> <h>]
//                                        [inset <n>]
//       a tag or sign: the label ("..." where it holds spaces; "\n" breaks it into lines) in the panel's
//       font and the colour; "narrow" draws the letters that share of their width (a long word kept whole
//       in a square tag at a size that reads); "inset" keeps a clear margin of n pixels round the ground
//       (tags that stand side by side)
//   <path> <w> <h> <rrggbb> hue                           the hue range, red to red from left to right,
//                                                         at the colour's saturation and value
//   <path> <w> <h> <rrggbb> checker <rrggbb> <n>          n x n squares, the first colour top left
//   <path> <w> <h> <rrggbb> box <n> [on <rrggbb>]         an outline n pixels wide in the colour (an
//                                                         empty check box), on a clear ground or the fill
//
// An icon's picture comes from the theme folder as an SVG (line drawings at the theme's 22, 32 and 16
// pixel sizes first) and is drawn through QtSvg; only its shape is kept, so one theme gives every
// panel its own palette.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

namespace skindraw {

struct Row {
    QString path;
    int width = 0;
    int height = 0;
    QColor colour;        // invalid for "none"
    QString kind;         // flat, icon, text, hue, checker, box
    QString name;         // the icon's name or the label
    int iconSize = 0;     // the theme's size folder asked for (icon@size), 0 for the best one
    bool stretch = false; // icon: fills the box, its shape drawn out (a pause sign into a narrow box)
    QColor ground;        // the fill under an icon or text; invalid for a clear ground
    int inset = 0;        // text: the clear margin round the ground
    QRect box;            // where an icon or text goes; empty for the whole picture
    int pixelSize = 0;    // text: 0 fits the box
    bool bold = false;
    int narrow = 100;    // text: the letters' width, in percent of the font's own
    QString family;      // text: empty for the panel's font
    QPoint shadow;       // text: the shadow's offset
    QColor shadowColour; // text: invalid for no shadow
    QColor second;       // checker
    int cell = 0;        // checker: the square's side; box: the outline's width
};

struct Theme {
    QString iconFolder; // an icon theme's folder (index.theme and its size folders)
    QString family;     // the panel font's family
};

// Splits a line of a table into words; "..." is one word. Gives no words for a comment or blank line.
QStringList words(const QString& line);
// Reads a row from its words; on failure says why in *error.
bool parse(const QStringList& words, Row* row, QString* error);
// The theme's SVG file for an icon name (empty when the theme has none).
QString iconFile(const QString& folder, const QString& name, int size, int wanted);
// Draws the row's picture; on failure (an icon the theme lacks) says why in *error.
QImage draw(const Row& row, const Theme& theme, QString* error);

} // namespace skindraw
