// Files on disk for the disk screens: the data file last used, the directory
// last used by the copy screens, directory and file checks, file lists and
// the copy of a data file. Results are 0 or message numbers of
// "zafkor\\\\zafkor".
//
// Paths are the program's own: DOS form (drive letter, backslashes) or native;
// every one is opened through the drive map and matched without regard to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace disk_msg {
inline constexpr int kFileExists = 300;  // question: replace the file?
inline constexpr int kFileMissing = 301;
inline constexpr int kFileUnusable = 302;
inline constexpr int kNoDirectory = 303;
inline constexpr int kNoFiles = 304;
inline constexpr int kDeleteQuestion = 305;
inline constexpr int kDeleteFailed = 306;
inline constexpr int kCopyFailed = 307;
inline constexpr int kSameFile = 308;
inline constexpr int kStartNotFound = 420;
inline constexpr int kStartNotExecutable = 421;
inline constexpr int kStartNoMemory = 422;
inline constexpr int kStartFailed = 423;
inline constexpr int kFormatQuestion = 424;
inline constexpr int kChangeQuestion = 425;
inline constexpr int kMissingQuestion = 426;
inline constexpr int kFormatRefused = 430;
}  // namespace disk_msg

inline constexpr std::size_t kDataFilePathMax = 80;
inline constexpr const char* kDataFileExtension = ".ZAF";

// The full path of the data file last read, written or copied (a name of up
// to 80 characters after a directory of the table; empty after a delete). Its name part is offered as the default.
const std::string& current_data_file();
void put_current_data_file(std::string_view path);
// The directory last used by the copy screens (empty at start).
const std::string& other_directory();
void put_other_directory(std::string_view directory);
// Both back to empty (tests start clean).
void disk_state_reset();

// The name part of a typed file name: drive, directories and extension are
// dropped, so that no typed name reaches outside the directory it is joined to.
std::string file_name_part(std::string_view typed);
// The name to put into a name field for a data file that exists or was
// used ("WORKS.ZAF" -> "WORKS"): a name with further dots keeps its
// extension, so that file_name_part of the field names the same file.
std::string file_field_name(std::string_view file_name);
// The name of the file a path finds on the disk, as the lists show it (its
// letter case may differ from the typed one; CP437).
std::string existing_name(const std::string& path);
// directory + name part of `name` + ".ZAF".
std::string data_file_path(std::string_view directory, std::string_view name);

// A typed directory made complete: blanks and trailing separators dropped
// (not the one of a root), a drive alone given its root, a relative path
// completed from the current directory. Empty for an empty text.
std::string directory_complete(std::string_view text);
// directory_complete, and accepted only when it names an existing directory. 0 with the
// directory (ending with its separator) in `checked`, or 303.
int directory_check(std::string_view text, std::string& checked);
// Mode 1 and the file exists: 300; mode 0 and it does not exist: 301; else 0.
int file_exists_check(int mode, std::string_view path);
// Copies source to target in blocks of 512 bytes through a temporary file
// beside the target that then replaces it: 0, 308 (both name the same file),
// a message of write_msg (the target write-protected, disk full, ...) or 307
// (either cannot be opened, read or written otherwise).
int data_file_copy(std::string_view source, std::string_view target);
// Whether both paths name one file (also through other letter cases, "..",
// or links).
bool same_data_file(std::string_view a, std::string_view b);
// Whether the file may be deleted: 0, 326 (write_msg::kNotPermitted) when the
// file or its directory is write-protected, as a data file Save would not
// replace, or 306 when it cannot be found.
int data_file_delete_check(std::string_view path);
// Deletes the file: 0, 326 as data_file_delete_check refuses it, or 306.
int data_file_delete(std::string_view path);

// The entries of a directory, sorted by name. Data files: the files whose
// name ends in ".ZAF" (any case). All: every file and sub-directory, the
// directories with the directory's separator appended. Names that begin with
// a full stop (the system's hidden files) are left out. False when the
// directory cannot be read.
enum class FileList { DataFiles, All };
bool file_list(std::string_view directory, FileList kind, std::vector<std::string>& names);

// The drive letter of a DOS-form path (upper case), or 0 when it has none.
char path_drive(std::string_view path);
