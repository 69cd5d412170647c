// Whole-file writes: every data and configuration file is replaced atomically, so a reader (or the
// next start after a power cut) sees either the old or the new content, never a partial file.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// 0 on success, a negative errno value on failure (the target is then left as it was).
int writeFileAtomic(const std::string& path, const void* data, size_t len, mode_t mode = 0644);
int writeFileAtomic(const std::string& path, const std::string& bytes, mode_t mode = 0644);
int writeFileAtomic(const std::wstring& path, const std::string& bytes, mode_t mode = 0644);
