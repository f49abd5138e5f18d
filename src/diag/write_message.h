// The message of "zafkor\\zafkor" for each way a file write can fail, so that
// every writer (data files, their copies, the colour table, zaftool's outputs)
// tells the technician the same thing for the same fault.
#pragma once

#include "platform/safe_write.h"

namespace write_msg {
inline constexpr int kNotPermitted = 326;  // the file or its directory is write-protected
inline constexpr int kSameAsInput = 327;   // the output would replace its own input
inline constexpr int kDiskFull = 328;
inline constexpr int kIsDirectory = 329;  // the name is taken by a directory
inline constexpr int kNoDirectory = 332;  // the directory of the file does not exist

// The message number for `error`; `otherwise` (the writer's own "cannot be
// written" message) for a fault of no particular kind, 0 for none.
constexpr int message_for(platform::WriteError error, int otherwise) {
    switch (error) {
        case platform::WriteError::none: return 0;
        case platform::WriteError::no_directory: return kNoDirectory;
        case platform::WriteError::is_directory: return kIsDirectory;
        case platform::WriteError::not_permitted: return kNotPermitted;
        case platform::WriteError::disk_full: return kDiskFull;
        case platform::WriteError::same_as_input: return kSameAsInput;
        case platform::WriteError::other: break;
    }
    return otherwise;
}
}  // namespace write_msg
