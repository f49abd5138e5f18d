// The navigation state: where the walk through the frames stands (first,
// current, next and help frame, the frame kind and flags) and the history of
// the frames on the way from the first frame.
#include <string>

#include "forms/form.h"
#include "forms/navigation.h"
#include "forms/resource.h"
#include "shell/hooks.h"

namespace {

// Holds the navigation state in one static object behind plain get and put calls. Frame names pass
// through store_name, which keeps the old name when the new one is refused, while flags are stored
// as given. The history works as a stack: a push of a known frame cuts back to it, and a pop
// returns the frame before the last. A nested loop brackets its run with save and restore, which
// exchange the contents of that object.
NavigationState& state() {
    static NavigationState instance;
    return instance;
}

// Frame names are kept lower-cased and canonical, cut to 64 characters; the
// special destinations "return", "exit" and "none" are only lower-cased.
int store_name(std::string_view name, std::string& target, const char* operation) {
    std::string copy(name.substr(0, std::min(name.size(), NAME_MAX_LENGTH)));
    std::string canonical;
    // The target is written only after this succeeds, so a refused name is reported and changes
    // nothing.
    if (mmi_canonical_name(copy, canonical)) {
        forms_report("%s: Illegal frame name '%s'", operation, copy.c_str());
        return 1;
    }
    target = canonical.substr(0, NAME_MAX_LENGTH);
    return 0;
}

}  // namespace

int mmi_put_next_frame(std::string_view name) { return store_name(name, state().next_frame, "mmi_put_next_frame"); }

int mmi_get_next_frame(std::string& buffer) {
    buffer = state().next_frame;
    return 0;
}

int mmi_put_current_frame(std::string_view name) {
    return store_name(name, state().current_frame, "mmi_put_current_frame");
}

int mmi_get_current_frame(std::string& buffer) {
    buffer = state().current_frame;
    return 0;
}

int mmi_put_first_frame(std::string_view name) { return store_name(name, state().first_frame, "mmi_put_first_frame"); }

int mmi_get_first_frame(std::string& buffer) {
    buffer = state().first_frame;
    return 0;
}

int mmi_put_help_frame(std::string_view name) { return store_name(name, state().help_frame, "mmi_put_help_frame"); }

int mmi_get_help_frame(std::string& buffer) {
    buffer = state().help_frame;
    return 0;
}

int mmi_get_frame_kind(int& value) {
    value = state().frame_kind;
    return 0;
}

int mmi_put_frame_kind(int value) {
    state().frame_kind = value;
    if (auto repaint_all = mmi_shell_hooks().repaint_all) repaint_all();
    return 0;
}

int mmi_put_frame_returnable(int flag) {
    state().returnable = flag;
    return 0;
}

int mmi_get_frame_returnable(int& value) {
    value = state().returnable;
    return 0;
}

int mmi_get_frame_reentered(int& value) {
    value = state().reentered;
    return 0;
}

int mmi_put_frame_reentered(int flag) {
    state().reentered = flag;
    return 0;
}

int mmi_put_verify_input(int flag) {
    state().verify_input = flag;
    return 0;
}

int mmi_get_verify_input(int& value) {
    value = state().verify_input;
    return 0;
}

int mmi_get_verify_character(int& value) {
    value = state().verify_character;
    return 0;
}

int mmi_put_verify_character(int character) {
    state().verify_character = character;
    return 0;
}

int mmi_history_push(std::string_view name, int& found) {
    auto& history = state().history;
    found = 0;
    // The search comes before the size test, so going back to a known frame works even with a full
    // history. With A, B, C stored, pushing B leaves A, B and sets found to 1.
    for (std::size_t i = 0; i < history.size(); ++i) {
        if (std::string_view(history[i]->data(), history[i]->size()) == name) {
            // Coming back to a frame on the way: everything after it is dropped.
            history.erase(history.begin() + static_cast<std::ptrdiff_t>(i) + 1, history.end());
            found = 1;
            return 0;
        }
    }
    if (history.size() >= HISTORY_MAX) {
        forms_system_error(33, 1);  // a full history is always fatal
        return 1;
    }
    history.push_back(make_tracked<TrackedString>(name.substr(0, std::min(name.size(), NAME_MAX_LENGTH))));
    return 0;
}

int mmi_history_pop(std::string& name) {
    auto& history = state().history;
    // The oldest entry cannot be popped: with one entry or none the call returns 1 and leaves name
    // alone.
    if (history.size() <= 1) return 1;
    history.pop_back();
    // The last entry is dropped and the one before it is returned but stays stored: A, B, C
    // becomes A, B and name is B.
    name.assign(history.back()->data(), history.back()->size());
    return 0;
}

int mmi_history_clear() {
    // The temporary takes over the old entries and frees them at the end of the statement.
    TrackedVector<TrackedPtr<TrackedString>>().swap(state().history);
    return 0;
}

int mmi_history_size() { return static_cast<int>(state().history.size()); }

int mmi_history_entry(int index, std::string& name) {
    auto& history = state().history;
    // Index 0 is the oldest entry; outside the range name is left unchanged.
    if (index < 0 || index >= static_cast<int>(history.size())) return 1;
    const TrackedString& entry = *history[static_cast<std::size_t>(index)];
    name.assign(entry.data(), entry.size());
    return 0;
}

TrackedPtr<NavigationState> mmi_navigation_save() {
    TrackedPtr<NavigationState> saved = make_tracked<NavigationState>(std::move(state()));
    NavigationState& now = state();
    // The moved-from object still holds its old numbers, so it is reset. The returnable, reentered
    // and verify values thus start at 0 and the history empty inside the nested loop.
    now = NavigationState{};
    // The names stay readable inside the nested loop until it sets its own.
    now.first_frame = saved->first_frame;
    now.current_frame = saved->current_frame;
    now.next_frame = saved->next_frame;
    now.help_frame = saved->help_frame;
    now.frame_kind = saved->frame_kind;
    return saved;
}

void mmi_navigation_restore(TrackedPtr<NavigationState> saved) {
    // An empty pointer changes nothing. Otherwise names, flags and history set by the nested loop
    // are all discarded.
    if (!saved) return;
    state() = std::move(*saved);
}

void mmi_navigation_reset() {
    mmi_history_clear();
    state() = NavigationState{};
}
