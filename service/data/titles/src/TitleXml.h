// Private helpers of the title code: documents printed into memory and written atomically, and
// numbers in the "C" form whatever the process locale.
#pragma once

#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace titlexml {

// Prints the document as the XML library lays it out and replaces the file at path atomically;
// false when printing or writing failed (the previous file is then unchanged).
bool save(const TiXmlDocument& doc, const std::string& path);
// A new document holding the declaration ("1.0", "utf-8", no standalone part).
void declare(TiXmlDocument& doc);
// A floating value in the library's "%g" notation, with "." as decimal point.
void setDouble(TiXmlElement* element, const std::string& name, double value);
// C atof and atoi semantics in the "C" locale.
double toDouble(const char* text);
int toInt(const char* text);

} // namespace titlexml
