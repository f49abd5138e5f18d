// Replacing a file without ever leaving it half written: the new contents go
// to a temporary file beside the target, are flushed to the disk, and the
// temporary file is then renamed over the target. Every writer of the
// programs (data files, the colour table, images, dumps) writes this way, so
// they all refuse the same targets for the same reasons.
//
// The temporary files are named ".NAME.zaftmp-PID-XXXXXX". One left behind by
// a writer that was killed is removed by the next write into its directory,
// once its process is gone or it has lain there for a minute.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class WriteError {
    none,
    no_directory,   // the directory of the file does not exist
    is_directory,   // the name is taken by a directory
    not_permitted,  // the file, or its directory, may not be written by this user
    disk_full,      // no space (or no quota) left
    same_as_input,  // the file is the one the output is made from
    other,          // anything else (an unreadable source, an I/O error, a special file)
};

// A short English phrase for the kind ("permission denied", ...), for the
// programs that report on standard error.
std::string_view write_error_text(WriteError error);

// Fills the open temporary file; false when it could not.
using FileFiller = std::function<bool(int fd)>;

// Replaces `path` (a native path) by what `fill` writes. A symbolic link is
// followed: the file it points to is replaced and the link stays. An existing
// file keeps its permission bits (and, where allowed, its owner); a new one
// gets 0666 less the umask. When `input` is given and names the same file as
// the target (device and inode, through links), nothing is written.
WriteError write_file_atomically(const std::string& path, const FileFiller& fill, const std::string& input = {});
// The same with the whole contents at hand.
WriteError write_file_atomically(const std::string& path, std::string_view bytes, const std::string& input = {});

// What a copy of a file met.
struct CopyResult {
    // The source was read, or it cannot be opened or is not a regular file
    // (missing), or this user may not read it (not_permitted).
    enum class Source { read, missing, not_permitted };
    Source source = Source::read;
    WriteError written = WriteError::other;  // the write of the target, once the source is read
    bool mode_kept = false;                  // the target has the source's permission bits
    bool ok() const { return source == Source::read && written == WriteError::none && mode_kept; }
};

// Copies the regular file `from` to `to` (native paths) through
// write_file_atomically, then gives the target the source's permission bits
// less the umask, so that the programs of a package keep their execute bits.
CopyResult copy_file(const std::string& from, const std::string& to);

// Writes all of `bytes` to `fd`, through interruptions and short writes.
// False with errno set when it cannot.
bool write_all(int fd, std::string_view bytes);

// Whether both native paths name one existing file (same device and inode,
// through symbolic links).
bool same_file(const std::string& a, const std::string& b);

// The file a path finally names when its symbolic links are followed (the
// path itself when it is none); empty after a loop of links.
std::string follow_links(const std::string& path);

// Removes the temporary files of writers that died in `directory`: only
// names of the form above, whose process no longer runs or which are older
// than a minute. Called by every write; open for tests.
void remove_stale_temporaries(const std::string& directory);

// Async-signal-safe: removes the temporary file a write of this process is
// filling at this moment, if any.
void remove_own_temporary();
// Makes SIGTERM, SIGHUP and SIGINT (while no break handler takes it) remove
// the temporary file of a write in progress before they end the process,
// so that a killed command-line program leaves no temporary file behind.
void remove_temporary_on_ending_signals();

// The name prefix of a temporary file for target base name `base`.
std::string temporary_prefix(std::string_view base);

}  // namespace platform
