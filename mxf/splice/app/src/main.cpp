// MXFSplice-x64: finishes an MXF file in place, optionally appending the material of a dat file.
#include "AppendRun.h"

#include <mxfsplice/DataSource.h>

#include <boost/make_shared.hpp>

int main(int argc, char** argv) {
    AppendMaterialFactory factory = [](WTQXProductIdentification const& identification, bool fromDataFile,
                                       std::string const& path, bool verbose,
                                       bool extendedUMID) -> boost::shared_ptr<AppendMaterial> {
        return boost::make_shared<AppendMaterialOf<DataSource>>(
            boost::make_shared<DataSource>(identification, fromDataFile, path, verbose, extendedUMID));
    };
    return main_impl(argc, argv, factory);
}
