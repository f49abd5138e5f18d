// Every image of tests/fixtures/images, and the sample radio's, read as the
// programmer reads a radio (with the installed band files): decoding and
// encoding again gives the same bytes, and reading those gives the same data
// set. An image found to break this is added to that folder as a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "radio/radio_data.h"
#include "shell/directory.h"
#include "support/radiosim_process.h"

namespace {

namespace fs = std::filesystem;
using test_support::RadioImage;

std::vector<fs::path> image_files() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(std::string(ZAF_FIXTURES) + "/images"))
        if (entry.path().extension() == ".bin") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    files.emplace_back(std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.BIN");
    return files;
}

class ImageFile : public ::testing::TestWithParam<fs::path> {
protected:
    void SetUp() override {
        mmi_get_directory(DIR_SYSTEM, saved_system_);
        mmi_put_directory(DIR_SYSTEM, ZAF_SOURCE_DIR "/resources/");
    }
    void TearDown() override { mmi_put_directory(DIR_SYSTEM, saved_system_); }

private:
    std::string saved_system_;
};

TEST_P(ImageFile, DecodesAndEncodesToTheSameBytes) {
    RadioImage image{};
    ASSERT_TRUE(test_support::read_image_file(GetParam(), image));
    ASSERT_EQ(radio_image_decode(1, image), 0) << radio_image_refusal();
    const RadioData read = radio_data();

    RadioImage written{};
    ASSERT_EQ(radio_image_encode(0, 1, written), 0);
    EXPECT_TRUE(written == image) << "first difference at byte "
                                  << std::mismatch(written.begin(), written.end(), image.begin()).first -
                                         written.begin();
    ASSERT_EQ(radio_image_decode(1, written), 0) << radio_image_refusal();
    EXPECT_EQ(radio_data(), read);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ImageFile, ::testing::ValuesIn(image_files()),
                         [](const auto& info) { return info.param.stem().string(); });

}  // namespace
