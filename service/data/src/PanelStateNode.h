// The "NEXT" and "PGM" nodes of the older CurrentStatus.xml: their child elements and the order in
// which their attributes appear. The panel status manager fills a new file's nodes with fixed
// defaults and the live states write their records through the same table, so both writers give
// the same layout.
#pragma once

#include <functional>
#include <string>

class XMLLoader;

namespace panelnode {

// Children of a node, in the order they are created.
extern const char* const kChildren[10];

// Writes the attributes of the node that is the loader's current element. valueOf gives the text
// of one attribute, or false to leave it out. The "PIP1"/"PIP2" attributes are written only when
// the node has an "effect" child (the loader's current element is then "effect").
void writeAttributes(XMLLoader& loader,
                     const std::function<bool(const std::string& element, const std::string& attribute,
                                              std::string& value)>& valueOf);

// Appends a node with its children as the last child of the loader's current element, which
// must be "mainPanel"; the current element is then "mainPanel" again.
bool createNode(XMLLoader& loader, const std::string& name);

// Selects root, "mainPanel" and then the node; false when one is missing.
bool selectNode(XMLLoader& loader, const std::string& name);

} // namespace panelnode
