// The link frames: reading the radio into the radio data set ("zafkor\\upload"),
// writing the radio data set into the radio ("zafkor\\download"), and the two
// direct radio commands squelch ("zafkor\\squelch") and query ("zafkor\\mask").
// Each does its work on SAVE; every failure is shown as a numbered error box
// of "zafkor\\\\zafkor" and ends the frame's action. On BEFORE each names the
// programming port in its last text ("Port: COM1 (/dev/ttyS0)"), so the
// technician sees which line the radio is expected on.
//
// The port is held only while a frame talks to the radio: the first command
// opens it and it is closed, its lock released, as soon as the exchange is
// over, before any result is shown. Between transfers another program (zaftool,
// a terminal program) may use the line.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diag/memory.h"
#include "screen/message.h"
#include "diag/sections.h"
#include "forms/form.h"
#include "link/backup.h"
#include "link/link_frames.h"
#include "link/port.h"
#include "link/protocol.h"
#include "link/transfer.h"
#include "platform/safe_write.h"
#include "radio/codes.h"
#include "radio/differences.h"
#include "radio/radio_data.h"
#include "screen/data_notices.h"
#include "radio/tables.h"
#include "screen/keywait.h"
#include "screen/kit.h"
#include "screen/render.h"
#include "screen/window.h"
#include "radio/state.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace {

using kit::kMisc;
using kit::kZafkor;

// Texts of "zafkor\\\\misc": the wait texts and the progress line under them.
constexpr int kTextReading = 335;
constexpr int kTextWriting = 336;
constexpr int kTextProgress = 337;
// The status-line note of an image whose backup could not be kept.
constexpr int kTextNoBackup = 338;
// The wait texts of a verified write, one for each half.
constexpr int kTextVerifyWriting = 339;
constexpr int kTextVerifyReading = 340;
// The write frame's title with the radios written in this run.
constexpr int kTextTitleOneRadio = 341;
constexpr int kTextTitleRadios = 342;
// The notice of a verified write.
constexpr int kTextWrittenVerified = 1118;
// The changes of a write: the last line of a list cut short, what the list
// says when a write changes nothing, the status-line note when no radio was
// read in this run.
constexpr int kTextMoreChanges = 1119;
constexpr int kTextNoChanges = 1122;
constexpr int kTextNothingRead = 1123;
// Question of "zafkor\\zafkor": write the changes listed?
constexpr int kAskWriteChanges = 1011;
// The box lines for the changes, the "and N more" line included: a box
// shows MMI_WINDOW_MAX_HEIGHT lines before it scrolls, and its other lines
// (the line above the list, the question, a blank line and the Y/N hint) must
// stay in sight, or the question is scrolled away.
constexpr std::size_t kChangesShown = MMI_WINDOW_MAX_HEIGHT - 4;
// Messages of "zafkor\\\\zafkor".
constexpr int kMessageSquelch = 339;
constexpr int kMessageDigits = 340;

// Fields of the download frame.
constexpr int kPage = 0;
constexpr int kFieldIdentity = 0;
constexpr int kFieldName = 1;
constexpr int kFieldDigits = 2;
constexpr int kFieldVerify = 3;
constexpr int kVerifyYes = 0;
// The last fixed text of each link frame names the port.
constexpr std::string_view kPortPrefix = "Port: ";

// A box line holds at most 74 characters: longer texts are broken between
// words into lines of at most `width`.
std::string wrap(std::string_view text, std::size_t width) {
    std::string out;
    std::size_t line = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        if (end == at) break;
        const std::string_view word = text.substr(at, end - at);
        if (line > 0 && line + 1 + word.size() > width) {
            out += '\n';
            line = 0;
        } else if (line > 0) {
            out += ' ';
            ++line;
        }
        out += word;
        line += word.size();
        at = end;
    }
    return out;
}

// The error box of a failed step. A 330 says what went wrong on the line:
// the port that could not be opened, the silent radio, the hang-up with the
// bytes that had arrived, the transfer that took too long.
void show_error(std::uint16_t number) {
    if (number == link_msg::kNoAnswer) {
        const std::array<std::string, 1> subs{wrap(radio_failure_text(), 66)};
        mmi_error_window(kZafkor, subs, number);
        return;
    }
    kit::show_error(number);
}

// The result of an exchange with the radio, the port closed behind it.
std::uint16_t port_released(std::uint16_t result) {
    prog_port_close();
    return result;
}

// Names the programming port in the frame's last fixed text.
int show_port() {
    int bullets = 0;
    mmi_get_page_number_bullets(kPage, bullets);
    if (bullets > 0) mmi_put_bullet_prompt(kPage, bullets - 1, std::string(kPortPrefix) + prog_port_label());
    return 0;
}

// The message box that stays up while an image goes over the line: the wait
// text of "zafkor\\\\misc" and, on its last line, how many of the 512 bytes
// have been sent or received so far. The box goes when the object does.
class WaitWindow {
public:
    explicit WaitWindow(int text_number) {
        TrackedString text;
        mmi_get_text(kMisc, text_number, text);
        TrackedString progress;
        if (mmi_get_text(kMisc, kTextProgress, progress) == 0) progress_form_.assign(progress.data(), progress.size());
        const std::string body(text.data(), text.size());
        if (mmi_message_text(
                &window_, 0, "", "%s\n\n%s", body.c_str(), progress_line(0, static_cast<int>(kImageSize)).c_str()) !=
            0) {
            window_ = -1;
            return;
        }
        int lines = 0;
        mmi_get_window_number_line(window_, lines);
        line_ = lines - 1;
        mmi_screen_refresh();
    }
    ~WaitWindow() { remove(); }
    WaitWindow(const WaitWindow&) = delete;
    WaitWindow& operator=(const WaitWindow&) = delete;

    // Shows how many of the image's bytes have gone over the line.
    void show(int done, int total) {
        if (window_ < 0 || line_ < 0) return;
        mmi_put_window_line(window_, line_, "%s", progress_line(done, total).c_str());
        mmi_put_window_line_justify(window_, line_, justify::CENTRE);
        mmi_window_draw(window_);
        mmi_screen_refresh();
    }

    // Keys pressed while the radio was busy are dropped with the box: two
    // impatient Escs must not walk two menus back once the transfer ends.
    void remove() {
        if (window_ < 0) return;
        mmi_window_remove(window_);
        window_ = -1;
        mmi_flush_keys();
        mmi_screen_refresh();
    }

private:
    // The count is padded to the width of the total, so the line keeps its
    // length and the box its size while it counts up.
    std::string progress_line(int done, int total) const {
        std::string count = std::to_string(done);
        const std::string all = std::to_string(total);
        if (count.size() < all.size()) count.insert(0, all.size() - count.size(), ' ');
        if (progress_form_.empty()) return count + "/" + all;
        const std::array<std::string, 2> subs{count, all};
        return section_substitute(progress_form_, subs);
    }

    int window_ = -1;
    int line_ = -1;
    std::string progress_form_;
};

// The wait window of a read or write: up as soon as the user has started the
// operation (before the presence check), down just after the image has gone
// over the line or before an error box, counting the bytes in between.
struct WaitDuringImage {
    explicit WaitDuringImage(int text_number) : window(std::in_place, text_number) {}
    WaitDuringImage(const WaitDuringImage&) = delete;
    WaitDuringImage& operator=(const WaitDuringImage&) = delete;

    // `also_before` runs just before the image goes over the line.
    void hook(TransferHooks& hooks, std::function<void()> also_before = {}) {
        hooks.before_image = std::move(also_before);
        hooks.after_image = [this] { remove(); };
        hooks.progress = [this](int done, int total) {
            if (window) window->show(done, total);
        };
    }
    void remove() { window.reset(); }

    std::optional<WaitWindow> window;
};

// An image went over the line but its backup could not be written: the
// status line says so, and why; the transfer itself goes on.
// The note of an image whose backup could not be kept, for the transfer's
// end: it takes the place of the routine confirmation, which would paint
// over it at once.
std::string& missed_backup_note() {
    static std::string note;
    return note;
}

void note_backup(const BackupResult& backup) {
    if (backup.kept()) return;
    missed_backup_note() = kit::misc_text(kTextNoBackup, {std::string(platform::write_error_text(backup.error))});
    mmi_status_prompt("%s", missed_backup_note().c_str());
    mmi_screen_refresh();
}

// The confirmation of a transfer that went through: the missed backup's note
// when there is one, else text `number` of "zafkor\\misc".
void confirm_transfer(int number) {
    if (missed_backup_note().empty()) {
        kit::notice(number, {radio_data_summary(radio_data())});
        return;
    }
    mmi_status_notice(missed_backup_note());
    missed_backup_note().clear();
}

// The write frame's state for the run: whether to verify (Yes unless the
// technician said No), the radios written, and the identity proposed for
// the next radio.
struct WriteScreen {
    int verify_option = kVerifyYes;
    int radios_written = 0;
    int next_entry = 0;
    // The radio read last in this run, as the read decoded it (its image is
    // in the backups).
    std::optional<DataSetSide> last_read;
};

WriteScreen& write_screen() {
    static WriteScreen state;
    return state;
}

int read_radio() {
    missed_backup_note().clear();
    TransferHooks hooks;
    WaitDuringImage wait(kTextReading);
    // The data set is about to be replaced by the radio's: nothing left to save.
    wait.hook(hooks, [] {
        menu_put_unsaved_data(0);
        menu_put_data_set_file("");
    });
    hooks.warning = [](std::uint16_t number) { kit::show_error(number); };
    hooks.backup = note_backup;
    const std::uint16_t error = port_released(radio_read_sequence(hooks));
    wait.remove();
    if (error) {
        show_error(error);
        return 1;
    }
    // What was just read is in no data file yet.
    menu_put_unsaved_data(1);
    write_screen().last_read = data_set_side();
    confirm_transfer(notice_text::kRadioRead);
    return 0;
}

void show_identity(int index);

// The frame's title counts the radios written in this run.
void show_title() {
    const int count = write_screen().radios_written;
    if (count == 0) return;
    mmi_put_form_title(count == 1 ? kit::misc_text(kTextTitleOneRadio)
                                  : kit::misc_text(kTextTitleRadios, {std::to_string(count)}));
}

// The error box of a verified write whose image read back differs: the
// first byte that differs, as written and as read.
void show_difference(const WriteDifference& difference) {
    const auto fills = write_difference_fills(difference);
    kit::show_error(link_msg::kNotAsWritten, {fills[0], fills[1], fills[2]});
}

// After a good write, the next further identity for the next radio (the
// same entry when it is the last one).
int next_identity(int entry) {
    const int count = radio_data().decoder_id_count;
    return entry + 1 < count && entry + 1 < FIELD_OPTIONS_MAX ? entry + 1 : entry;
}

// What the write with identity `entry` changes against the radio read last,
// a screenful at most, and whether the technician goes on. Without a radio
// read in this run there is nothing to list (the screen said so on entry).
bool changes_accepted(int entry) {
    const WriteScreen& state = write_screen();
    DataSetSide after;
    if (!state.last_read || data_set_side_as_written(static_cast<std::uint8_t>(entry), after) != 0) return true;
    const std::vector<std::string> changes = data_set_differences(*state.last_read, after);
    // Each change on as many box lines as it needs; a list cut short keeps its
    // last line for "and N more".
    std::vector<std::string> wrapped;
    std::size_t all_lines = 0;
    for (const std::string& change : changes) {
        wrapped.push_back(wrap(change, 70));
        all_lines += static_cast<std::size_t>(std::count(wrapped.back().begin(), wrapped.back().end(), '\n')) + 1;
    }
    const std::size_t room = all_lines <= kChangesShown ? kChangesShown : kChangesShown - 1;
    std::string list;
    std::size_t lines = 0, listed = 0;
    for (; listed < wrapped.size(); ++listed) {
        const std::string& change = wrapped[listed];
        const auto need = static_cast<std::size_t>(std::count(change.begin(), change.end(), '\n')) + 1;
        if (lines + need > room) break;
        list += (listed ? "\n" : "") + change;
        lines += need;
    }
    if (listed < changes.size())
        list += "\n" + kit::misc_text(kTextMoreChanges, {std::to_string(changes.size() - listed)});
    if (changes.empty()) list = kit::misc_text(kTextNoChanges);
    return kit::ask(kAskWriteChanges, {list});
}

int write_radio() {
    int entry = 0;
    mmi_get_field_option(kPage, kFieldIdentity, entry);
    if (entry < 0 || entry >= static_cast<int>(kMaxDecoderIds)) entry = 0;
    if (!changes_accepted(entry)) return 1;
    missed_backup_note().clear();
    WriteScreen& state = write_screen();
    mmi_get_field_option(kPage, kFieldVerify, state.verify_option);
    const bool verify = state.verify_option == kVerifyYes;

    TransferHooks hooks;
    WaitDuringImage wait(verify ? kTextVerifyWriting : kTextWriting);
    wait.hook(hooks);
    hooks.before_read_back = [&wait] { wait.window.emplace(kTextVerifyReading); };
    hooks.backup = note_backup;
    // The check shows its own finding, in place of the wait window; the
    // frame is then left (result 0), so that the user goes to mend the data.
    hooks.consistency = [&wait] {
        if (radio_data_check_number() == 0) return 0;
        wait.remove();
        return radio_data_check();
    };
    TransferStep failed = TransferStep::none;
    WriteDifference difference;
    const auto identity = static_cast<std::uint8_t>(entry);
    const std::uint16_t error = port_released(verify
                                                  ? radio_write_verified_sequence(identity, hooks, &failed, &difference)
                                                  : radio_write_sequence(identity, hooks, &failed));
    wait.remove();
    if (error) {
        if (failed == TransferStep::consistency) return 0;
        if (failed == TransferStep::verify) show_difference(difference);
        else show_error(error);
        return 1;
    }
    ++state.radios_written;
    state.next_entry = next_identity(entry);
    mmi_put_field_option(kPage, kFieldIdentity, state.next_entry);
    if (radio_data().decoder_id_count > 0) show_identity(state.next_entry);
    show_title();
    confirm_transfer(verify ? kTextWrittenVerified : notice_text::kRadioWritten);
    return 0;
}

// Name and digits of decoder_ids entry `index` in fields 1 and 2.
void show_identity(int index) {
    const RadioData& d = radio_data();
    if (index < 0 || index >= static_cast<int>(kMaxDecoderIds)) return;
    const DecoderId& id = d.decoder_ids[static_cast<std::size_t>(index)];
    std::string name(id.name.data(), kDecoderNameMax);
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    mmi_put_field_content(kPage, kFieldName, name);
    mmi_put_field_content(kPage, kFieldDigits, digits_to_text(id.digits, 5));
}

// The option field offers 0 to 99 options; a full table of 100 identities
// shows its first 99.
int identity_options(int count) { return count > FIELD_OPTIONS_MAX ? FIELD_OPTIONS_MAX : count; }

int download_before() {
    show_port();
    show_title();
    const WriteScreen& state = write_screen();
    // A notice, not a prompt: it must outlast the paint of the frame that follows BEFORE.
    if (!state.last_read) kit::notice(kTextNothingRead);
    mmi_put_field_option(kPage, kFieldVerify, state.verify_option);
    const int count = radio_data().decoder_id_count;
    mmi_put_field_option(kPage, kFieldIdentity, 0);
    if (count == 0) {
        mmi_put_field_number_options(kPage, kFieldIdentity, 1);
        return 0;
    }
    // The identity proposed after the last radio, while the list still has it.
    const int options = identity_options(count);
    const int entry = state.next_entry < options ? state.next_entry : 0;
    mmi_put_field_number_options(kPage, kFieldIdentity, options);
    mmi_put_field_option(kPage, kFieldIdentity, entry);
    show_identity(entry);
    return 0;
}

int download_field_option() {
    int current = -1;
    mmi_get_page_current_field(kPage, current);
    if (current != kFieldIdentity || radio_data().decoder_id_count == 0) return 0;
    int option = 0;
    mmi_get_field_option(kPage, kFieldIdentity, option);
    show_identity(option);
    return 0;
}

}  // namespace

void link_frames_reset() {
    write_screen() = WriteScreen{};
    missed_backup_note().clear();
}

int upload_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return show_port();
        case event::SAVE: return read_radio();
        default: return 0;
    }
}

int download_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return download_before();
        case event::FIELD_OPTION: return download_field_option();
        case event::SAVE: return write_radio();
        default: return 0;
    }
}

int squelch_handler(int ev) {
    if (ev == event::BEFORE) return show_port();
    if (ev != event::SAVE) return 0;
    std::uint8_t digit = 0;
    std::uint16_t error = radio_check(digit);
    if (error == 0) error = radio_squelch();
    prog_port_close();
    if (error) {
        show_error(error);
        return 1;
    }
    kit::show_message(kMessageSquelch);
    return 0;
}

int mask_handler(int ev) {
    if (ev == event::BEFORE) return show_port();
    if (ev != event::SAVE) return 0;
    std::uint8_t check = 0;
    std::uint8_t kind = 0;
    std::uint16_t error = radio_check(check);
    if (error == 0) error = radio_query_kind(kind);
    prog_port_close();
    if (error) {
        show_error(error);
        return 1;
    }
    kit::show_message(kMessageDigits,
                      {std::string(1, static_cast<char>('0' + check)), std::string(1, static_cast<char>('0' + kind))});
    return 0;
}
