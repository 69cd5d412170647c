// Every public header of the append tool's parts, compiled with their public include folders only.
#include <mxfsplice/DataFileReader.h>
#include <mxfsplice/DataSource.h>
#include <mxfsplice/SpliceLabels.h>
#include <mxfsplice/WTQXMasterMetadataParser.h>
