// A workspace for the installer tests: a home directory that is drive C:, a
// kit directory to run the installers in, and the means to fill both.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/radiosim_process.h"

namespace installer_test {

namespace fs = std::filesystem;

inline std::string bin(const std::string& program) { return std::string(ZAF_BIN_DIR) + "/" + program; }

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::string& path, const std::string& bytes, fs::perms perms = fs::perms(0644)) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, perms);
}

inline bool is_executable(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0100) != 0;
}

class Workspace {
public:
    Workspace() {
        fs::create_directory(home());
        fs::create_directory(kit());
    }
    std::string home() const { return root_.file("home"); }
    std::string kit() const { return root_.file("kit"); }
    std::string path(const std::string& name) const { return root_.file(name); }
    std::string in_home(const std::string& name) const { return home() + "/" + name; }

    // The environment of a run: a path, the home directory, and `extra`.
    std::vector<std::string> env(const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> all{"PATH=/usr/bin:/bin", "HOME=" + home()};
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }

    // Packs the files (stored name, contents, mode) into an archive of the kit.
    void pack(const std::string& archive, const std::vector<std::tuple<std::string, std::string, int>>& members) {
        const std::string stage = path("stage-" + archive);
        std::vector<std::string> args{kit() + "/" + archive};
        int n = 0;
        for (const auto& [name, bytes, mode] : members) {
            const std::string source = stage + "/" + std::to_string(n++);
            write_file(source, bytes, fs::perms(mode));
            args.push_back(name + "=" + source);
        }
        const auto result = test_support::run_program({bin("lzhpack"), args, "", "", env()});
        ASSERT_EQ(result.status, 0) << result.err;
    }

    // A kit as script/kit lays it out, with small stand-ins for its files.
    void pack_standard_kit() {
        pack("ZAFKOR.LZH",
             {{"ZAF__KOR", "#!/bin/sh\necho programmer\n", 0755},
              {"zaftool", "#!/bin/sh\necho tool\n", 0755},
              {"README.KOR", "read me\n", 0644},
              {"68-88.db", "band\n", 0644},
              {"moncol.db", "mono colours\n", 0644},
              {"vgacol.db", "vga colours\n", 0644}});
        pack("ZAFKOREn.lzh", {{"zafkor/frames/main.f", "Menu\n", 0644}, {"mmi/message/mmimess.m", "@1\n", 0644}});
    }

private:
    test_support::TempDir root_;
};

}  // namespace installer_test
