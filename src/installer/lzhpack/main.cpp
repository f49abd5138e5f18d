// lzhpack: builds an LZH archive of stored members for the distribution kit.
//
//   lzhpack ARCHIVE SOURCE...
//
// A SOURCE that is a directory adds every regular file below it, stored by
// its path relative to that directory, in name order; NAME=FILE adds FILE
// stored as NAME. The archive is written anew.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "installer/lzhpack/lzh_writer.h"

namespace {

namespace fs = std::filesystem;

// One file to pack: the name it gets in the archive and the path it is read from, which need not
// resemble each other.
struct Source {
    std::string stored;
    fs::path file;
};

bool read_member(const Source& source, lzh::Member& member) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file passes and its target's contents
    // are stored. Directories and devices are refused before an attempt to open them.
    if (::stat(source.file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(source.file, std::ios::binary);
    if (!in) return false;
    member.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    member.name = source.stored;
    // The regular-file type bits plus the twelve permission bits: a file with permissions 0755
    // gets mode 0100755.
    member.mode = static_cast<std::uint16_t>(S_IFREG | (st.st_mode & 07777));
    member.mtime = static_cast<std::uint32_t>(st.st_mtime);
    return true;
}

bool collect(const std::string& argument, std::vector<Source>& sources) {
    if (const auto equals = argument.find('='); equals != std::string::npos) {
        sources.push_back({argument.substr(0, equals), argument.substr(equals + 1)});
        return true;
    }
    std::error_code error;
    if (!fs::is_directory(argument, error)) return false;
    std::vector<Source> found;
    for (fs::recursive_directory_iterator it(argument, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error))
            found.push_back({fs::relative(it->path(), argument).generic_string(), it->path()});
    }
    if (error) return false;
    std::sort(found.begin(), found.end(), [](const Source& a, const Source& b) { return a.stored < b.stored; });
    sources.insert(sources.end(), found.begin(), found.end());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: lzhpack ARCHIVE DIRECTORY|NAME=FILE...\n");
        return 2;
    }
    std::vector<Source> sources;
    for (int i = 2; i < argc; ++i) {
        if (!collect(argv[i], sources)) {
            std::fprintf(stderr, "lzhpack: %s is neither a directory nor NAME=FILE\n", argv[i]);
            return 1;
        }
    }
    // The archive is built in memory and ARCHIVE is opened only after the last member is encoded,
    // so an unreadable source leaves an earlier archive as it was.
    std::string archive;
    for (const auto& source : sources) {
        lzh::Member member;
        if (!read_member(source, member)) {
            std::fprintf(stderr, "lzhpack: cannot read %s\n", source.file.c_str());
            return 1;
        }
        std::string error;
        const std::string bytes = lzh::encode_member(member, error);
        if (bytes.empty()) {
            std::fprintf(stderr, "lzhpack: %s: %s\n", source.stored.c_str(), error.c_str());
            return 1;
        }
        archive += bytes;
    }
    archive += lzh::end_of_archive;
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
    // Closing flushes the buffer, so the test after it catches a failed last write as well as a
    // failed open.
    out.close();
    if (!out) {
        std::fprintf(stderr, "lzhpack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
