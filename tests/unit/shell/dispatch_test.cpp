// The frame handler registry: event tokens, name lookup in any case and form,
// the lookup cache, and the system errors of names it cannot resolve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/navigation.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"
#include "shell/trace.h"

namespace {

// Looks frame handlers up by name and checks which errors are raised and how often the table is
// searched. The fixture puts record_error in the place of the error raiser, so a failing lookup
// adds its number to this list instead of ending the run. List, cache and search count are
// process-wide, so they are cleared before each test. Lookups come in two ways: directly by name,
// or through an event sent to the current frame.
std::vector<int> raised;
// Takes the place of the real raiser and checks on each call that the error is not fatal and comes
// from module 1. Only the identifier is kept, since that is what tells the failures apart.
int record_error(int fatal, int module, int identifier) {
    // Not fatal in themselves: with DEBUG the run goes on, without it they end it.
    EXPECT_EQ(fatal, 0);
    EXPECT_EQ(module, 1);
    raised.push_back(identifier);
    return 1;
}

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        raised.clear();
        mmi_dispatch_set_error_raiser(record_error);
        mmi_dispatch_reset();
    }
    // Puts the default raiser back and drops cached results, so that nothing found here answers a
    // later test.
    void TearDown() override {
        mmi_dispatch_set_error_raiser(nullptr);
        mmi_dispatch_reset();
    }
};

TEST_F(Dispatch, EventTokens) {
    const char* expected[] = {"UNKNOWN",
                              "BEFORE",
                              "HELP",
                              "ERROR",
                              "VERIFY INPUT",
                              "COMPLETED FIELD",
                              "ABANDON",
                              "SAVE",
                              "CLEAN-UP",
                              "TIMEOUT",
                              "FIELD OPTION",
                              "FORM MENU",
                              "SELECT ITEM",
                              "INSERT ITEM",
                              "DELETE ITEM",
                              "INC ITEM",
                              "DEC ITEM",
                              ""};
    for (int code = 0; code < 18; ++code) EXPECT_STREQ(mmi_event_token(code), expected[code]);
}

TEST_F(Dispatch, EveryScreenHasItsHandler) {
    const std::pair<const char*, FrameHandler> table[] = {
        {"admin", admin_handler},       {"channel", channel_handler}, {"chdir", chdir_handler},
        {"colour", colour_handler},     {"config", config_handler},   {"data", data_handler},
        {"ddisk", ddisk_handler},       {"decoder", decoder_handler}, {"dir", dir_handler},
        {"download", download_handler}, {"edit", edit_handler},       {"emerge", emerge_handler},
        {"encoder", encoder_handler},   {"fdisk", fdisk_handler},     {"format", format_handler},
        {"help", help_handler},         {"main", main_handler},       {"mainm", mainm_handler},
        {"mask", mask_handler},         {"primary", primary_handler}, {"print", print_handler},
        {"qwkor", qwkor_handler},       {"rdisk", rdisk_handler},     {"scanner", scanner_handler},
        {"signal", signal_handler},     {"speaker", speaker_handler}, {"squelch", squelch_handler},
        {"tdisk", tdisk_handler},       {"upload", upload_handler},   {"user", user_handler},
        {"variant", variant_handler},   {"wdisk", wdisk_handler},
    };
    for (const auto& [screen, handler] : table)
        EXPECT_EQ(mmi_find_frame_handler(std::string("zafkor\\") + screen), handler) << screen;
    EXPECT_TRUE(raised.empty());
}

TEST_F(Dispatch, NamesAreLowerCasedAndCanonical) {
    EXPECT_EQ(mmi_find_frame_handler("ZAFKOR\\Main"), main_handler);
    // A doubled separator counts as one.
    EXPECT_EQ(mmi_find_frame_handler("zafkor\\\\main"), main_handler);
    EXPECT_EQ(mmi_find_frame_handler("Zafkor\\MAINM"), mainm_handler);
    // Names must match in full: "mai" does not find "main", unlike option names, which may be
    // abbreviated. An unknown screen in a known library gives a null pointer without an error,
    // because a frame may do without a handler.
    EXPECT_EQ(mmi_find_frame_handler("zafkor\\mai"), nullptr);
    EXPECT_EQ(mmi_find_frame_handler("zafkor\\sub\\main"), nullptr);
    EXPECT_TRUE(raised.empty());
}

TEST_F(Dispatch, AFrameWithoutHandlerAnswersZeroToEveryEvent) {
    mmi_put_current_frame("zafkor\\nosuch");
    for (int e = event::BEFORE; e <= event::DEC_ITEM; ++e) EXPECT_EQ(mmi_dispatch_event(e), 0);
    // After the events the module name is "MMI", not the name of the frame that had no handler.
    EXPECT_EQ(mmi_get_module_name(), "MMI");
    EXPECT_TRUE(raised.empty());
}

TEST_F(Dispatch, UnresolvableNamesAreSystemErrors) {
    struct Case {
        const char* name;
        int error;
    };
    const Case cases[] = {
        {"main", 10},         // no library part
        {"other\\main", 11},  // a library that is not in the table
        {"mmi\\colour", 12},  // a library without frame handlers
    };
    for (const Case& c : cases) {
        raised.clear();
        EXPECT_EQ(mmi_find_frame_handler(c.name), nullptr) << c.name;
        EXPECT_EQ(raised, std::vector<int>{c.error}) << c.name;
    }
    // A frame of the library mmi fails as soon as an event is dispatched for it.
    raised.clear();
    mmi_put_current_frame("mmi\\help");
    EXPECT_EQ(mmi_dispatch_event(event::BEFORE), 0);
    EXPECT_EQ(raised, std::vector<int>{12});
}

TEST_F(Dispatch, TheCacheAnswersARepeatedName) {
    mmi_put_current_frame("zafkor\\nosuch");
    mmi_dispatch_event(event::BEFORE);
    mmi_dispatch_event(event::SAVE);
    // The first event searches the table and finds nothing; the second is answered from the cache,
    // so "no handler" is a result worth keeping too.
    EXPECT_EQ(mmi_dispatch_table_searches(), 1u);

    EXPECT_EQ(mmi_find_frame_handler("zafkor\\main"), main_handler);
    EXPECT_EQ(mmi_find_frame_handler("ZAFKOR\\MAIN"), main_handler);  // lower-cased first
    // One search from before and one for "zafkor\\main". The name in capitals adds none, because
    // the cache is asked after the change to lower case.
    EXPECT_EQ(mmi_dispatch_table_searches(), 2u);

    // A cached failure is remembered too: the error is raised once.
    mmi_put_current_frame("mmi\\colour");
    mmi_dispatch_event(event::BEFORE);
    mmi_dispatch_event(event::ABANDON);
    EXPECT_EQ(raised, std::vector<int>{12});
    // The failed name costs one more search, for the first event; the second event neither
    // searches nor raises.
    EXPECT_EQ(mmi_dispatch_table_searches(), 3u);

    mmi_dispatch_reset();
    EXPECT_EQ(mmi_dispatch_table_searches(), 0u);
    // The reset emptied the cache along with the count, so a name that was found before has to be
    // searched for again.
    EXPECT_EQ(mmi_find_frame_handler("zafkor\\main"), main_handler);
    EXPECT_EQ(mmi_dispatch_table_searches(), 1u);
}

}  // namespace
