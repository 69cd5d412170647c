// What the text model needs of the edit that shows its text: widths on one line in the edit's font,
// and whether a string takes more than two lines as the edit lays it out.
#pragma once

#include <QString>

class TextEditInterface {
public:
    virtual ~TextEditInterface() {}
    virtual int getStrWidth(const QString& text) = 0;
    virtual bool isOverTwoLines(const QString& text) = 0;
};
