// The primary parameter screen "zafkor\\primary": the band, the channel
// class, the start channel and a few fixed parameters, and the feature
// switches of the signalling. A change that would leave data behind that no
// longer fits asks first and, on yes, adjusts the whole data set. The rules
// live in primary_rules.cpp; this file moves the view between them and the
// form and answers the events.
#include "forms/form.h"
#include "screen/kit.h"
#include "screens/primary_rules.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace {

using namespace primary;

// The view last put on the form, with the values the user has set since.
View read_view() {
    View v = state().view;
    for (int f = 0; f < kFieldCount; ++f) {
        if (f == kFp18Channel) {
            int number = 0;
            v.value[f] = !kit::field_text(f).empty() && kit::field_integer(f, number) ? number : kEmpty;
        } else {
            v.value[f] = kit::field_option(f);
        }
    }
    return v;
}

void write_view(const View& v) {
    for (int f = 0; f < kFieldCount; ++f) {
        if (f == kFp18Channel) {
            if (v.value[f] == kEmpty) kit::put_field_text(f, "");
            else kit::put_field_integer(f, v.value[f]);
        } else {
            kit::put_field_option(f, v.value[f]);
        }
        if (kit::field_state(f) != v.state[f]) kit::put_field_state(f, v.state[f]);
        mmi_put_field_access(kit::kPage, f, v.access[f]);
    }
    for (int option = 0; option < 3; ++option) {
        if (kit::option_state(kSumAckOn, option) != v.ack_options[option])
            kit::put_option_state(kSumAckOn, option, v.ack_options[option]);
        if (kit::option_state(kSumM05, option) != v.m05_options[option])
            kit::put_option_state(kSumM05, option, v.m05_options[option]);
    }
    if (kit::option_state(kFp08b5, 1) != v.y_option) kit::put_option_state(kFp08b5, 1, v.y_option);
    state().view = v;
}

int on_before() {
    State& s = state();
    s.reset();
    const View v = view_of_data();
    write_view(v);
    s.accepted = v.value;
    mmi_put_form_changed(0);
    return 0;
}

int on_completed() {
    View v = read_view();
    const Outcome o = completed(v, kit::current_field(), state(), [](int question) { return kit::ask(question); });
    write_view(v);
    if (o.message != 0) kit::show_error(o.message);
    return o.result;
}

int on_field_option() {
    View v = read_view();
    field_option(v, kit::current_field());
    write_view(v);
    return 0;
}

}  // namespace

int primary_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return on_before();
        case event::COMPLETED_FIELD: return on_completed();
        case event::FIELD_OPTION: return on_field_option();
        case event::ABANDON:
            if (int warning = abandon_check(read_view())) kit::show_error(warning);
            return 0;
        case event::SAVE:
            if (int warning = save(read_view())) kit::show_error(warning);
            return 0;
        default: return 0;
    }
}
