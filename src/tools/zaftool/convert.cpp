// decode, encode and check: images to data files and back.
#include <cstdio>
#include <string>

#include "files/datafile.h"
#include "radio/tables.h"
#include "zaftool.h"

namespace zaftool {

namespace {

// Converts radio images to data files and back, and checks either kind without writing anything.
// The handlers share one course: parse the command line, load the input into the shared radio data
// set, run model_check on it, and only then write or report. decode and encode first refuse an
// output that is the input file. Each step returns 0 or an error number, which fail_file turns
// into the message and exit status, so a failed step keeps the later ones from running.
int run_decode(Args args) {
    CommandLine line;
    if (std::string message = parse_command_line(args, {}, line); !message.empty())
        return usage_error("decode", message);
    if (line.operands.size() != 2) return usage_error("decode", "decode needs an image file and a data file");
    const std::string& in = line.operands[0];
    const std::string& out = line.operands[1];
    if (int err = refuse_output_onto_input(in, out)) return fail_file(err, out);
    Image image{};
    std::string detail;
    if (int err = read_image_file(in, image, detail)) return fail_file(err, in, detail);
    if (int err = load_image(image)) return fail_file(err, in);
    // As when reading a radio: this programmer serves the smaller model only.
    if (int err = model_check()) return fail_file(err, in);
    if (int err = data_file_write(out)) return fail_file(err, out);
    return 0;
}

// The second member says whether the option takes a value: --identity consumes the next argument,
// --hex stands alone.
constexpr OptionDef kEncodeOptions[] = {{"--identity", true}, {"--hex", false}};

int run_encode(Args args) {
    CommandLine line;
    if (std::string message = parse_command_line(args, kEncodeOptions, line); !message.empty())
        return usage_error("encode", message);
    if (line.operands.size() > 2) return usage_error("encode", "too many arguments");
    if (line.operands.size() < 2) return usage_error("encode", "encode needs a data file and an image file");
    long identity = 0;
    if (auto text = line.value("--identity")) {
        // Only the form of the number can be judged here; whether the entry exists is known once
        // the data file is loaded.
        const auto value = parse_identity(*text);
        if (!value) return usage_error("encode", "--identity needs a number from 0 to 99");
        identity = *value;
    }
    const std::string& in = line.operands[0];
    const std::string& out = line.operands[1];
    if (int err = refuse_output_onto_input(in, out)) return fail_file(err, out);
    if (int err = load_data_file(in)) return fail_file(err, in);
    // As when reading a data file: what this model cannot hold is refused.
    if (int err = model_check()) return fail_file(err, in);
    const RadioData& d = radio_data();
    // Entries count from 0, so a list of 3 takes identities 0 to 2 and refuses 3. With an empty
    // list this test lets every identity through.
    if (d.decoder_id_count > 0 && identity >= d.decoder_id_count) {
        return usage_error("encode", "--identity names an entry beyond the decoder identity list");
    }
    if (int err = radio_data_check_number()) return fail_file(err, in);
    Image image{};
    // The image is built completely in memory before write_file runs, so a failed encoding leaves
    // an existing output file as it was.
    if (int err = radio_image_encode(static_cast<std::uint8_t>(identity), 1, image)) return fail_file(err, in);
    std::string bytes = line.has("--hex") ? hex_dump(image) : std::string(image.begin(), image.end());
    if (int err = write_file(out, bytes)) return fail_file(err, out);
    return 0;
}

// A data file or an image: each as the programmer would take it before
// writing it to a radio.
int run_check(Args args) {
    CommandLine line;
    if (std::string message = parse_command_line(args, {}, line); !message.empty())
        return usage_error("check", message);
    if (line.operands.size() != 1) return usage_error("check", "check needs one data file or image");
    const std::string& in = line.operands[0];
    std::string bytes, detail;
    if (int err = read_input(in, bytes, detail)) return fail_file(err, in, detail);
    Image image{};
    // The content decides, not the file's name. Whatever does not form an image is treated as a
    // data file, so its faults are reported as those of a data file; load_data_file then reads it
    // again by path.
    const bool is_image = image_from_bytes(bytes, image);
    if (int err = is_image ? load_image(image) : load_data_file(in)) return fail_file(err, in);
    if (int err = model_check()) return fail_file(err, in);
    if (int err = radio_data_check_number()) return fail_file(err, in);
    std::printf(
        "%s: %s, consistent, ready to be written to a radio\n", in.c_str(), is_image ? "radio image" : "data file");
    return 0;
}

}  // namespace

// The name given here must equal the one the handler passes to usage_error, which looks the usage
// line up by it.
ZAFTOOL_SUBCOMMAND(decode, "decode", "IMAGE OUT.ZAF", "decode a 512-byte image (raw or hex dump) into a data file",
                   run_decode);
ZAFTOOL_SUBCOMMAND(encode, "encode", "IN.ZAF OUT [--identity N] [--hex]",
                   "check a data file and encode it into an image (raw, or hex dump with --hex)", run_encode);
ZAFTOOL_SUBCOMMAND(check, "check", "IN.ZAF|IMAGE",
                   "check a data file or an image as the programmer does before writing a radio", run_check);

}  // namespace zaftool
