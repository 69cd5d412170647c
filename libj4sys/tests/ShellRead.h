// Independent readers for the tests of the system files: bash sources a written key=value file, and
// any command's standard output can be taken whole.
#pragma once

#include <fixtures/ShellRead.h>

namespace shellread {

using fixtures::bashVar;
using fixtures::run;

} // namespace shellread
