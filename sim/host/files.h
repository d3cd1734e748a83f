// Files the hosts write: whole or not at all. The text goes into a new temporary file beside
// the target (created exclusively, so no link prepared there is followed), is flushed to the
// disk and then renamed over the target; a reader sees the old file or the new one, never a
// part, and a failure leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

// false with "cannot write PATH: reason" in `error`.
bool FILE_WriteWhole(const std::string& path, std::string_view data, mode_t mode,
                     std::string& error);
// The file's present content (none when it is missing or not a regular file) with `text`
// added, written whole.
bool FILE_AppendWhole(const std::string& path, std::string_view text, mode_t mode,
                      std::string& error);
