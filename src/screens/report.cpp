// The report engine: page breaks, header and footer, the twelve sections in
// their order under their conditions, the multi-line sections with trailer
// and continuation header across page breaks, the footnote file, and the
// cancel test before every section, every print and every line.
#include "screens/report.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "diag/memory.h"
#include "platform/cp437.h"
#include "platform/paths.h"
#include "radio/codes.h"
#include "radio/fixed_block.h"
#include "radio/radio_data.h"
#include "radio/values.h"
#include "screen/message.h"
#include "shell/directory.h"

namespace report {

namespace {

// The values a section shows as they are come from the fixed parameter
// block's table (radio/fixed_block.h); the switches hold the others.
using fixed_block::ReportSection;

// Texts of the header and footer module.
constexpr int kHeaderText = 1;
constexpr int kFooterText = 2;
constexpr int kNotSavedText = 3;  // the data file of a data set not saved in one
// Placeholders of the header.
constexpr int kHeaderCustomer = 0;
constexpr int kHeaderDate = 1;
constexpr int kHeaderFile = 2;
// The room the header template leaves for the data file's name, to the end of its line.
constexpr std::size_t kHeaderFileMax = 39;
// Texts of every single-template section; toneprt has a second one.
constexpr int kSectionText = 1;
constexpr int kTonesShortText = 2;
// Texts of the multi-line sections.
constexpr int kListHeader = 1;
constexpr int kChannelFreqLine = 2;
constexpr int kChannelScanLine = 3;
constexpr int kChannelTrailer = 4;
constexpr int kChannelContinued = 5;
constexpr int kListLine = 2;
constexpr int kListTrailer = 3;
constexpr int kListContinued = 4;
// Word texts of chprt.
constexpr int kWordOff = 10;         // a flag 0; 11 for 1
constexpr int kWordC5 = 12;          // flag_c5 0 and 1
constexpr int kWordClass = 14;       // channel_class 0, 1, 2
constexpr int kWordC6 = 17;          // flag_c6 0 and 1

// What a signalling line shows for a call or sequence it does not have.
constexpr std::string_view kNoSequence = "             ---              ";
// The system error number of a device with no space left.
constexpr int kDeviceFull = ENOSPC;
static_assert(ENOSPC == 28);

std::string format_number(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string bounded(const char* text, std::size_t capacity) { return std::string(text, strnlen(text, capacity)); }

std::string admin_string(const RadioData& d, std::size_t n) {
    if (n >= kAdminTextCount) return {};
    return bounded(d.admin_text[n].data(), n < kAdminShortCount ? kAdminShortMax : kAdminLongMax);
}

// Table entries by an index read from the data set; an index outside the
// table gives an empty entry, never a read past it.
template <typename T, std::size_t N>
const T& entry(const std::array<T, N>& table, std::size_t index) {
    static const T empty{};
    return index < N ? table[index] : empty;
}

const SignallingMode& mode_of(const RadioData& d, const Channel& c) { return entry(d.signalling_modes, c.mode_index); }

// The state of one report.
class Report {
public:
    Report(Sink& sink, const Hooks& hooks) : sink_(sink), hooks_(hooks) {}

    Outcome run();

private:
    std::string text(std::string_view module, int number) const {
        if (!hooks_.text) return {};
        return hooks_.text(module, number).value_or(std::string());
    }
    // v(x): the value text of `value` for a placeholder of the module.
    std::string value_text(std::string_view module, int placeholder, int value) const {
        return text(module, value_text_number(placeholder, value));
    }

    // The cancel test: a clear flag asks the hook, whose answer sets it.
    bool cancelled() {
        if (!cancelled_ && hooks_.cancel && hooks_.cancel()) cancelled_ = true;
        return cancelled_;
    }
    void print(std::string_view text) {
        if (cancelled()) return;
        sink_.write(text);
    }
    bool fits(int lines) const { return kPageLines - line_ >= lines + footer_lines_; }

    // True when the device has no space left; the hook is told the first time.
    bool device_full() {
        if (sink_.error() != kDeviceFull) return false;
        if (!full_reported_ && hooks_.device_full) hooks_.device_full();
        full_reported_ = true;
        return true;
    }
    void start_page();
    void end_page();
    // The page header filled in.
    std::string header() const;
    void form_feed() { sink_.write(std::string{kFormFeed, '\n'}); }

    void single_section(std::string_view module, int number, const std::function<std::string(int)>& value);
    struct ListTexts {
        int header, trailer, continued;
    };
    // A multi-line section over `entries` entries; `line_text(i)` is the
    // template number of entry i, `tallest` the lines of its tallest line
    // template, `total` the lines of the whole section.
    void list_section(std::string_view module, const ListTexts& texts, int entries,
                      const std::function<int(int)>& line_text, int total, int tallest,
                      const std::function<std::string(int entry, int placeholder)>& value);

    void admin();
    void primary();
    void user();
    void speaker();
    void tones();
    void decoder();
    void encoder();
    void channels();
    void signalling();
    void scanning();
    void emergency();
    void identities();
    void footnote();

    Sink& sink_;
    const Hooks& hooks_;
    int page_ = 0;
    int line_ = 0;
    std::string header_;
    std::string footer_;
    int header_lines_ = 0;
    int footer_lines_ = 0;
    bool cancelled_ = false;
    bool full_reported_ = false;
};

void Report::start_page() {
    if (page_ > 0) end_page();
    if (!cancelled()) {
        if (page_ > 0)
            form_feed();
        else
            sink_.write("\n");
        sink_.flush();
        if (device_full()) cancelled_ = true;
    }
    print(header());
    ++page_;
    line_ = header_lines_ + 1;
}

std::string Report::header() const {
    const RadioData& d = radio_data();
    return fill_template(header_, [&](int p) {
        switch (p) {
            case kHeaderCustomer: return admin_string(d, 0);
            case kHeaderDate: return hooks_.printed_on;
            case kHeaderFile:
                return hooks_.data_file.empty() ? text(kHeaderFooter, kNotSavedText)
                                                : platform::utf8_to_cp437(hooks_.data_file).substr(0, kHeaderFileMax);
            default: return std::string();
        }
    });
}

void Report::end_page() {
    const std::string footer =
        fill_template(footer_, [&](int p) { return p == 0 ? format_number("%2d", page_) : std::string(); });
    if (cancelled()) return;
    // Blank lines up to the footer, which then ends on line 65.
    for (int l = line_; l <= kPageLines - footer_lines_ - 1; ++l) print("\n");
    print(footer);
    line_ = kPageLines;
}

void Report::single_section(std::string_view module, int number, const std::function<std::string(int)>& value) {
    const std::string templ = text(module, number);
    const int n = count_lines(templ);
    if (!fits(n)) start_page();
    line_ += n;
    print(fill_template(templ, value));
}

void Report::list_section(std::string_view module, const ListTexts& texts, int entries,
                          const std::function<int(int)>& line_text, int total, int tallest,
                          const std::function<std::string(int, int)>& value) {
    const std::string header = text(module, texts.header);
    const std::string trailer = text(module, texts.trailer);
    const int trailer_lines = count_lines(trailer);
    if (!fits(total)) start_page();
    print(header);
    line_ += count_lines(header);
    std::map<int, std::string> templates;
    for (int i = 0; i < entries; ++i) {
        const int number = line_text(i);
        if (!templates.count(number)) templates[number] = text(module, number);
        const std::string& templ = templates[number];
        if (tallest + trailer_lines + line_ + footer_lines_ > kPageLines) {
            print(trailer);
            line_ += trailer_lines;
            start_page();
            const std::string continued = text(module, texts.continued);
            print(continued);
            line_ += count_lines(continued);
        }
        print(fill_template(templ, [&](int p) { return value(i, p); }));
        line_ += count_lines(templ);
        if (cancelled()) break;
    }
    print(trailer);
    line_ += trailer_lines;
}

// ---- Single-template sections --------------------------------------------------

void Report::admin() {
    const RadioData& d = radio_data();
    single_section(kAdmin, kSectionText, [&](int p) {
        return p >= 0 && p < static_cast<int>(kAdminTextCount) ? admin_string(d, static_cast<std::size_t>(p))
                                                                : std::string();
    });
}

void Report::primary() {
    const RadioData& d = radio_data();
    single_section(kPrimary, kSectionText, [&](int p) -> std::string {
        auto v = [&](int x) { return value_text(kPrimary, p, x); };
        if (auto f = fixed_block::report_field(ReportSection::primary, p)) return v(f->get(d));
        return p == 5 ? format_number("%2d", d.fp18_channel) : std::string();
    });
}

void Report::user() {
    const RadioData& d = radio_data();
    single_section(kUser, kSectionText, [&](int p) -> std::string {
        auto v = [&](int x) { return value_text(kUser, p, x); };
        if (auto f = fixed_block::report_field(ReportSection::user, p)) return v(f->get(d));
        return {};
    });
}

void Report::speaker() {
    const RadioData& d = radio_data();
    const int low = d.speaker_mode & 0x0F;
    single_section(kSpeaker, kSectionText, [&](int p) -> std::string {
        auto v = [&](int x) { return value_text(kSpeaker, p, x); };
        if (auto f = fixed_block::report_field(ReportSection::speaker, p)) return v(f->get(d));
        switch (p) {
            case 0: return d.fp12_low != 0 ? format_number("%3d", 4 * d.fp12_low) : v(0);
            case 1: return v(low);
            case 2: return low != 0 ? std::string() : v(d.speaker_mode >> 4);
            default: return {};
        }
    });
}

void Report::tones() {
    const RadioData& d = radio_data();
    single_section(kTones, d.fp15_mode < 3 ? kTonesShortText : kSectionText, [&](int p) -> std::string {
        if (auto f = fixed_block::report_field(ReportSection::tones, p)) return value_text(kTones, p, f->get(d));
        if (p == 1) return format_number("%d", fp24_to_ms(d.fp24));
        if (p < 2 || p > 32) return {};
        const int k = p - 2;
        if (p <= 17 || k < d.selcall_tone_count) return format_number("%4d", d.selcall_tones[static_cast<std::size_t>(k)]);
        return {};
    });
}

void Report::decoder() {
    const RadioData& d = radio_data();
    std::uint8_t first = 0, following = 0;
    if (d.first_tone & 0x80) {
        first = d.first_tone & 0x7F;
        following = d.first_sub & 0x7F;
    } else {
        first_values_compute(first, following);
    }
    const bool code_b_shown = d.sum_m16 != 0 && (d.fp09_b67 == 3 || d.fp10_b67 == 3);
    single_section(kDecoder, kSectionText, [&](int p) -> std::string {
        auto v = [&](int x) { return value_text(kDecoder, p, x); };
        if (auto f = fixed_block::report_field(ReportSection::decoder, p)) return v(f->get(d));
        switch (p) {
            case 0: return d.sum_m16 != 0 ? v(d.fp03_b6) : std::string("   ");
            case 3: return code_b_shown ? digits_to_text(d.code_b, 5) : std::string("   ");
            case 4: return digits_to_text(d.decoder_ids[0].digits, 5);
            case 5: return v(pattern_index());
            case 6: return v((d.first_tone & 0x80) ? 1 : 0);
            case 7: return format_number("%4d", first * 10);
            case 8: return format_number("%4d", following * 10);
            default: return {};
        }
    });
}

void Report::encoder() {
    const RadioData& d = radio_data();
    single_section(kEncoder, kSectionText, [&](int p) -> std::string {
        auto v = [&](int x) { return value_text(kEncoder, p, x); };
        if (auto f = fixed_block::report_field(ReportSection::encoder, p)) return v(f->get(d));
        switch (p) {
            case 4:
                return (d.sum_m05 != 0 || d.sum_fixed_call_on != 0 || d.sum_m07 != 0) && d.fp08_b5 != 1
                           ? digits_to_text(d.code_c, 5)
                           : std::string("   ");
            case 5:
                return d.fixed_call_count != 0 && d.sum_m07 != 0 ? digits_to_text(d.fixed_calls[0])
                                                                 : std::string("   ");
            default: return {};
        }
    });
}

void Report::scanning() {
    const RadioData& d = radio_data();
    single_section(kScanning, kSectionText, [&](int p) -> std::string {
        auto v = [&](int x) { return value_text(kScanning, p, x); };
        if (auto f = fixed_block::report_field(ReportSection::scanning, p)) return v(f->get(d));
        if (p == 0) return d.scan_no_priority != 0 ? v(d.level_index) : std::string("   ");
        return {};
    });
}

void Report::emergency() {
    const RadioData& d = radio_data();
    single_section(kEmergency, kSectionText, [&](int p) -> std::string {
        auto v = [&](int x) { return value_text(kEmergency, p, x); };
        if (auto f = fixed_block::report_field(ReportSection::emergency, p)) return v(f->get(d));
        switch (p) {
            case 0: return format_number("%2d", d.fp19_channel);
            case 3: return format_number("%d", d.special_tone);
            default: return {};
        }
    });
}

// ---- Multi-line sections -------------------------------------------------------

void Report::channels() {
    const RadioData& d = radio_data();
    const int count = std::min<int>(d.channel_count, kMaxChannels);
    const int freq_lines = count_lines(text(kChannels, kChannelFreqLine));
    const int scan_lines = count_lines(text(kChannels, kChannelScanLine));
    int freq_channels = 0;
    for (int i = 0; i < count; ++i)
        if (d.channels[static_cast<std::size_t>(i)].is_scan != 1) ++freq_channels;
    const int total = count_lines(text(kChannels, kListHeader)) + freq_lines * freq_channels +
                      scan_lines * d.scan_seq_count + count_lines(text(kChannels, kChannelTrailer));

    std::array<std::string, 9> words;
    for (int w = 0; w < 9; ++w) words[static_cast<std::size_t>(w)] = text(kChannels, kWordOff + w);
    auto word = [&](int number) { return words[static_cast<std::size_t>(number - kWordOff)]; };
    auto flag = [&](std::uint8_t f) { return word(f ? kWordOff + 1 : kWordOff); };

    list_section(
        kChannels, {kListHeader, kChannelTrailer, kChannelContinued}, count,
        [&](int i) { return d.channels[static_cast<std::size_t>(i)].is_scan == 1 ? kChannelScanLine : kChannelFreqLine; },
        total, std::max(freq_lines, scan_lines), [&](int i, int p) -> std::string {
            const Channel& c = d.channels[static_cast<std::size_t>(i)];
            const SignallingMode& m = mode_of(d, c);
            const bool tx = c.flag_c6 != 0;
            const ScanSeq& scan = entry(d.scan_seqs, c.scan_index);
            switch (p) {
                case 0: return format_number("%2d", c.number);
                case 1: return channel_freq_text(c.steps, c.raster_6k25);
                case 2: {
                    if (!tx) return std::string(9, ' ');
                    const auto steps = static_cast<std::uint16_t>(c.steps + entry(d.tx_offsets, c.tx_offset_index));
                    return channel_freq_text(steps, c.raster_6k25);
                }
                case 3: return tx ? flag(m.flag_m15) : word(kWordOff);
                case 4: return flag(m.flag_m16);
                case 5: return tx ? flag(m.fixed_call_on) : word(kWordOff);
                case 6: return tx ? flag(m.flag_m05) : word(kWordOff);
                case 7: return flag(m.ack_on);
                case 8: return subaudio_to_text(entry(d.subaudio_tones, m.subaudio_a));
                case 9: return subaudio_to_text(entry(d.subaudio_tones, m.subaudio_b));
                case 10: return word(kWordC5 + (c.flag_c5 ? 1 : 0));
                case 11: return word(kWordClass + std::min<int>(c.channel_class, 2));
                case 12: return word(kWordC6 + (tx ? 1 : 0));
                case 13: return tx ? flag(m.flag_m07) : word(kWordOff);
                case 20: return value_text(kChannels, p, d.scan_no_priority);
                case 21:
                    return scan.priority_channel == kNoChannel ? std::string("    ")
                                                               : format_number("(%2d)", scan.priority_channel);
                default:
                    if (p >= 22 && p <= 31) {
                        const int member = p - 22;
                        if (member < scan.length && member < static_cast<int>(kMaxScanMembers))
                            return format_number("%2d", scan.members[static_cast<std::size_t>(member)]);
                        return "   ";
                    }
                    return {};
            }
        });
}

void Report::signalling() {
    const RadioData& d = radio_data();
    const int count = std::min<int>(d.channel_count, kMaxChannels);
    const int total = count_lines(text(kSignalling, kListHeader)) + count * count_lines(text(kSignalling, kListLine)) +
                      count_lines(text(kSignalling, kListTrailer));
    list_section(
        kSignalling, {kListHeader, kListTrailer, kListContinued}, count, [](int) { return kListLine; }, total,
        count_lines(text(kSignalling, kListLine)), [&](int i, int p) -> std::string {
            const Channel& c = d.channels[static_cast<std::size_t>(i)];
            const SignallingMode& m = mode_of(d, c);
            const bool position = c.is_scan != 1;
            switch (p) {
                case 0: return format_number("%2d", c.number);
                case 1:
                    return position && c.flag_c6 == 1 && m.fixed_call_on == 1
                               ? digits_to_text(entry(d.fixed_calls, m.fixed_call_index))
                               : std::string(kNoSequence);
                case 2:
                    return position && m.ack_on == 1 ? digits_to_text(entry(d.ack_seqs, m.ack_index))
                                                     : std::string(kNoSequence);
                default: return {};
            }
        });
}

void Report::identities() {
    const RadioData& d = radio_data();
    const int count = std::min<int>(d.decoder_id_count, kMaxDecoderIds) - 1;
    const int line = count_lines(text(kIdentities, kListLine));
    const int total =
        count_lines(text(kIdentities, kListHeader)) + count * line + count_lines(text(kIdentities, kListTrailer));
    list_section(
        kIdentities, {kListHeader, kListTrailer, kListContinued}, count, [](int) { return kListLine; }, total, line,
        [&](int i, int p) -> std::string {
            const DecoderId& id = d.decoder_ids[static_cast<std::size_t>(i + 1)];
            switch (p) {
                case 0: return format_number("%2d", i + 1);
                case 1: return bounded(id.name.data(), kDecoderNameMax);
                case 2: return digits_to_text(id.digits, 5);
                default: return {};
            }
        });
}

// ---- The whole report ------------------------------------------------------------

bool signalling_of_some_channel(const RadioData& d) {
    for (std::size_t i = 0; i < d.channel_count && i < kMaxChannels; ++i) {
        const SignallingMode& m = mode_of(d, d.channels[i]);
        if (m.ack_on == 1 || m.fixed_call_on == 1) return true;
    }
    return false;
}

bool some_scan_position(const RadioData& d) {
    for (std::size_t i = 0; i < d.channel_count && i < kMaxChannels; ++i)
        if (d.channels[i].is_scan == 1) return true;
    return false;
}

void Report::footnote() {
    if (hooks_.footnote.empty() || cancelled_) return;
    std::FILE* file = std::fopen(hooks_.footnote.c_str(), "r");
    if (!file) return;
    // The notes page, after the form feed of the last page, carries the header too.
    print(header());
    std::array<char, kFootnoteBlock> block;
    for (;;) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), file);
        if (got == 0 || cancelled()) break;
        sink_.write_bytes(std::string_view(block.data(), got));
        sink_.flush();
    }
    if (!cancelled_) form_feed();
    std::fclose(file);
}

Outcome Report::run() {
    header_ = text(kHeaderFooter, kHeaderText);
    footer_ = text(kHeaderFooter, kFooterText);
    header_lines_ = count_lines(header_);
    footer_lines_ = count_lines(footer_);
    start_page();

    const RadioData& d = radio_data();
    struct Section {
        bool when;
        void (Report::*print)();
    };
    const Section sections[] = {
        {true, &Report::admin},
        {true, &Report::primary},
        {true, &Report::user},
        {true, &Report::speaker},
        {d.selcall_tone_count >= 16, &Report::tones},
        {decoder_signalling_present(d), &Report::decoder},
        {encoder_signalling_present(d), &Report::encoder},
        {d.channel_count != 0, &Report::channels},
        {signalling_of_some_channel(d), &Report::signalling},
        {some_scan_position(d), &Report::scanning},
        // The emergency settings print when the emergency screen holds them:
        // a key with the emergency function.
        {user_function_has(kUserFunctionSpecialTone), &Report::emergency},
        {d.decoder_id_count >= 2, &Report::identities},
    };
    for (const Section& s : sections) {
        if (cancelled()) break;
        if (s.when) (this->*s.print)();
    }

    end_page();
    if (!cancelled_) form_feed();
    footnote();
    if (cancelled_) form_feed();
    sink_.flush();
    // The device may fill up after the last page started: the report is not
    // whole then, and says so.
    if (device_full()) cancelled_ = true;
    return Outcome{cancelled_, page_};
}

}  // namespace

Outcome print_report(Sink& sink, const Hooks& hooks) { return Report(sink, hooks).run(); }

std::string fill_template(std::string_view templ, const std::function<std::string(int)>& value) {
    std::string out(templ);
    std::size_t at = 0;
    while (at < out.size()) {
        if (out[at] != '%' || at + 1 >= out.size() || !std::isdigit(static_cast<unsigned char>(out[at + 1]))) {
            ++at;
            continue;
        }
        int number = 0;
        for (std::size_t j = at + 1; j < out.size() && std::isdigit(static_cast<unsigned char>(out[j])); ++j)
            number = std::min(number * 10 + (out[j] - '0'), 100000);
        std::string written = value(number);
        if (written.size() < 3) written.resize(3, ' ');
        const std::size_t room = out.size() - at;
        const std::size_t n = std::min(written.size(), room);
        out.replace(at, n, written, 0, n);
        at += n;
    }
    return out;
}

int count_lines(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// ---- The program's texts and files ------------------------------------------------

TextSource resource_texts() {
    auto cache = std::make_shared<std::map<std::pair<std::string, int>, std::optional<std::string>>>();
    return [cache](std::string_view module, int number) -> std::optional<std::string> {
        auto key = std::make_pair(std::string(module), number);
        auto found = cache->find(key);
        if (found != cache->end()) return found->second;
        TrackedString text;
        std::optional<std::string> result;
        if (mmi_get_text(module, number, text) == 0) result = std::string(text.data(), text.size());
        cache->emplace(std::move(key), result);
        return result;
    };
}

std::string footnote_path() {
    std::string system;
    mmi_get_directory(DIR_SYSTEM, system);
    std::string path = system + "zafkor\\text\\footnote.txt";
    if (!system.empty() && system[0] == '/') std::replace(path.begin(), path.end(), '\\', '/');
    const std::optional<std::string> native = platform::native_path(path);
    if (!native) return {};
    if (auto found = platform::find_path_nocase(*native)) return *found;
    return *native;
}

std::string date_text(std::time_t when) {
    std::tm local{};
    if (!::localtime_r(&when, &local)) return {};
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

std::string file_name_of(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// ---- Sinks -----------------------------------------------------------------------

void StringSink::write(std::string_view text) {
    if (utf8_)
        text_.append(platform::cp437_to_utf8(text));
    else
        text_.append(text);
}

void StreamSink::write(std::string_view text) { write_bytes(platform::cp437_to_utf8(text)); }

void StreamSink::write_bytes(std::string_view bytes) {
    if (bytes.empty()) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) error_ = errno ? errno : EIO;
}

void StreamSink::flush() {
    errno = 0;
    if (std::fflush(stream_) != 0) error_ = errno ? errno : EIO;
}

}  // namespace report
