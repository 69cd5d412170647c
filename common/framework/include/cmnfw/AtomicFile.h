// Whole-file writes: every data and configuration file is replaced atomically, so a reader (or the
// next start after a power cut) sees either the old or the new content, never a partial file. Whole-file
// reads of stored files: what lies at a stored file's name may be anything a bad stick or a hand edit
// left there, so only a regular file is read, and only up to a size the system ever writes there.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// 0 on success, a negative errno value on failure (the target is then left as it was).
int writeFileAtomic(const std::string& path, const void* data, size_t len, mode_t mode = 0644);
int writeFileAtomic(const std::string& path, const std::string& bytes, mode_t mode = 0644);
int writeFileAtomic(const std::wstring& path, const std::string& bytes, mode_t mode = 0644);

// What the system ever writes into one stored file: an XML document or a B file (a list at its maximum
// is well under a MiB), and a one-line setting.
constexpr size_t kStoredDocumentLimit = size_t(8) << 20;
constexpr size_t kStoredLineLimit = 4096;
// The whole file at path into bytes, when it is a regular file of at most limit bytes; otherwise false
// and why, in words fit for a log line ("it is a folder", "it is not a regular file", "it is larger than
// 8388608 bytes", or the system's text for the error).
bool readStoredFile(const std::string& path, size_t limit, std::string& bytes, std::string& reason);
