// The recovery file of a run that was made to end with unsaved data: the
// name it takes, the directory it goes into, and how the next start names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/recovery.h"
#include "files/disk.h"
#include "shell/directory.h"
#include "support/handler_fixture.h"
#include "support/radiosim_process.h"

namespace fs = std::filesystem;

namespace {

// A file of an earlier run, written `hours` hours ago.
void earlier_file(const std::string& path, int hours) {
    std::ofstream(path) << "earlier run";
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hours));
}

std::string recover_name(int n) { return n == 0 ? "RECOVER.ZAF" : "RECOVER" + std::to_string(n) + ".ZAF"; }

// All ten names taken, the file of `oldest` written longest ago; the others
// neither in the order of their names nor of their numbers.
std::vector<std::pair<std::string, int>> all_ten(int oldest) {
    std::vector<std::pair<std::string, int>> files;
    for (int n = 0; n < 10; ++n) files.emplace_back(recover_name(n), n == oldest ? 100 : 1 + (n * 7) % 10);
    return files;
}

TEST(RecoveryFile, TakesTheFirstFreeNameAndWithAllTenTakenReplacesTheOldest) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> present;  // name, hours ago
        std::string takes;
    };
    const Case cases[] = {
        {"none there", {}, "RECOVER.ZAF"},
        {"an earlier one kept", {{"RECOVER.ZAF", 1}}, "RECOVER1.ZAF"},
        {"the first gap", {{"RECOVER.ZAF", 1}, {"RECOVER2.ZAF", 1}}, "RECOVER1.ZAF"},
        {"taken in another letter case", {{"recover.zaf", 1}, {"Recover1.zaf", 2}}, "RECOVER2.ZAF"},
        {"all ten, the oldest in the middle", all_ten(6), "RECOVER6.ZAF"},
        {"all ten, the oldest first", all_ten(0), "RECOVER.ZAF"},
        {"all ten, the oldest last", all_ten(9), "RECOVER9.ZAF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        for (const auto& [name, hours] : c.present) earlier_file(dir.file(name), hours);
        EXPECT_EQ(recovery_file_path(dir.path() + "/"), dir.path() + "/" + c.takes);
    }
}

class RecoveryTest : public test_support::HandlerTest {
protected:
    std::string directory() const { return runner_.directory() + "/"; }
    std::string data() const { return directory() + "data/"; }
};

// Kept where "Read a data file" lists it, and named on the next start as the
// list shows it; a second run's file takes the next name.
TEST_F(RecoveryTest, GoesIntoTheDataDirectoryAndIsNamedAsListed) {
    recovery_keep_data_set();
    const std::string kept = recovery_file_of_last_run();
    ASSERT_EQ(kept, data() + "RECOVER.ZAF");
    std::vector<std::string> listed;
    ASSERT_TRUE(file_list(data(), FileList::DataFiles, listed));
    EXPECT_EQ(listed, std::vector<std::string>{"RECOVER.ZAF"});
    EXPECT_EQ(recovery_notice(kept), "Unsaved data of the last run kept as RECOVER.ZAF: Read a data file to load it");

    recovery_keep_data_set();
    EXPECT_EQ(recovery_file_of_last_run(), data() + "RECOVER1.ZAF");
    EXPECT_EQ(test_support::slurp(kept), test_support::slurp(data() + "RECOVER1.ZAF"));
}

// No data directory: the working directory takes the file, and the notice
// gives its path, which no list of data files shows.
TEST_F(RecoveryTest, WithoutTheDataDirectoryTheWorkingDirectoryTakesIt) {
    mmi_put_directory(DIR_DATAFILE, directory() + "gone/");
    recovery_keep_data_set();
    const std::string kept = recovery_file_of_last_run();
    ASSERT_EQ(kept, directory() + "RECOVER.ZAF");
    EXPECT_TRUE(fs::exists(kept));
    const std::string notice = recovery_notice(kept);
    EXPECT_LE(notice.size(), 80u);
    EXPECT_EQ(notice.rfind("Unsaved data of the last run kept in ", 0), 0u) << notice;
    EXPECT_TRUE(notice.ends_with("/RECOVER.ZAF")) << notice;
}

}  // namespace
