// The memory screen ("zafkor\\config"): a calculator for the radio's
// 512-byte memory. The technician enters a planned configuration (fields 0
// to 11) and sees, block by block, the bytes the plan needs (fields 13 to
// 24) beside the bytes the current data set needs (fields 25 to 36), each
// with the total as a share of the memory. Both come from the calculation
// that writing the radio uses to refuse a data set too large. Nothing of the
// data set changes; the plan stays for the next visit.
#include <algorithm>

#include "forms/form.h"
#include "screen/kit.h"
#include "screens/fixed_screens.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace config_screen {

namespace {

constexpr int kMaxChannels = 100;
constexpr int kMaxToneEntries = 32;  // selective-call and sub-audio tones together
constexpr int kMaxAckSeqs = 8;
constexpr int kMaxFixedCalls = 32;
constexpr int kMaxSeqLength = 30;
constexpr int kMaxScanLength = 11;
constexpr int kModelOption = 1;  // the one choice of field 12 this model offers
constexpr const char* kOverflow = "***";

// The scan sequences of the larger model, with their usage fields.
constexpr int kHiddenFields[] = {SCAN_1,
                                 SCAN_2,
                                 SCAN_3,
                                 PLAN_USAGE + usage::SCAN_1,
                                 PLAN_USAGE + usage::SCAN_2,
                                 PLAN_USAGE + usage::SCAN_3,
                                 DATA_USAGE + usage::SCAN_1,
                                 DATA_USAGE + usage::SCAN_2,
                                 DATA_USAGE + usage::SCAN_3};

struct State {
    Plan plan{};
    void reset() { plan.fill(0); }
};

State& state() {
    static State s;
    return s;
}

// A usage record in fields first to first + 11.
void show_usage(int first, const MemoryUsage& u) {
    for (int i = 0; i < usage::COUNT; ++i) {
        const int count = u.counts[static_cast<std::size_t>(i)];
        if (count == kUsageOverflow) kit::put_field_text(first + i, kOverflow);
        else kit::put_field_integer(first + i, count);
    }
    kit::put_field_text(first + usage::COUNT, memory_percent_text(u.total()));
}

void show_plan() {
    for (int f = 0; f < PLAN_FIELDS; ++f) kit::put_field_integer(f, state().plan[static_cast<std::size_t>(f)]);
    show_usage(PLAN_USAGE, memory_usage_of_plan(memory_plan_of(state().plan)));
}

void show_both() {
    show_usage(PLAN_USAGE, memory_usage_of_plan(memory_plan_of(state().plan)));
    show_usage(DATA_USAGE, memory_usage_current());
}

// Field 12 offers this model only.
void model_choice() {
    int options = 0;
    mmi_get_field_number_options(kit::kPage, MODEL, options);
    for (int o = 2; o < options; ++o) kit::put_option_state(MODEL, o, kit::hidden);
    kit::put_option_state(MODEL, 0, kit::hidden);
    kit::put_field_option(MODEL, options > 1 ? kModelOption : 0);
}

int before() {
    model_choice();
    show_plan();
    show_usage(DATA_USAGE, memory_usage_current());
    for (int f : kHiddenFields) kit::put_field_state(f, kit::hidden);
    return 0;
}

int completed() {
    const int field = kit::current_field();
    if (field == MODEL) {
        show_both();
        return 0;
    }
    if (field < 0 || field >= PLAN_FIELDS) return 0;
    const int value = kit::field_integer(field);
    if (const int error = limit_check(state().plan, field, value)) {
        kit::show_error(error);
        return 1;
    }
    plan_put(state().plan, field, value);
    show_plan();
    return 0;
}

int field_option() {
    if (kit::current_field() == MODEL) show_both();
    return 0;
}

int save() {
    for (int f = 0; f < PLAN_FIELDS; ++f) state().plan[static_cast<std::size_t>(f)] = kit::field_integer(f);
    return 0;
}

int& at(Plan& plan, int field) { return plan[static_cast<std::size_t>(field)]; }
int at(const Plan& plan, int field) { return plan[static_cast<std::size_t>(field)]; }

}  // namespace

MemoryPlan memory_plan_of(const Plan& p) {
    MemoryPlan m;
    m.channels = at(p, CHANNELS);
    m.tx_offsets = at(p, TX_OFFSETS);
    m.modes = at(p, MODES);
    m.selcall_tones = at(p, SELCALL_TONES);
    m.ack_seqs = at(p, ACK_SEQS);
    m.ack_length = at(p, ACK_LENGTH);
    m.fixed_calls = at(p, FIXED_CALLS);
    m.fixed_length = at(p, FIXED_LENGTH);
    m.subaudio_tones = at(p, SUBAUDIO_TONES);
    m.scan_lengths = {at(p, SCAN_1), at(p, SCAN_2), at(p, SCAN_3)};
    return m;
}

int limit_check(const Plan& p, int field, int value) {
    const int channels = at(p, CHANNELS);
    switch (field) {
        case CHANNELS: return value > kMaxChannels ? msg::TOO_MANY_CHANNELS : 0;
        case TX_OFFSETS: return value > channels ? msg::TOO_MANY_OFFSETS : 0;
        case MODES: return value > channels ? msg::TOO_MANY_MODES : 0;
        case SELCALL_TONES: return value + at(p, SUBAUDIO_TONES) > kMaxToneEntries ? msg::TOO_MANY_SELCALL_TONES : 0;
        case ACK_SEQS: return value > kMaxAckSeqs || value > channels ? msg::TOO_MANY_ACK_SEQS : 0;
        case ACK_LENGTH: return value > kMaxSeqLength ? msg::ACK_TOO_LONG : 0;
        case FIXED_CALLS: return value > kMaxFixedCalls || value > channels ? msg::TOO_MANY_FIXED_CALLS : 0;
        case FIXED_LENGTH: return value > kMaxSeqLength ? msg::FIXED_CALL_TOO_LONG : 0;
        case SUBAUDIO_TONES: return value + at(p, SELCALL_TONES) > kMaxToneEntries ? msg::TOO_MANY_SUBAUDIO_TONES : 0;
        case SCAN_1:
        case SCAN_2:
        case SCAN_3: return value > kMaxScanLength ? msg::SCAN_TOO_LONG : 0;
        default: return 0;
    }
}

void plan_put(Plan& p, int field, int value) {
    if (field < 0 || field >= PLAN_FIELDS) return;
    at(p, field) = value;
    auto lower = [&](int bounded) { at(p, bounded) = std::min(at(p, bounded), value); };
    switch (field) {
        case CHANNELS:
            for (int f : {TX_OFFSETS, MODES, ACK_SEQS, FIXED_CALLS}) lower(f);
            break;
        case MODES:
            lower(ACK_SEQS);
            lower(FIXED_CALLS);
            break;
        case ACK_SEQS:
        case FIXED_CALLS:
            // Each sequence and each call is reached through a mode of its own.
            at(p, MODES) = std::max(at(p, MODES), value);
            break;
        default: break;
    }
}

Plan& plan() { return state().plan; }
void reset() { state().reset(); }

}  // namespace config_screen

int config_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return config_screen::before();
        case event::COMPLETED_FIELD: return config_screen::completed();
        case event::FIELD_OPTION: return config_screen::field_option();
        case event::SAVE: return config_screen::save();
        default: return 0;
    }
}
