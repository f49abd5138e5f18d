// The tone system screen in the real programmer on a pseudo-terminal: a
// technician reads the sample data file, opens the tone system from the edit
// menu, takes the first user tone set, changes the tone length and one tone,
// keeps the set and saves the data set in a new data file. The image that
// zaftool makes of that file carries the new tone in its tone table and the
// new length in byte 24.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "radio/radio_data.h"
#include "radio/values.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e;

TEST(SignalE2e, ChangedUserToneSetReachesTheImage) {
    Workshop shop;
    fs::copy_file(shop.system + "samples/WORKS12.ZAF", shop.data + "WORKS12.ZAF");
    VtermHarness term;
    ASSERT_TRUE(shop.start(term));

    // The sample data file, read from the disk menu; on to the tone system.
    read_data_file(term, "WORKS12");
    if (HasFatalFailure()) return;
    edit(term, "Tone system");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(term.wait_for_text("Selective-call tones")) << term.screen_text();
    ASSERT_TRUE(term.wait_for_text("Standard 1 (70 ms)")) << term.screen_text();

    // User set 1, tone length 80 ms (the radio keeps 79), digit code 5 at 1545 Hz.
    for (int i = 0; i < 3; ++i) term.send_key("Right");
    ASSERT_TRUE(term.wait_for_text("User set 1, from standard 1")) << term.screen_text();
    term.send_key("Enter");
    term.send("80");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("Tone length (ms):   79 ")) << term.screen_text();
    for (int i = 0; i < 5; ++i) term.send_key("Enter");
    term.send("1545");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("5:  1545 Hz")) << term.screen_text();
    term.send_key("F10");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Edit menu"); })) << term.screen_text();

    // Back in the data menu the programmer offers to save: into a new file.
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_for_text("Save it in a data file now?")) << term.screen_text();
    ASSERT_TRUE(term.press_until("y", [&] { return row_of(term, "The data set is saved in this file.") >= 0; }))
        << term.screen_text();
    // The name of the file read is offered; typed over, it becomes the new name.
    ASSERT_TRUE(term.wait_for_text("File name:  WORKS12")) << term.screen_text();
    term.send("TONES12");
    ASSERT_TRUE(term.wait_for_text("File name:  TONES12 ")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Saved as TONES12.ZAF"); })) << term.screen_text();
    ASSERT_TRUE(fs::exists(shop.data + "TONES12.ZAF"));

    // The image of the new file.
    const std::string image_path = shop.root.file("tones.bin");
    ASSERT_EQ(zaftool({"encode", shop.data + "TONES12.ZAF", image_path}, shop.system).status, 0);
    const std::string bytes = read_file(image_path);
    ASSERT_EQ(bytes.size(), kImageSize);
    std::array<std::uint8_t, kImageSize> image{};
    std::copy(bytes.begin(), bytes.end(), image.begin());
    const std::size_t tone_block = 2u * image[39];
    ASSERT_LT(tone_block, kImageSize);
    const std::span<const std::uint8_t> tones(image.data() + tone_block, kImageSize - tone_block);
    EXPECT_EQ(tone_get(tones, 5), 1545);
    EXPECT_EQ(tone_get(tones, 4), 1400);  // the other tones of the set
    std::uint8_t length = 0;
    ASSERT_EQ(ms_to_fp24(80, length), 0);
    EXPECT_EQ(image[24], length);

    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
}

}  // namespace
