// The typed contents of fields: text, integers, frequencies in Hz and MHz,
// codes. Writing a content marks the field and the form changed.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "forms/form.h"
#include "forms/form_records.h"

using namespace form_records;

namespace {

// The types whose content is free text. mmi_get_field_text and mmi_put_field_text refuse a field
// of another type; whole numbers, frequencies and codes have accessors of their own.
bool is_text_type(int type) { return type == 'A' || type == 'W' || type == 'C' || type == 'S' || type == 'G'; }

bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }

// A whole number, blanks allowed around it, within 16 bits.
bool parse_integer(std::string_view text, int& value) {
    // strtol needs a terminated string, which a string_view does not promise, hence the copy.
    std::string s(text);
    const char* begin = s.c_str();
    while (is_blank(static_cast<unsigned char>(*begin))) ++begin;
    // A blank text is no number, so an empty field is told apart from one that holds 0.
    if (*begin == '\0') return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE) return false;
    while (is_blank(static_cast<unsigned char>(*end))) ++end;
    // Anything left after the trailing blanks refuses the whole text: "12 3" stops at the 3 and
    // fails, while " 12 " gives 12. `value` is written only after this check, so a refused text
    // leaves it alone.
    if (*end != '\0' || v < -32768 || v > 32767) return false;
    value = static_cast<int>(v);
    return true;
}

// Takes the forms strtod knows, so "1e3" reads as 1000, and the decimal sign follows the C locale.
// As in parse_integer, blanks around the number are skipped, other text after it refuses it, and
// `value` changes only on success.
bool parse_real(std::string_view text, double& value) {
    std::string s(text);
    const char* begin = s.c_str();
    while (is_blank(static_cast<unsigned char>(*begin))) ++begin;
    if (*begin == '\0') return false;
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin) return false;
    while (is_blank(static_cast<unsigned char>(*end))) ++end;
    if (*end != '\0') return false;
    value = v;
    return true;
}

// The one place here that stores content: the put functions all end in it, each passing its own
// name for the failure report. A field of type 'O' is refused by mmi_get_field_content_info.
int put_content_of(int page, int field, std::string_view text, const char* name) {
    Field* f = nullptr;
    FieldContent* block = nullptr;
    if (mmi_get_field_content_info(page, field, block) || mmi_get_field_info(page, field, f)) return fail(name);
    // The clamp comes before the cast because a negative length would turn into a huge unsigned
    // limit.
    std::size_t limit = static_cast<std::size_t>(std::clamp(f->length, 0, FIELD_LENGTH_MAX));
    // Text beyond the field's length is dropped and the call still returns 0: "ABCDEFGH" put into
    // a field of length 6 is stored as "ABCDEF".
    std::string_view cut = text.substr(0, std::min(text.size(), limit));
    // Compared after the cut, so putting back what the field already holds does not mark the form
    // as changed.
    if (std::string_view(block->text.data(), block->text.size()) == cut) return 0;
    block->text.assign(cut.data(), cut.size());
    // Kept in step with the text by hand; mmi_get_field_content_length returns this number without
    // measuring the text.
    block->length = static_cast<int>(cut.size());
    form().changed = 1;
    put_field_content_modified(page, field);
    return 0;
}

// Content of a field of the given type; silent when the type differs, but a
// bad page or field number is reported with the caller's name.
int typed_content(int page, int field, int type, std::string& text, const char* name) {
    Field* f = nullptr;
    if (mmi_get_field_info(page, field, f)) return fail(name);
    // Leaves `text` untouched when the type differs.
    if (f->type != type) return 1;
    text = plain(f->content.text);
    return 0;
}
// A frequency field's content as a number; 0 and status 1 when the field is
// of another type or its text is no number.
int real_content(int page, int field, int type, double& value, const char* name) {
    value = 0;
    std::string text;
    if (typed_content(page, field, type, text, name)) return 1;
    double v = 0;
    if (!parse_real(text, v)) return 1;
    value = v;
    return 0;
}

// The type is checked before formatting, and a mismatch returns 1 without a report. The formatted
// text still goes through put_content_of, so the field's length limits it too.
int put_real_content(int page, int field, int type, const char* format, double value, const char* name) {
    FIELD_OR_FAIL(name);
    if (f->type != type) return 1;
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return put_content_of(page, field, text, name);
}

}  // namespace

// Hands out the field's own content, not a copy. Writing through `block` sets no change marks, so
// a writer must set them itself as put_content_of does. On failure `block` is null.
int mmi_get_field_content_info(int page, int field, FieldContent*& block) {
    block = nullptr;
    FIELD_OR_FAIL("mmi_get_field_content_info");
    if (f->type == 'O') {
        forms_report("Illegal field type %d (%d %d)", f->type, page, field);
        return fail("mmi_get_field_content_info");
    }
    block = &f->content;
    return 0;
}

int mmi_get_field_content(int page, int field, std::string& text) {
    FieldContent* block = nullptr;
    if (mmi_get_field_content_info(page, field, block)) return fail("mmi_get_field_content");
    text = plain(block->text);
    return 0;
}

// Checks no type beyond refusing 'O', so a numeric field can be given text that its typed getter
// then rejects with 1.
int mmi_put_field_content(int page, int field, std::string_view text) {
    return put_content_of(page, field, text, "mmi_put_field_content");
}

int mmi_get_field_content_length(int page, int field, int& length) {
    FieldContent* block = nullptr;
    if (mmi_get_field_content_info(page, field, block)) return fail("mmi_get_field_content_length");
    length = block->length;
    return 0;
}

int mmi_get_field_text(int page, int field, std::string& text) {
    FIELD_OR_FAIL("mmi_get_field_text");
    if (!is_text_type(f->type)) {
        forms_report("Illegal type %d (%d %d)", f->type, page, field);
        return fail("mmi_get_field_text");
    }
    text = plain(f->content.text);
    return 0;
}

int mmi_put_field_text(int page, int field, std::string_view text) {
    FIELD_OR_FAIL("mmi_put_field_text");
    if (!is_text_type(f->type)) {
        forms_report("Field type %d (%d %d)", f->type, page, field);
        return fail("mmi_put_field_text");
    }
    return put_content_of(page, field, text, "mmi_put_field_text");
}

// `value` is 0 after any failure, so only the status tells a failure from a stored 0. A wrong type
// is reported; text that is no whole number just returns 1.
int mmi_get_field_integer(int page, int field, int& value) {
    value = 0;
    FIELD_OR_FAIL("mmi_get_field_integer");
    if (f->type != 'I') {
        forms_report("Illegal type %d (%d %d)", f->type, page, field);
        return fail("mmi_get_field_integer");
    }
    int v = 0;
    if (!parse_integer(std::string_view(f->content.text.data(), f->content.text.size()), v)) return 1;
    value = v;
    return 0;
}

int mmi_put_field_integer(int page, int field, int value) {
    FIELD_OR_FAIL("mmi_put_field_integer");
    if (f->type != 'I') {
        forms_report("Field type (%d %d)", page, field);
        return fail("mmi_put_field_integer");
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    return put_content_of(page, field, text, "mmi_put_field_integer");
}

// Unlike mmi_get_field_integer, a field of another type returns 1 without a report.
int mmi_get_field_hertz_integer(int page, int field, int& value) {
    value = 0;
    std::string text;
    if (typed_content(page, field, 'T', text, "mmi_get_field_hertz_integer")) return 1;
    int v = 0;
    if (!parse_integer(text, v)) return 1;
    value = v;
    return 0;
}

int mmi_put_field_hertz_integer(int page, int field, int value) {
    FIELD_OR_FAIL("mmi_put_field_hertz_integer");
    if (f->type != 'T') return 1;
    char text[32];
    // Right-aligned in four places: 50 becomes "  50". parse_integer skips the leading blanks when
    // it is read back.
    std::snprintf(text, sizeof text, "%4d", value);
    return put_content_of(page, field, text, "mmi_put_field_hertz_integer");
}

int mmi_get_field_hertz(int page, int field, double& value) {
    return real_content(page, field, 'H', value, "mmi_get_field_hertz");
}

int mmi_put_field_hertz(int page, int field, double value) {
    // Left-aligned with one decimal: 88.5 is stored as "88.5 ", and parse_real passes over the
    // trailing blank.
    return put_real_content(page, field, 'H', "%-5.1lf", value, "mmi_put_field_hertz");
}

int mmi_get_field_megahertz(int page, int field, double& value) {
    return real_content(page, field, 'M', value, "mmi_get_field_megahertz");
}

int mmi_put_field_megahertz(int page, int field, double value) {
    // Five decimals resolve 10 Hz. 145.5 becomes "145.50000", which fills the nine places; 27.205
    // becomes "27.20500 " with one blank.
    return put_real_content(page, field, 'M', "%-9.5lf", value, "mmi_put_field_megahertz");
}

int mmi_get_field_code(int page, int field, std::string& text) {
    return typed_content(page, field, 'Q', text, "mmi_get_field_code");
}

// Codes belong to type 'Q', which is_text_type leaves out, so mmi_put_field_text refuses such a
// field. A field of another type gives 1 here, without a report.
int mmi_put_field_code(int page, int field, std::string_view text) {
    FIELD_OR_FAIL("mmi_put_field_code");
    if (f->type != 'Q') return 1;
    return put_content_of(page, field, text, "mmi_put_field_code");
}
