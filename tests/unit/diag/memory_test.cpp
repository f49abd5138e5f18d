// The memory tracker: counters, the block table with its reuse of entries,
// the trace lines, the end-of-run report and running out of memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "diag/memory.h"
#include "platform/screen.h"
#include "support/scripted_keys.h"
#include "screen/render.h"
#include "shell/directory.h"
#include "shell/flags.h"
#include "shell/trace.h"

// Huge requests must come back as a failure rather than abort the sanitizer.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature and GCC through a macro, so both branches
// need the hook. The last test asks for SIZE_MAX / 2 bytes and depends on it.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif
#endif

namespace fs = std::filesystem;

namespace {

// Counters, block table and run flags are global, so each test starts from a reset tracker and
// cleared flags. The log goes to a temporary directory of its own, which keeps one test's trace
// lines out of another's searches.
class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zaf-memory-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Flags and working directory are saved before they are replaced, because TearDown puts
        // these copies back for whatever runs next in the same program.
        saved_flags_ = mmi_run_flags();
        mmi_get_directory(DIR_WORKING, saved_working_);
        mmi_put_directory(DIR_WORKING, dir_ + "/");
        mmi_run_flags() = RunFlags{};
        // The name becomes the prefix of the trace lines, which the patterns below expect as "MMI:
        // ".
        mmi_put_module_name("MMI");
        mmi_memory_reset();
    }
    void TearDown() override {
        mmi_memory_reset();
        mmi_run_flags() = saved_flags_;
        mmi_put_directory(DIR_WORKING, saved_working_);
        // The directory goes last, once the working directory no longer points into it.
        fs::remove_all(dir_);
    }
    // Reads the whole log afresh on each call. A log that was never written gives an empty string,
    // so a search for an absent word succeeds then too.
    std::string log() const {
        std::ifstream in(dir_ + "/mmi.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Tracing takes both flags: the first test sets debug_logging alone and finds no GRAB or FREE
    // in the log.
    void checking_and_logging() {
        mmi_run_flags().memory_checking = 1;
        mmi_run_flags().debug_logging = 1;
    }

    std::string dir_;
    std::string saved_working_;
    RunFlags saved_flags_;
};

TEST_F(MemoryTest, CountersFollowEveryStepWithoutCheckingAndNothingIsTraced) {
    mmi_run_flags().debug_logging = 1;
    void* a = nullptr;
    void* b = nullptr;
    ASSERT_EQ(mmi_memory_allocate(100, &a), 0);
    ASSERT_EQ(mmi_memory_allocate(20, &b), 0);
    EXPECT_EQ(mmi_memory_blocks(), 2);
    EXPECT_EQ(mmi_memory_total(), 120u);

    // A reallocation swaps the old size for the new one, 120 - 100 + 300 = 320, and the block
    // count stays at 2.
    ASSERT_EQ(mmi_memory_reallocate(300, &a), 0);
    EXPECT_EQ(mmi_memory_blocks(), 2);
    EXPECT_EQ(mmi_memory_total(), 320u);

    mmi_memory_free(nullptr);
    EXPECT_EQ(mmi_memory_blocks(), 2);
    EXPECT_EQ(mmi_memory_total(), 320u);

    mmi_memory_free(a);
    mmi_memory_free_and_clear(&b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(mmi_memory_blocks(), 0);
    EXPECT_EQ(mmi_memory_total(), 0u);
    EXPECT_EQ(log().find("GRAB"), std::string::npos);
    EXPECT_EQ(log().find("FREE"), std::string::npos);
}

TEST_F(MemoryTest, BlocksAreZeroFilledAndReallocationKeepsContent) {
    void* p = nullptr;
    ASSERT_EQ(mmi_memory_allocate(64, &p), 0);
    auto* bytes = static_cast<unsigned char*>(p);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(bytes[i], 0) << i;
    // A value other than zero tells kept bytes from zero-filled ones after the block grows.
    std::memset(p, 0xAB, 64);
    ASSERT_EQ(mmi_memory_reallocate(4096, &p), 0);
    // The block may have moved, so the byte pointer is taken again. Bytes 0 to 63 must be the old
    // content and 64 to 4095 zero.
    bytes = static_cast<unsigned char*>(p);
    EXPECT_EQ(bytes[0], 0xAB);
    EXPECT_EQ(bytes[63], 0xAB);
    EXPECT_EQ(bytes[64], 0);
    EXPECT_EQ(bytes[4095], 0);
    ASSERT_EQ(mmi_memory_reallocate(8, &p), 0);
    EXPECT_EQ(static_cast<unsigned char*>(p)[7], 0xAB);
    EXPECT_EQ(mmi_memory_total(), 8u);
    mmi_memory_free(p);
}

TEST_F(MemoryTest, FreedEntryIsTakenAgainAndTraceLinesAreIndented) {
    checking_and_logging();
    void* p[3] = {};
    // Entries 0, 1 and 2 are taken in turn and the running total goes 16, 32, 48. Freeing entry 1
    // brings it to 32, and the new block of 32 bytes to 64.
    for (auto& q : p) ASSERT_EQ(mmi_memory_allocate(16, &q), 0);
    mmi_memory_free(p[1]);
    void* again = nullptr;
    ASSERT_EQ(mmi_memory_allocate(32, &again), 0);
    std::string text = log();

    // Module name, the indentation of one blank per entry index, the word,
    // the index, the address, the size in hexadecimal and the running total.
    EXPECT_NE(text.find("MMI: MEMORY LOG: GRAB 0: "), std::string::npos) << text;
    // One blank always follows the colon, and entry 2 adds two more, hence three blanks here and
    // two for entry 1.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(MEMORY LOG:   GRAB 2: \S+ 0x10 \(48\))"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(MEMORY LOG:  FREE 1: \S+ 0x10 \(32\))"))) << text;
    // The fourth block goes into entry 1 again.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(MEMORY LOG:  GRAB 1: \S+ 0x20 \(64\)\n$)"))) << text;
    EXPECT_EQ(mmi_memory_blocks(), 3);
    mmi_memory_free(p[0]);
    mmi_memory_free(p[2]);
    mmi_memory_free(again);
}

TEST_F(MemoryTest, SecondFreeOfABlockIsReportedAndChangesNothing) {
    checking_and_logging();
    void* a = nullptr;
    void* keep = nullptr;
    ASSERT_EQ(mmi_memory_allocate(10, &a), 0);
    ASSERT_EQ(mmi_memory_allocate(5, &keep), 0);
    mmi_memory_free(a);
    // The address has left the block table by now, so the call is only reported. One block stays,
    // with 15 - 10 = 5 bytes.
    mmi_memory_free(a);
    EXPECT_EQ(mmi_memory_blocks(), 1);
    EXPECT_EQ(mmi_memory_total(), 5u);
    std::string text = log();
    EXPECT_NE(text.find("mmi_memory_free: Attempt to free un-allocated memory - "), std::string::npos) << text;
    // Released once only.
    std::size_t frees = 0;
    for (std::size_t at = text.find(" FREE "); at != std::string::npos; at = text.find(" FREE ", at + 1)) ++frees;
    EXPECT_EQ(frees, 1u);
    mmi_memory_free(keep);
}

TEST_F(MemoryTest, ReallocatingWithoutABlockTracesOneGrab) {
    checking_and_logging();
    void* p = nullptr;
    ASSERT_EQ(mmi_memory_reallocate(40, &p), 0);
    ASSERT_NE(p, nullptr);
    std::string text = log();
    EXPECT_NE(text.find("GRAB 0:"), std::string::npos);
    EXPECT_EQ(text.find("FREE"), std::string::npos);
    EXPECT_EQ(text.find("GRAB", text.find("GRAB") + 1), std::string::npos);

    // With a block in hand the same call is traced as a FREE followed by a GRAB, and the freed
    // entry 0 is used again. The total is 80 and not 120, since the old 40 bytes were taken off
    // first.
    ASSERT_EQ(mmi_memory_reallocate(80, &p), 0);
    text = log();
    EXPECT_NE(text.find("FREE 0:"), std::string::npos);
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(GRAB 0: \S+ 0x50 \(80\)\n$)"))) << text;
    mmi_memory_free(p);
}

TEST_F(MemoryTest, ReportListsBlocksLeftAndTheirSum) {
    checking_and_logging();
    void* kept = nullptr;
    void* gone = nullptr;
    ASSERT_EQ(mmi_memory_allocate(300, &gone), 0);
    // 0x123 is 291, so the report's decimal and hexadecimal figures can be told apart. The block
    // sits in entry 1 because entry 0 was still taken when it was allocated.
    ASSERT_EQ(mmi_memory_allocate(0x123, &kept), 0);
    mmi_memory_free(gone);
    mmi_memory_report();
    std::string text = log();
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\n  1: \S+ 291\n)"))) << text;
    // Two blanks before the index occur only in report lines; the trace writes "GRAB 0: " with a
    // single one.
    EXPECT_EQ(text.find("  0: "), std::string::npos) << text;
    EXPECT_NE(text.find("\n291 (0x123) bytes left allocated\n"), std::string::npos) << text;
    // After the report the table is gone; the block can still be given back.
    mmi_memory_free(kept);
    EXPECT_EQ(mmi_memory_blocks(), 0);
}

TEST_F(MemoryTest, ReportAfterEverythingWasFreedStatesZero) {
    checking_and_logging();
    void* p = nullptr;
    ASSERT_EQ(mmi_memory_allocate(7, &p), 0);
    mmi_memory_free(p);
    mmi_memory_report();
    std::string text = log();
    EXPECT_NE(text.find("\n0 (0x0) bytes left allocated\n"), std::string::npos) << text;
    EXPECT_FALSE(std::regex_search(text, std::regex(R"(\n +\d+: )"))) << text;
}

TEST_F(MemoryTest, TrackedContainersAreCounted) {
    {
        TrackedString s(200, 'x');
        TrackedBlock block(50);
        EXPECT_EQ(mmi_memory_blocks(), 2);
        // A lower bound, 200 + 50, because a string may allocate more than its characters need.
        EXPECT_GE(mmi_memory_total(), 250u);
    }
    EXPECT_EQ(mmi_memory_blocks(), 0);
    EXPECT_EQ(mmi_memory_total(), 0u);
}

TEST_F(MemoryTest, MemoryDebuggingShowsEachStepAndWaitsForAKey) {
    platform::set_screen_backend(nullptr);
    mmi_screen_init();
    scripted_keys::reset();
    // Starts at -1 so that a hook that never ran is not mistaken for a cleared flag.
    int flag_during_wait = -1;
    scripted_keys::on_wait = [&] { flag_during_wait = mmi_run_flags().memory_debugging; };
    mmi_run_flags().memory_checking = 1;
    mmi_run_flags().memory_debugging = 1;
    void* p = nullptr;
    ASSERT_EQ(mmi_memory_allocate(16, &p), 0);
    ASSERT_EQ(scripted_keys::waits.size(), 1u);
    // This refers into the vector of waits, which the free below extends, so it must not be used
    // after that call.
    const std::string& screen = scripted_keys::waits[0];
    EXPECT_NE(screen.substr(0, screen.find('\n')).find("MMI: GRAB 0: "), std::string::npos) << screen;
    // The wait itself is not traced; the flag is back afterwards.
    EXPECT_EQ(flag_during_wait, 0);
    EXPECT_EQ(mmi_run_flags().memory_debugging, 1);
    mmi_memory_free(p);
    EXPECT_EQ(scripted_keys::waits.size(), 2u);
    mmi_run_flags().memory_debugging = 0;
    // on_wait captures a local variable by reference and has to be dropped before the test
    // returns.
    scripted_keys::reset();
}

using MemoryDeathTest = MemoryTest;

TEST_F(MemoryDeathTest, RunningOutOfMemoryEndsTheProgram) {
    // In this style the child runs the test again from its start up to the death statement,
    // instead of carrying on from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    void* p = nullptr;
    EXPECT_EXIT(mmi_memory_allocate(SIZE_MAX / 2, &p), ::testing::ExitedWithCode(0), "");
    // The allocation above ran only in the child, so the parent needs a block of its own for the
    // reallocation to start from.
    ASSERT_EQ(mmi_memory_allocate(16, &p), 0);
    EXPECT_EXIT(mmi_memory_reallocate(SIZE_MAX / 2, &p), ::testing::ExitedWithCode(0), "");
    mmi_memory_free(p);
}

}  // namespace
