// Older-form list files of one whole project, written by hand for the resource-manager tests.
#pragma once

#include "DataTestSupport.h"

#include <string>

inline void writeProjectFiles(const std::string& folder, const std::string& tag) {
    const std::string r = folder + "/ProjectResource/";
    datatest::writeFile(folder + "/Scenes/SceneList.xml", "<root/>");
    datatest::writeFile(folder + "/ProjectResource/Trans.xml", "<root/>");
    datatest::writeFile(r + "AuxList.xml", "<root><aux ID=\"101\" name=\"" + tag +
                                               "\" type=\"PGM\"/>"
                                               "<auxOrder order=\"101,#\"/></root>");
    datatest::writeFile(r + "InputList.xml", "<root><input ID=\"1001\" name=\"" + tag +
                                                 "\" type=\"input\" portNumber=\"0\"/>"
                                                 "<inputOrder order=\"1001,#\"/></root>");
    datatest::writeFile(r + "EffectList.xml",
                        "<root><effect><effectAttribute ID=\"1\" name=\"" + tag +
                            "\" size=\"SMALL\"/><style effectType=\"single\"/>"
                            "<PIP1 defaultPosX=\"33.5\" defaultPosY=\"-20\"/></effect></root>");
    datatest::writeFile(r + "Logo1List.xml", "<root><Logo ID=\"1\" name=\"" + tag +
                                                 "\" path=\"a.png\"/><sort sort=\"1,#\"/></root>");
    datatest::writeFile(r + "Logo2List.xml", "<root/>");
    datatest::writeFile(r + "Title1List.xml", "<root><Title ID=\"101\" Name=\"" + tag +
                                                  "\" Type=\"image\" Path=\"p\"/>"
                                                  "<TitleOrder Order=\"101,#\"/></root>");
    datatest::writeFile(r + "Title2List.xml", "<root/>");
    datatest::writeFile(r + "SystemSetup.xml",
                        "<root><NetWork><IPV4><HostName Name=\"" + tag + "\"/></IPV4></NetWork></root>");
    datatest::writeFile(r + "MediaPlayer.xml", "<root><Movie id=\"1\" name=\"" + tag + "\" path=\"/m/" + tag +
                                                   ".mxf\" type=\"3\" volume=\"194\"/></root>");
    datatest::writeFile(
        r + "ChromakeySetting.xml",
        "<root><Chromakey1><FRGD1><Chromakey clip=\"5\"/><Crop/><SizeAndPosition/></FRGD1></Chromakey1>"
        "<Chromakey2><FRGD1><Chromakey/></FRGD1><FRGD2><Crop/></FRGD2></Chromakey2></root>");
}
