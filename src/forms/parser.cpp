// The frame file parser.
#include "forms/parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "forms/resource.h"
#include "shell/hooks.h"

namespace {

// Turns the bytes of a frame file into calls on the navigation, form and menu models. Both entry
// points run prepare and then a Parser, which draws words, strings and numbers from a Reader in
// file order. The first word picks the frame kind, and a form section comes before a menu section.
// The input is read forward only, so items that cannot be kept are still read to reach the next
// one. Faulty items inside a section are mostly reported and replaced by a fallback, and the run
// still returns 0; a bad kind word ends it with a non-zero code.
constexpr int END = 0x100;  // what every read yields at the terminator
constexpr int WORD_STRING_NEXT = 50;
// Openers and closers match by index, and Reader::string returns that index. Callers give it a
// meaning: for a field, 0 is a plain prompt, 1 suppressed, 2 masked and 3 content. Reordering one
// array changes how files are read.
constexpr std::array<char, 4> OPENERS = {'"', '{', '[', '<'};
constexpr std::array<char, 4> CLOSERS = {'"', '}', ']', '>'};

bool is_white(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int opener_index(int c) {
    for (std::size_t i = 0; i < OPENERS.size(); ++i)
        if (c == static_cast<unsigned char>(OPENERS[i])) return static_cast<int>(i);
    return -1;
}

// A cursor into the frame's block. It never moves past the terminator (or the
// end of the block, which counts as one).
class Reader {
public:
    // Keeps only a view, so the block must outlive the reader.
    explicit Reader(std::span<const unsigned char> block) : block_(block) {}

    int peek() const {
        std::size_t after = 0;
        return at(pos_, after);
    }
    int get() {
        std::size_t after = 0;
        int c = at(pos_, after);
        pos_ = after;
        return c;
    }
    // Skips white space first, so trailing blanks and line ends do not count as more input.
    bool at_end() {
        skip_white();
        return peek() == END;
    }

    void skip_white() {
        while (is_white(peek())) get();
    }

    // A word of less than n characters: 0, or 1 (terminator first, word too
    // long: the characters after the first n stay in the input), or 50 (a
    // string comes next; the cursor stays before it).
    int word(std::size_t n, std::string& out) {
        out.clear();
        skip_white();
        int c = peek();
        if (c == END) return 1;
        if (opener_index(c) >= 0) return WORD_STRING_NEXT;
        // Only white space ends a word, and that one character is consumed; an opener inside a
        // word is an ordinary character. On a return of 0 the word has at least one character.
        while ((c = peek()) != END) {
            get();
            if (is_white(c)) break;
            out.push_back(static_cast<char>(c));
            if (out.size() >= n) {
                // With n = 4 and the input abcdef, the word becomes abc, d is lost and ef is read
                // as the next word.
                out.resize(n - 1);
                return 1;
            }
        }
        return 0;
    }

    // A string of less than n characters: the number of its delimiter pair;
    // 1 (with an empty text) when it fails for any reason. When no string
    // comes next the cursor stays before the next token.
    int string(std::size_t n, std::string& out) {
        out.clear();
        skip_white();
        int pair = opener_index(peek());
        if (pair < 0) return 1;
        get();
        const int closer = static_cast<unsigned char>(CLOSERS[static_cast<std::size_t>(pair)]);
        std::string text;
        int c = 0;
        // There is no escape or nesting: the first closer ends the text. The end of the block ends
        // it too, and what was read so far is accepted.
        while ((c = peek()) != END && c != closer) {
            get();
            text.push_back(static_cast<char>(c));
        }
        if (c == closer) get();
        // The whole string has been consumed by now, so the next item is still read from the right
        // place although the text is dropped. Code 1 is also the brace pair, so a caller cannot
        // tell the two apart by the code alone.
        if (text.size() >= n) return 1;
        out = std::move(text);
        return pair;
    }

    // A number: C, R or L (-1, -2, -3), or a word that begins with a decimal
    // integer (the rest ignored). 0 when read.
    int number(int& value) {
        std::string w;
        if (word(30, w) != 0 || w.empty()) return 1;
        // Only the first letter counts for these three, and it must be upper case.
        if (w[0] == 'C') return value = -1, 0;
        if (w[0] == 'R') return value = -2, 0;
        if (w[0] == 'L') return value = -3, 0;
        std::size_t i = 0;
        bool negative = false;
        if (w[0] == '-' || w[0] == '+') {
            negative = w[0] == '-';
            i = 1;
        }
        if (i >= w.size() || !std::isdigit(static_cast<unsigned char>(w[i]))) return 1;
        long v = 0;
        // Digits stop at the first other character, so 12abc gives 12. The value is held at 32768
        // while reading, so long input cannot overflow.
        for (; i < w.size() && std::isdigit(static_cast<unsigned char>(w[i])); ++i)
            v = std::min(v * 10 + (w[i] - '0'), 32768L);
        // The result stays within 16 bits: 99999 gives 32767 and -99999 gives -32768.
        v = negative ? -v : std::min(v, 32767L);
        value = static_cast<int>(v);
        return 0;
    }

private:
    // The character at pos and the position after it. The line feed of a
    // carriage return and line feed pair is passed over, so the carriage
    // return is the line end; a line feed on its own (a file written on this
    // system) is a line end by itself.
    int at(std::size_t pos, std::size_t& after) const {
        for (;;) {
            // The position stays put at the end, so further reads keep yielding END. The size is
            // tested before the byte is touched.
            if (pos >= block_.size() || block_[pos] == RESOURCE_END) {
                after = pos;
                // END is 256, outside the range of an unsigned char, so no byte of the block can
                // be taken for it.
                return END;
            }
            unsigned char c = block_[pos];
            if (c == '\n' && pos > 0 && block_[pos - 1] == '\r') {
                // The loop tests the bounds again, because the skipped line feed may be the last
                // byte.
                ++pos;
                continue;
            }
            after = pos + 1;
            return c;
        }
    }

    std::span<const unsigned char> block_;
    std::size_t pos_ = 0;
};

class Parser {
public:
    Parser(std::string_view name, std::span<const unsigned char> block) : name_(name), in_(block) {}

    int run() {
        std::string kind_word;
        int code = in_.word(8, kind_word);
        if (code) return code;
        int kind = 0;
        switch (std::toupper(static_cast<unsigned char>(kind_word[0]))) {
            case 'M': kind = FRAME_MENU; break;
            case 'F': kind = FRAME_FORM; break;
            case 'C': kind = FRAME_COMBINED; break;
            default: report("%s: Illegal frame kind '%s'", kind_word.c_str()); return 1;
        }
        kind_ = kind;
        mmi_put_frame_kind(kind);
        if (auto repaint_all = mmi_shell_hooks().repaint_all) repaint_all();
        mmi_put_frame_returnable(1);
        if (kind & FRAME_FORM) form_section();
        if (kind & FRAME_MENU) menu_section();
        return 0;
    }

private:
    template <class... Args>
    void report(const char* format, Args... args) {
        // The frame name goes in as the first argument, so each format must begin with a %s for
        // it. Text has to be passed as c_str(), as the arguments go on to a printf-style format.
        forms_report(format, name_.c_str(), args...);
    }

    void form_section() {
        mmi_reset_form();
        std::string text;
        // Only a string in double quotes gives 0; one in other brackets is consumed and then
        // replaced as well.
        if (in_.string(FORM_TITLE_MAX, text) != 0) {
            report("%s: Illegal form title description '%s'", text.c_str());
            text = "ILLEGAL FORM TITLE";
        }
        mmi_put_form_title(text);

        int pages = 0;
        if (in_.number(pages)) {
            report("%s: Illegal number of pages");
            pages = 1;
        }
        mmi_put_number_pages(pages);

        std::string destination;
        if (in_.word(NAME_MAX_LENGTH, destination)) {
            report("%s: Illegal form destination specifier");
            destination = "return";
        }
        mmi_put_form_destination(destination);
        mmi_put_current_page(0);

        // Pages beyond the first cannot be kept; their items are still read
        // (and every attempt to store them reported) until the file ends.
        for (int p = 0; p < pages; ++p) {
            // Ends the loop when a large page count has no more input behind it. Pages within the
            // limit are still set up with fallback values if the file ends early.
            if (p >= FORM_PAGES_MAX && in_.at_end()) break;
            page(p);
        }
        // Done last, so the form starts out as unchanged whatever the calls above did to the flag.
        mmi_put_form_changed(0);
    }

    void page(int p) {
        mmi_put_page_cursor_offset(p, 0);
        std::string title;
        if (in_.string(PAGE_TITLE_MAX, title) != 0) {
            report("%s: Illegal page title '%s' (%d) = (page)", title.c_str(), p);
            title = "ILLEGAL PAGE TITLE";
        }
        mmi_put_page_title(p, title);

        int bullets = 0;
        if (in_.number(bullets)) {
            report("%s: Illegal number of bullets (%d) = (page)", p);
            bullets = 0;
        }
        int fields = 0;
        if (in_.number(fields)) {
            report("%s: Illegal number of fields (%d) = (page)", p);
            fields = 0;
        }
        // Both counts are read before they are stored, since they stand next to each other in the
        // file ahead of the items.
        mmi_put_page_number_bullets(p, bullets);
        mmi_put_page_number_fields(p, fields);
        mmi_put_page_current_field(p, 0);

        // Bullets beyond the eighth are read and dropped.
        for (int b = 0; b < bullets; ++b) {
            if (b >= PAGE_BULLETS_MAX && in_.at_end()) break;
            bullet(p, b, b < PAGE_BULLETS_MAX);
        }
        // Unlike bullets, fields above the limit are not read at all.
        fields = std::clamp(fields, 0, PAGE_FIELDS_MAX);
        // A group counts as several fields: with a group of 3 lines at f = 1 the next field is
        // number 4.
        for (int f = 0; f < fields;) f += field(p, f, fields);
    }

    void bullet(int p, int b, bool keep) {
        std::string prompt;
        int status = fstatus::SHOWN;
        int code = in_.string(PROMPT_MAX, prompt);
        // Braces mark a suppressed bullet. A missing or overlong prompt also gives 1, so it ends
        // up as an empty suppressed prompt without a report.
        if (code == 1) {
            status |= fstatus::SUPPRESSED;
        } else if (code != 0) {
            report("%s: Illegal bullet prompt '%s' (%d %d) = (page bullet)", prompt.c_str(), p, b);
            prompt = "ILLEGAL BULLET PROMPT";
        }
        int row = 0;
        if (in_.number(row)) {
            report("%s: Illegal bullet row (%d %d) = (page bullet)", p, b);
            row = 3;
        }
        int column = 0;
        if (in_.number(column)) {
            report("%s: Illegal bullet column (%d %d) = (page bullet)", p, b);
            column = 3;
        }
        std::string access;
        // When a string follows, word takes nothing, so the access can be left out without losing
        // the next item. A letter other than G is reported, but the bullet is kept.
        if (in_.word(30, access) == 0 && !access.empty() && access[0] != 'G')
            report("%s: Illegal bullet access (%d %d %c)", p, b, access[0]);
        // Tested only after every item was read, so that the cursor stands before the next bullet.
        if (!keep) return;
        mmi_put_bullet_level(p, b, 1);
        mmi_put_bullet_prompt(p, b, prompt);
        mmi_put_bullet_status(p, b, status);
        mmi_put_bullet_position(p, b, row, column);
    }

    int length(int p, int f) {
        int n = 0;
        if (in_.number(n)) {
            report("%s: Illegal field length (%d %d) = (page field)", p, f);
            return 8;
        }
        // The limit itself is already too long; the largest length returned is one below it.
        if (n >= FIELD_LENGTH_MAX) {
            report("%s: Field length too long (%d %d %d) = (page field length)", p, f, n);
            return FIELD_LENGTH_MAX - 1;
        }
        return n;
    }

    // One field (or a group of lines); returns the number of fields it took.
    int field(int p, int f, int fields) {
        int status = fstatus::SHOWN;
        int len = 1;
        std::string content;
        std::string text;
        int code = 0;
        while ((code = in_.string(CONTENT_MAX, text)) == 3) {
            content = text;
            len = static_cast<int>(text.size());
        }
        if (code == 1) status |= fstatus::SUPPRESSED;
        if (code == 2) status |= fstatus::MASKED;
        std::string prompt = text.substr(0, PROMPT_MAX);
        mmi_put_prompt_text(p, f, prompt);

        int row = 0;
        if (in_.number(row)) {
            report("%s: Illegal field row (%d %d) = (page field)", p, f);
            row = 3;
        }
        int column = 0;
        if (in_.number(column)) {
            report("%s: Illegal field column (%d %d) = (page field)", p, f);
            column = 0;
        }
        mmi_put_prompt_position(p, f, row, column);

        std::string desc;
        if (in_.word(30, desc)) {
            report("%s: Illegal field descriptor (%d %d '%s') = (page field desc)", p, f, desc.c_str());
            desc = "...";
        }
        if (desc.size() > 1) {
            if (desc[1] == 'I') status = (status & ~fstatus::VISIBILITY) | fstatus::HIDDEN;
            else if (desc[1] == 'N') status = (status & ~fstatus::VISIBILITY) | fstatus::GREYED;
            else if (desc[1] == 'M') status |= fstatus::MANDATORY;
        }
        int access = 1;
        if (desc.size() == 3) {
            if (desc[2] == 'B') access = 0;
            else if (desc[2] != 'G') report("%s: Illegal field access (%d %d %c)", p, f, desc[2]);
        }

        int type = static_cast<unsigned char>(desc[0]);
        static constexpr std::string_view TYPES = "ACGHIMOQSTW";
        bool known = TYPES.find(static_cast<char>(type)) != std::string_view::npos;
        mmi_put_field_type(p, f, known ? type : 'S');
        mmi_put_field_access(p, f, access);

        int lines = 1;
        switch (type) {
            case 'A':
            case 'C':
            case 'I':
            case 'Q':
            case 'S':
            case 'W': len = length(p, f); break;
            case 'G':
                len = length(p, f);
                if (in_.number(lines) || lines < 1) {
                    report("%s: Illegal number fields in group (%d %d) = (page field)", p, f);
                    lines = 1;
                }
                break;
            case 'H': len = 5; break;
            case 'M': len = 9; break;
            case 'T': len = 4; break;
            case 'O': len = options(p, f); break;
            default: report("%s: Illegal field type (%d %d %c) = (page field type)", p, f, type); break;
        }
        mmi_put_field_length(p, f, len);
        if (type != 'O' && !content.empty()) mmi_put_field_content(p, f, content);

        if (type != 'G') {
            mmi_put_field_status(p, f, status);
            return 1;
        }
        // A group: the further lines take the first line's type, length, status
        // and access, with their contents in the first line's content column.
        mmi_put_field_status(p, f, status | fstatus::GROUP_START);
        int prompt_length = static_cast<int>(prompt.size());
        int last = f;
        for (int i = 1; i < lines; ++i) {
            int g = f + i;
            if (g >= fields || mmi_put_field_type(p, g, 'G')) break;
            mmi_put_field_access(p, g, access);
            mmi_put_field_length(p, g, len);
            mmi_put_field_status(p, g, status);
            mmi_put_prompt_text(p, g, "");
            mmi_put_prompt_position(p, g, row + i, column + prompt_length);
            last = g;
        }
        int last_status = 0;
        if (mmi_get_field_status(p, last, last_status) == 0)
            mmi_put_field_status(p, last, last_status | fstatus::GROUP_END);
        return std::max(lines, 1);
    }

    // The options of an option field; returns the length of the longest text.
    int options(int p, int f) {
        int number = 0;
        if (in_.number(number) || number < 0 || number > FIELD_OPTIONS_MAX) {
            report("%s: Illegal number field options (%d %d) = (page field)", p, f);
            number = 0;
        }
        mmi_put_field_number_options(p, f, number);
        mmi_put_field_option(p, f, 0);
        int longest = 0;
        for (int o = 0; o < number; ++o) {
            std::string text;
            if (in_.string(OPTION_TEXT_MAX, text) != 0) {
                report("%s: Illegal field option description (%d %d %d) = (page field option)", p, f, o);
                text = "ILLEGAL OPTION";
            }
            mmi_put_field_option_text(p, f, o, text);
            longest = std::max(longest, static_cast<int>(text.size()));
            std::string word;
            if (in_.word(30, word) == 0 && !word.empty()) {
                int visibility = 0;
                switch (word[0]) {
                    case 'I': visibility = fstatus::HIDDEN; break;
                    case 'N': visibility = fstatus::GREYED; break;
                    case 'V': visibility = fstatus::SHOWN; break;
                    default:
                        report(
                            "%s: Illegal field option visibility description (%d %d %d) = "
                            "(page field option)",
                            p,
                            f,
                            o);
                }
                if (visibility) mmi_put_field_option_visibility(p, f, o, visibility);
            }
        }
        return longest;
    }

    void menu_section() {
        mmi_reset_menu();
        std::string prompt;
        if (in_.string(MENU_PROMPT_MAX, prompt) != 0) {
            report("%s: Illegal menu prompt '%s'", prompt.c_str());
            prompt = "ILLEGAL PROMPT";
        }
        mmi_put_menu_prompt(prompt);

        std::string title;
        if (in_.string(MENU_TITLE_MAX, title) != 0) {
            if (kind_ == FRAME_COMBINED) {
                int row = 0;
                int column = 0;
                if (in_.number(row) == 0 && in_.number(column) == 0) mmi_put_menu_position(row, column);
            } else {
                report("%s: Illegal menu title '%s'", title.c_str());
            }
            title = "ILLEGAL TITLE";
        }
        mmi_put_menu_title(title);

        int number = 0;
        if (in_.number(number) || number < 0) {
            report("%s: Illegal number of menu options");
            number = 0;
        }
        mmi_put_menu_number_options(number);
        mmi_put_menu_current_option(0);

        int width = 0;
        for (int o = 0; o < number; ++o) {
            if (o >= MENU_OPTIONS_MAX && in_.at_end()) break;
            bool keep = o < MENU_OPTIONS_MAX;
            if (keep) {
                mmi_put_menu_option_attribute(o, mattr::SHOWN);
                mmi_put_menu_option_level(o, 1);
            }
            std::string text;
            if (in_.string(MENU_OPTION_TEXT_MAX, text) != 0) {
                report("%s: Illegal option text for option %d '%s'", o, text.c_str());
                text = "ILLEGAL OPTION";
            }
            std::string destination;
            if (in_.word(NAME_MAX_LENGTH, destination)) {
                report("%s: Illegal destination frame for option %d", o);
                destination = "return";
            }
            int visibility = 0;
            std::string flags;
            if (in_.word(31, flags) == 0) {
                for (char c : flags) {
                    if (c == 'I') visibility = mattr::HIDDEN;
                    if (c == 'N') visibility = mattr::GREYED;
                    if (c == 'V') visibility = mattr::SHOWN;
                }
            }
            if (!keep) continue;
            mmi_put_menu_option_text(o, "%s", text.c_str());
            width = std::max(width, static_cast<int>(text.size()));
            mmi_put_menu_option_destination(o, destination);
            if (visibility) mmi_put_menu_option_visibility(o, visibility);
        }
        mmi_put_menu_width(width);
    }

    std::string name_;
    Reader in_;
    int kind_ = 0;
};

void prepare() {
    mmi_put_verify_input(0);
    if (auto clear_screen_flags = mmi_shell_hooks().clear_screen_flags) clear_screen_flags();
}

}  // namespace

int mmi_parse_frame(std::string_view name) {
    prepare();
    std::string path;
    TrackedBlock block;
    // Either a non-zero result or an empty block counts as failure. The form and menu models are
    // then left as they were.
    if (mmi_load_frame(name, path, block) != 0 || !block) {
        std::array<std::string, 2> subs = {std::string(name), path};
        forms_error_window("mmi\\mmierr", subs, 8);
        return 1;
    }
    // The block is a local that lives until run returns, which the reader's view relies on.
    return Parser(name, std::span<const unsigned char>(block.data(), block.size())).run();
}

// For a block already in memory, which the caller must keep valid during the call. The result is
// that of run: 0, or the non-zero code of a bad kind word.
int mmi_parse_frame_block(std::string_view name, std::span<const unsigned char> block) {
    prepare();
    return Parser(name, block).run();
}
