// nrt-roundtrip: reads a non-real-time metadata document (a file, or standard input with "-"), parses
// it with the kit's parser, writes the record again with the kit's coder and prints the text.
// Exit status 1 for unreadable or malformed XML, 2 for a document the kit refuses.
#include "NrtSaxReader.h"
#include "NrtTextWriter.h"

#include <wtqx/NonRealTimeMetadata.h>

#include <boost/make_shared.hpp>

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: nrt-roundtrip FILE|-\n";
        return 1;
    }
    std::string document;
    if (std::string(argv[1]) == "-") {
        document.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::cerr << "nrt-roundtrip: cannot open " << argv[1] << "\n";
            return 1;
        }
        document.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto writer = boost::make_shared<nrttest::TextWriter>();
    auto parser = createNonRealTimeMetadataParser(createNonRealTimeMetadataCoder(writer));
    try {
        std::string const error = nrttest::feedText(document, *parser);
        if (!error.empty()) {
            std::cerr << "nrt-roundtrip: " << error << "\n";
            return 1;
        }
    } catch (std::exception const& failure) {
        std::cerr << "nrt-roundtrip: " << failure.what() << "\n";
        return 2;
    }
    std::cout << writer->text;
    return 0;
}
