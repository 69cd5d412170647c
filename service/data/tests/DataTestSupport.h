// Shared helpers of the data tests: files, the xmllint reader, log capture.
#pragma once

#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <string>

namespace datatest {

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
bool exists(const std::string& path);
// Runs a shell command line and returns its standard output; status gets the exit status.
std::string run(const std::string& cmd, int* status = nullptr);
// xmllint --noout on the file: true when it is well-formed.
bool xmllintAccepts(const std::string& path);
// xmllint --xpath on the file; the text it prints.
std::string xpath(const std::string& path, const std::string& expr);

} // namespace datatest
