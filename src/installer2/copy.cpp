#include "installer2/copy.h"

#include "platform/safe_write.h"

namespace instdun {

namespace {

CopyFault fault_of(platform::WriteError error) {
    switch (error) {
        case platform::WriteError::none: return CopyFault::none;
        case platform::WriteError::no_directory: return CopyFault::not_found;
        case platform::WriteError::is_directory:
        case platform::WriteError::not_permitted: return CopyFault::access_denied;
        case platform::WriteError::disk_full: return CopyFault::disk_full;
        case platform::WriteError::same_as_input:
        case platform::WriteError::other: break;
    }
    return CopyFault::other;
}

}  // namespace

std::string_view fault_text(CopyFault fault) {
    switch (fault) {
        case CopyFault::none: return "";
        case CopyFault::not_found: return "File not found";
        case CopyFault::access_denied: return "Access denied";
        case CopyFault::disk_full: return "Insufficient disk space";
        case CopyFault::other: break;
    }
    return "Read or write error";
}

CopyFault copy_file(const std::string& from, const std::string& to) {
    const platform::CopyResult copy = platform::copy_file(from, to);
    switch (copy.source) {
        case platform::CopyResult::Source::read: break;
        case platform::CopyResult::Source::missing: return CopyFault::not_found;
        case platform::CopyResult::Source::not_permitted: return CopyFault::access_denied;
    }
    // A target whose permission bits could not be set is still copied.
    return fault_of(copy.written);
}

CopyFault write_file(const std::string& to, std::string_view bytes) {
    return fault_of(platform::write_file_atomically(to, bytes));
}

}  // namespace instdun
