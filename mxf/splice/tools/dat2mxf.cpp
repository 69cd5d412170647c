// dat2mxf: writes an MXF file from a dat file through the kit's driver and writer, the way the append
// tool appends material. With --edit-units N it stops after N edit units and leaves the file without
// its footer, as an interrupted recording leaves it (the salvage tests' material).
#include <mxfsplice/DataSource.h>

#include <wtqx/WTQXDriver.h>
#include <wtqx/WTQXWriter.h>
#include <wtqxutil/Path.h>

#include <boost/make_shared.hpp>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <langinfo.h>
#include <string>

namespace {

char const Usage[] = "usage: dat2mxf [--verbose] [--edit-units N] dat-file mxf-file\n";

struct Options {
    std::string dat;
    std::string mxf;
    bool verbose = false;
    long editUnits = -1; // -1: the whole material, with its footer
};

bool parse(int argc, char** argv, Options& o) {
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        std::string const option = argv[i];
        if (option == "--verbose") {
            o.verbose = true;
        } else if (option == "--edit-units" && i + 1 < argc) {
            char* end = nullptr;
            o.editUnits = std::strtol(argv[++i], &end, 10);
            if (*argv[i] == '\0' || *end != '\0' || o.editUnits < 0)
                return false;
        } else {
            return false;
        }
    }
    if (argc - i != 2)
        return false;
    o.dat = argv[i];
    o.mxf = argv[i + 1];
    return true;
}

WTQXProductIdentification identification() {
    WTQXProductIdentification id;
    id.companyName = L"Orvanta";
    id.productName = L"dat2mxf";
    id.versionString = L"1.0";
    id.productVersion.majorVersion = 1;
    id.productVersion.releaseVersion = 1;
    return id;
}

int run(Options const& o) {
    std::string const dat =
        o.dat.empty() || o.dat[0] == '/' ? o.dat : util::path::combine(util::path::cwd(), o.dat);
    auto source = boost::make_shared<DataSource>(identification(), true, dat, o.verbose, false);
    source->initialize();

    auto out = boost::make_shared<std::ofstream>(o.mxf, std::ios::binary | std::ios::trunc);
    if (!*out) {
        std::cerr << "dat2mxf: cannot open " << o.mxf << "\n";
        return 1;
    }
    boost::shared_ptr<WTQXDriver> driver = createWTQXDriver(source);
    boost::shared_ptr<WTQXWriter> writer = createWTQXWriter(out);
    if (o.editUnits < 0) {
        driver->write(writer);
    } else {
        driver->start(writer);
        for (long n = 0; n < o.editUnits && source->nextEditUnit(); ++n)
            driver->writeEditUnit();
    }
    out->flush();
    if (!*out) {
        std::cerr << "dat2mxf: cannot write " << o.mxf << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << Usage;
        return 2;
    }
    try {
        return run(options);
    } catch (std::exception const& e) {
        std::cerr << "dat2mxf: " << e.what() << "\n";
        return 1;
    }
}
