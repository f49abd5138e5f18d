#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "radio/band.h"
#include "radio/radio_data.h"
#include "shell/directory.h"

namespace {

int parse(const std::string& text) {
    return band_file_parse(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

// Holds a full set of the five sections: two hex identifiers, two groups of six hex bytes, two
// groups of three levels, one shift range in MHz and the 40 table numbers.
const std::string kComplete =
    "@I\n5A31 0146\n"
    "@N\n28 9C 30 A4 38 AC\n24 94 2C 9C 34 A4\n"
    "@V\n3 5 7\n2 4 6\n"
    "@S\n160 174\n"
    "@T\n"
    "1 2 3 4 5 6 7 8 9 10  11 12 13 14 15 16 17 18 19 20\n"
    "21 22 23 24 25 26 27 28 29 30  31 32 33 34 35 36 37 38 39 40\n";

class BandTest : public ::testing::Test {
protected:
    void SetUp() override { band_reset(); }
};

TEST_F(BandTest, InstalledBandFilesLoadWithUsableValues) {
    mmi_put_directory(DIR_SYSTEM, std::string(ZAF_SOURCE_DIR) + "/resources/");
    const std::int32_t inside[] = {80000000, 165000000, 430000000, 460000000};
    const std::int32_t outside[] = {70000000, 150000000, 405000000, 440000000};
    for (int band = 0; band < 4; ++band) {
        SCOPED_TRACE(band_file_name(band));
        ASSERT_EQ(band_file_load_band(band), 0);
        const BandTables& t = band_tables();
        EXPECT_NE(t.id1, 0);
        EXPECT_NE(t.id2, 0);
        EXPECT_NE(shift_index(inside[band]), 0);
        EXPECT_EQ(shift_index(outside[band]), 0);
        for (int g = 0; g < 2; ++g) {
            // Distinct values that survive the 3-bit read-back of image byte 25.
            for (int i = 0; i < 3; ++i) {
                EXPECT_LT(t.v_groups[g][i], 8);
                EXPECT_EQ(band_nearest(t.v_groups[g], t.v_groups[g][i]), i);
                const std::array<std::uint8_t, 3> even{t.n_groups[g][0], t.n_groups[g][2], t.n_groups[g][4]};
                EXPECT_EQ(band_nearest(even, even[i]), i);
            }
        }
        // Tone lengths 35 to 500 ms give first and following tones of a few
        // tens to a few hundred ms (units of 10 ms).
        for (int mode : {0, 2}) {
            for (int b6 = 0; b6 < 2; ++b6) {
                for (int ms : {35, 70, 200, 500}) {
                    std::uint8_t first = 0, sub = 0;
                    band_first_values(ms, mode, b6, 3, first, sub);
                    EXPECT_GE(first * 10, 100) << ms;
                    EXPECT_LE(first * 10, 1000) << ms;
                    EXPECT_GE(sub * 10, 30) << ms;
                    EXPECT_LE(sub * 10, 600) << ms;
                    EXPECT_GT(first, sub);
                }
            }
        }
    }
}

TEST_F(BandTest, FileCutAnywhereIsReadWithinItsBytes) {
    std::ifstream in(std::string(ZAF_SOURCE_DIR) + "/resources/146-174.db", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.empty());
    // Runs up to and including the full size, so both the empty and the whole file are parsed. A
    // cut between sections may well give 0; a cut inside one gives that section's number.
    for (std::size_t cut = 0; cut <= file.size(); ++cut) {
        // A buffer of exactly the cut size, so that reading past it is caught.
        std::vector<unsigned char> bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
        int result = band_file_parse(bytes);
        EXPECT_TRUE(result == 0 || (result >= 322 && result <= 325)) << cut << ": " << result;
    }
}

TEST_F(BandTest, MissingFileAndBadBandGive309AndClearIdentifiers) {
    // Good tables are loaded first, so that the zeros below prove that the failed load cleared
    // them and did not leave another band's values in force.
    ASSERT_EQ(parse(kComplete), 0);
    auto dir = std::filesystem::temp_directory_path() / "zaf_band_missing";
    std::filesystem::create_directories(dir);
    mmi_put_directory(DIR_SYSTEM, dir.string() + "/");
    EXPECT_EQ(band_file_load_band(1), 309);
    EXPECT_EQ(band_tables().id1, 0);
    EXPECT_EQ(shift_index(165000000), 0);
    // 4 and -1 lie just outside the band numbers 0 to 3.
    EXPECT_EQ(band_file_load_band(4), 309);
    EXPECT_EQ(band_file_load_band(-1), 309);
    std::filesystem::remove_all(dir);
}

TEST_F(BandTest, FileNameIsMatchedWithoutRegardToCase) {
    auto dir = std::filesystem::temp_directory_path() / "zaf_band_case";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "146-174.DB") << kComplete;
    mmi_put_directory(DIR_SYSTEM, dir.string() + "/");
    EXPECT_EQ(band_file_load_band(1), 0);
    EXPECT_EQ(band_tables().id1, 0x5A31);
    std::filesystem::remove_all(dir);
}

TEST_F(BandTest, ShortSectionsGiveTheirNumbers) {
    struct Case {
        const char* text;
        int result;
    } cases[] = {
        {"@I\n5A31\n@N\n", 322},
        {"@I\n", 322},
        {"@N\n1 2 3 4 5 6 7 8 9 10 11\n", 323},
        {"@V\n1 2 3 4 5\n@I 1 2\n", 324},
        {"@T\n1 2 3\n", 325},
        {"@T\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 "
         "30 31 32 33 34 35 36 37 38 39 x\n",
         325},
        {"no sections at all\n", 0},
        {"@X\nwhatever 1 2\n@I\n1 2\n", 0},
        {"", 0},
        {"@", 0},
    };
    // A short section gives 322 for I, 323 for N, 324 for V and 325 for T. A word that is no
    // number counts as missing, as the x in place of the fortieth value shows, while unknown
    // sections and text without sections are passed over.
    for (const Case& c : cases) {
        band_reset();
        EXPECT_EQ(parse(c.text), c.result) << c.text;
    }
}

TEST_F(BandTest, SectionsInAnyOrderAndHeaderLineIgnored) {
    // The rest of a section's own line is ignored, so its values begin on the next line. How they
    // are spread over lines does not matter, and 0x before a hex number is optional.
    ASSERT_EQ(parse("header text\n@T ignored 9 9\n"
                    "1 2 3 4 5 6 7 8 9 10  11 12 13 14 15 16 17 18 19 20\n"
                    "21 22 23 24 25 26 27 28 29 30  31 32 33 34 35 36 37 38 39 40\n"
                    "@V 1 1 1\n3 5 7 2 4 6\n@I\n0x1234 ffff\n"),
              0);
    const BandTables& t = band_tables();
    EXPECT_EQ(t.id1, 0x1234);
    EXPECT_EQ(t.id2, 0xFFFF);
    EXPECT_EQ(t.v_groups[0][0], 3);
    EXPECT_EQ(t.v_groups[1][2], 6);
    // Half 0: c0 c1 of rows 0 to 4, then c2 c3 of rows 0 to 4; then half 1.
    EXPECT_DOUBLE_EQ(t.t[0][0][0], 1);
    EXPECT_DOUBLE_EQ(t.t[0][0][1], 2);
    EXPECT_DOUBLE_EQ(t.t[0][4][1], 10);
    EXPECT_DOUBLE_EQ(t.t[0][0][2], 11);
    EXPECT_DOUBLE_EQ(t.t[0][4][3], 20);
    // The indexes are half, row and column. Half 1 starts after 20 numbers and row 2 after two
    // more pairs, so its first value is 20 + 4 + 1 = 25.
    EXPECT_DOUBLE_EQ(t.t[1][2][0], 25);
    EXPECT_DOUBLE_EQ(t.t[1][4][3], 40);
}

TEST_F(BandTest, ShiftRangesMatchInclusiveAndIgnoreHalfPairs) {
    // The numbers are MHz and the lookup takes Hz. The result counts ranges from 1, with 0 for
    // none. As -3 and 1000 are dropped one by one, 160.5 pairs with 161.000001, and 170 is left
    // without a high end.
    ASSERT_EQ(parse("@S\n150.0125 151 -3 1000 160.5 161.000001 170\n@I 1 2\n3 4\n"), 0);
    EXPECT_EQ(shift_index(150012500), 1);
    EXPECT_EQ(shift_index(151000000), 1);
    EXPECT_EQ(shift_index(150012499), 0);
    EXPECT_EQ(shift_index(160500000), 2);  // -3 and 1000 are passed over
    EXPECT_EQ(shift_index(161000001), 2);
    EXPECT_EQ(shift_index(170000000), 0);  // low end only
    EXPECT_EQ(band_tables().id1, 3);       // the S values end at the next section
}

TEST_F(BandTest, MoreThan1000ShiftRangesGive321) {
    std::string text = "@S\n";
    for (int i = 0; i < 1000; ++i) text += "100 101\n";
    EXPECT_EQ(parse(text), 0);
    // The thousand ranges are alike and still count one by one. The low end of one more is enough
    // for the error, with no high end given.
    EXPECT_EQ(parse(text + "102\n"), 321);
}

TEST_F(BandTest, ReloadResetsShiftRangesAndIdentifiers) {
    ASSERT_EQ(parse(kComplete), 0);
    EXPECT_NE(shift_index(165000000), 0);
    ASSERT_EQ(parse("@V\n1 2 3 4 5 6\n"), 0);
    EXPECT_EQ(shift_index(165000000), 0);
    EXPECT_EQ(band_tables().id1, 0);
    EXPECT_EQ(band_tables().n_groups[0][0], 0x28);  // kept until overwritten
}

TEST_F(BandTest, NearestTiesGoToTheLowerIndex) {
    const std::array<std::uint8_t, 3> g{2, 4, 6};
    // 3 is one away from both 2 and 4, so index 0 wins. 200 lies beyond the group and takes the
    // last index.
    EXPECT_EQ(band_nearest(g, 3), 0);
    EXPECT_EQ(band_nearest(g, 5), 1);
    EXPECT_EQ(band_nearest(g, 200), 2);
    EXPECT_EQ(band_nearest(g, 0), 0);
}

TEST_F(BandTest, GroupChoiceFollowsClassSummary) {
    ASSERT_EQ(parse(kComplete), 0);
    // Classes 2 and 3 use the first group and class 0 the second. With class 0, 0x2C is the second
    // pair of 24, 2C, 34; in the first group it would tie between 28 and 30 and give 0.
    EXPECT_EQ(band_v_group(0)[0], 2);
    EXPECT_EQ(band_v_group(2)[0], 3);
    EXPECT_EQ(band_n_group(3)[1], 0x9C);
    EXPECT_EQ(band_pair_nearest(0, 0x2C), 1);
    EXPECT_EQ(band_level_nearest(1, 7), 2);
}

TEST_F(BandTest, FirstValuesFormulaHalvesRowsAndLimits) {
    ASSERT_EQ(parse("@T\n"
                    "10 5  20 0  30 0  40 0  50 0   1 3  2 0  3 0  4 0  5 0\n"
                    "-10 0  0 0  0 0  0 0  0 0   100 0  0 0  0 0  0 0  7 -20\n"),
              0);
    std::uint8_t first = 0, sub = 0;
    band_first_values(3, 0, 0, 2, first, sub);  // half 0, row 0
    EXPECT_EQ(first, 3);                        // (3 * 10 + 5) / 10 = 3.5
    EXPECT_EQ(sub, 0);                          // (3 * 1 + 3) / 10
    band_first_values(3, 1, 1, 2, first, sub);  // half 0, row 3
    EXPECT_EQ(first, 12);
    band_first_values(3, 5, 0, 0, first, sub);  // half 1, row 0
    EXPECT_EQ(first, 0);                        // negative held at 0
    EXPECT_EQ(sub, 30);
    band_first_values(500, 2, 1, 3, first, sub);  // half 1, row 4
    EXPECT_EQ(first, 0);
    EXPECT_EQ(sub, 127);  // (500 * 7 - 20) / 10 = 348 held at 127
}

}  // namespace
