// The run of MXFSplice-x64: verify an existing MXF file against what the kit would write, cut it
// after the last verified edit unit, append the material of an optional dat file, write the footer
// and rewrite header metadata and partition packs in place.
#pragma once

#include "AppendMaterial.h"

#include <wtqx/MXFValueTypes.h>

#include <iosfwd>
#include <string>

// 0, or -1 after any error (written to standard output). `material` makes the dat file's source; an
// empty factory refuses a dat file.
int main_impl(int argc, char** argv, AppendMaterialFactory const& material);

// The usage line, and with full the option texts; program is the leaf of argv[0].
void usage(std::ostream& out, std::string const& program, bool full);
// "Using: Qira MXF Development Kit version 4.0.0.74 released".
void versionLine(std::ostream& out, MXFProductVersion const& version);
// The part after the folder (util::path::pathpart); a trailing separator stays part of it.
std::string pathLeaf(std::string const& path);
