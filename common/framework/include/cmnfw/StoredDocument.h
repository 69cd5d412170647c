// A stored XML document read as TinyXML reads a file (whole, its line ends made "\n"), but only when it
// is a regular file of a document's size: what lies at its name may be anything a bad stick or a hand
// edit left there.
#pragma once

#include <string>

class TiXmlDocument;

// True when doc holds the document of path with a root element; otherwise false and why, in words fit
// for a log line, and (where given) whether nothing is there at all. The document's value is the path,
// as after the library's own load.
bool loadStoredDocument(TiXmlDocument& doc, const std::string& path, std::string& reason,
                        bool* missing = nullptr);
