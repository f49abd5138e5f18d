/*
 * Helpers for tests of the program's handlers, built on a FrameRunner. The fixture copies the band
 * files into the runner's directory and can write error and question box files with predictable
 * text, so a test can tell from the recorded screens which box appeared. The box files have to be
 * written before the handler under test shows a box.
 */
#include "support/handler_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "forms/parser.h"
#include "shell/flags.h"

namespace fs = std::filesystem;

namespace test_support {

// A file that cannot be opened gives an empty string, not an error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes the number after each "@" at the start of a line, in file order and with duplicates kept;
// "@12" gives 12. A lone "@" is passed over, but an "@" followed by other text makes std::stoi
// throw.
std::vector<int> section_numbers(const std::string& path) {
    std::vector<int> numbers;
    std::istringstream in(slurp(path));
    for (std::string line; std::getline(in, line);)
        if (line.size() > 1 && line[0] == '@') numbers.push_back(std::stoi(line.substr(1)));
    return numbers;
}

// For the word "Error", the number 7 and two substitutions the text is "@7", " Error 7 " and "[%0]
// [%1]", each on its own line.
std::string numbered_boxes(std::string_view word, const std::vector<int>& numbers, int substitutions) {
    std::string shows;
    for (int i = 0; i < substitutions; ++i) shows += (i ? " [%" : "[%") + std::to_string(i) + "]";
    std::string text;
    for (int n : numbers)
        text += "@" + std::to_string(n) + "\n " + std::string(word) + " " + std::to_string(n) + " \n" + shows + "\n";
    return text;
}

void HandlerTest::SetUp() {
    mmi_run_flags().debug = 1;  // a box that cannot be shown reports and returns
    // The band files live in the system directory.
    for (const char* band : {"68-88.db", "146-174.db", "400-440.db", "430-470.db"})
        fs::copy_file(kResources + band, runner_.directory() + "/" + band);
}

void HandlerTest::error_boxes(const std::vector<int>& numbers, int substitutions) {
    fs::create_directories(runner_.directory() + "/zafkor/error");
    std::ofstream(runner_.directory() + "/zafkor/error/zafkor.e", std::ios::binary)
        << numbered_boxes("Error", numbers, substitutions);
}

void HandlerTest::question_boxes(const std::vector<int>& numbers, int substitutions) {
    fs::create_directories(runner_.directory() + "/zafkor/message");
    std::ofstream(runner_.directory() + "/zafkor/message/zafkor.m", std::ios::binary)
        << numbered_boxes("Question", numbers, substitutions);
}

void HandlerTest::load(const char* frame) {
    const std::size_t before = runner_.reports().size();
    ASSERT_EQ(mmi_parse_frame(frame), 0);
    // Compares counts because earlier reports stay in the list; only a new one fails the load.
    ASSERT_EQ(runner_.reports().size(), before) << runner_.reports().back();
}

// Counts recorded screens, not boxes: a box that stays up over two keys counts twice.
int HandlerTest::times_shown(const std::string& text) const {
    int n = 0;
    for (std::size_t i = 0; i < runner_.keys_read(); ++i)
        if (runner_.screen_at(i).find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace test_support
