#include "PanelStateNode.h"

#include <cmnfw/XMLLoader.h>

namespace panelnode {

const char* const kChildren[10] = {"scene", "input", "title1", "title2", "logo1",
                                   "logo2", "aux",   "trans",  "cam",    "effect"};

namespace {

struct Attr {
    const char* element;
    const char* attribute;
};

// Per element, the attributes in the order a file made by the writers carries them.
const Attr kNodeAttrs[] = {
    {"scene", "id"},         {"scene", "input"},     {"scene", "snapshot"},   {"scene", "isSsExist"},
    {"input", "id"},         {"logo1", "id"},        {"logo1", "posX"},       {"logo1", "posY"},
    {"logo1", "isDisplay"},  {"logo1", "isExist"},   {"logo2", "id"},         {"logo2", "posX"},
    {"logo2", "posY"},       {"logo2", "isDisplay"}, {"logo2", "isExist"},    {"title1", "id"},
    {"title1", "posX"},      {"title1", "posY"},     {"title1", "isDisplay"}, {"title1", "isExist"},
    {"title1", "clip"},      {"title1", "gain"},     {"title1", "density"},   {"title2", "id"},
    {"title2", "posX"},      {"title2", "posY"},     {"title2", "isDisplay"}, {"title2", "isExist"},
    {"title2", "clip"},      {"title2", "gain"},     {"title2", "density"},   {"aux", "id"},
    {"aux", "isExist"},      {"aux", "isDisplay"},   {"trans", "id"},         {"trans", "speed"},
    {"trans", "isExist"},    {"trans", "enable"},    {"cam", "snapshot"},     {"cam", "id"},
    {"cam", "isExist"},      {"cam", "isDisplay"},   {"effect", "id"},        {"effect", "isExist"},
    {"effect", "isDisplay"}, {"effect", "size"},
};

const Attr kPipAttrs[] = {
    {"PIP1", "isSsExist"},
    {"PIP1", "snapshot"},
    {"PIP1", "width"},
    {"PIP1", "height"},
    {"PIP1", "input"},
    {"PIP1", "posX"},
    {"PIP1", "posY"},
    {"PIP1", "ColorPickerBoxSize"},
    {"PIP1", "ColorPickerBoxPositionX"},
    {"PIP1", "ColorPickerBoxPositionY"},
    {"PIP1", "isColorCancel"},
    {"PIP1", "isOnlyView"},
    {"PIP1", "clip"},
    {"PIP1", "gain"},
    {"PIP1", "hue"},
    {"PIP1", "density"},
    {"PIP1", "ccClip"},
    {"PIP1", "ccGain"},
    {"PIP1", "ccLum"},
    {"PIP1", "ccSat"},
    {"PIP1", "ccHue"},
    {"PIP1", "ybLum"},
    {"PIP1", "ybClip"},
    {"PIP1", "ybGain"},
    {"PIP1", "isCropOn"},
    {"PIP1", "hundleLeft"},
    {"PIP1", "hundleRight"},
    {"PIP1", "hundleTop"},
    {"PIP1", "hundleButtom"},
    {"PIP1", "reset"},
    {"PIP1", "isResizer"},
    {"PIP1", "size"},
    {"PIP1", "hundleX"},
    {"PIP1", "hundleY"},
    {"PIP2", "isSsExist"},
    {"PIP2", "snapshot"},
    {"PIP2", "width"},
    {"PIP2", "height"},
    {"PIP2", "input"},
    {"PIP2", "posX"},
    {"PIP2", "posY"},
    {"PIP2", "isCropOn"},
    {"PIP2", "isBorderOn"},
    {"PIP2", "hundleLeft"},
    {"PIP2", "hundleRight"},
    {"PIP2", "hundleTop"},
    {"PIP2", "hundleButtom"},
    {"PIP2", "reset"},
    {"PIP2", "isResizer"},
    {"PIP2", "size"},
    {"PIP2", "hundleX"},
    {"PIP2", "hundleY"},
};

void writeList(XMLLoader& loader, const Attr* begin, const Attr* end,
               const std::function<bool(const std::string&, const std::string&, std::string&)>& valueOf) {
    for (const Attr* a = begin; a != end; ++a) {
        std::string value;
        // A child element that is missing drops the value; no element is created.
        if (valueOf(a->element, a->attribute, value))
            loader.setAttribute(a->element, a->attribute, value);
    }
}

} // namespace

void writeAttributes(
    XMLLoader& loader,
    const std::function<bool(const std::string&, const std::string&, std::string&)>& valueOf) {
    writeList(loader, std::begin(kNodeAttrs), std::end(kNodeAttrs), valueOf);
    if (!loader.selectNode("effect"))
        return;
    writeList(loader, std::begin(kPipAttrs), std::end(kPipAttrs), valueOf);
}

bool createNode(XMLLoader& loader, const std::string& name) {
    if (!loader.insertNode(true, "", name) || !loader.selectNode(name))
        return false;
    for (const char* child : kChildren)
        loader.insertNode(true, "", child);
    if (loader.selectNode("effect")) {
        loader.insertNode(true, "", "PIP1");
        loader.insertNode(true, "", "PIP2");
    }
    loader.selectRootNode();
    return loader.selectNode("mainPanel");
}

bool selectNode(XMLLoader& loader, const std::string& name) {
    loader.selectRootNode();
    return loader.selectNode("mainPanel") && loader.selectNode(name);
}

} // namespace panelnode
