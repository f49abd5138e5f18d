// The records of the form model, shared by the files that make it up:
// form.cpp (form, pages, field attributes, options, bullets),
// field_contents.cpp (the typed contents of fields) and field_moves.cpp
// (moving between fields). Not for use outside src/forms.
#pragma once

#include <string>
#include <string_view>

#include "forms/form.h"

namespace form_records {

// The form of the current frame, for the whole run.
Form& form();
// Reports the name of the failing call; status 1.
int fail(const char* name);
TrackedString tracked(std::string_view text, std::size_t max);
std::string plain(const TrackedString& text);
// The page or field record without any report (nullptr for a bad number).
Page* page_at(int page);
Field* field_at(int page, int field);
// The page record, with a report for a bad number.
int check_page(int page, Page*& record);

}  // namespace form_records

// The field record of (page, field) as `f`, or the caller's failure.
#define FIELD_OR_FAIL(name) \
    Field* f = nullptr;     \
    if (mmi_get_field_info(page, field, f)) return fail(name)
