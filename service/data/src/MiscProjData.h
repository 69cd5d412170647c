// A small per-project record stored in the project's folder as "MiscProjDataB.xml".
#pragma once

#include "BSXML.h"

#include <string>

class MiscProjData {
public:
    // Writes the record into folder; true when the file was written.
    bool saveBsxml(std::string folder);
    // Reads the record from folder; true (and marked loaded) when it was read.
    bool loadBsxml(std::string folder);

    int getIsLoaded() const { return mIsLoaded; }
    int getAux() const { return miAux; }
    void setAux(int aux) { miAux = aux; }

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<MiscProjData>(version);
        ar& BOOST_SERIALIZATION_NVP(miAux);
    }

private:
    int mIsLoaded = 0;
    int miAux = 0;
};
