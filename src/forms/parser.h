// Frame files: the parser that turns one frame file (a menu, a form or a
// combined frame) into the form and menu models. It never stops at an error:
// each bad item is reported, replaced by its default, and parsing goes on.
//
// Format, token by token (every token may stand on its own line):
//   kind word          M(enu), F(orm) or C(ombined), less than 8 characters
//   form section       (F and C)  "form title" pages destination, then per page:
//                      "page title" bullets fields, the bullets, the fields
//     bullet           "prompt" row column [access word]
//     field            [<initial content>] "prompt" row column descriptor ...
//                      descriptor: type letter, then I hidden / N not enterable /
//                      M mandatory, then B never entered / G enterable;
//                      A C I Q S W: length; G: length lines; O: count and
//                      per option "text" [I|N|V]; H, M, T: fixed lengths
//   menu section       (M and C)  "prompt" "title" (or, in a combined frame,
//                      row column of the menu window) options, then per option:
//                      "text" destination [flags word of I, N, V]
// Strings are delimited by "...", {...} (suppressed), [...] (masked) or <...>
// (a field's initial content). Numbers may be C, R or L (-1, -2, -3).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// Loads the frame file and parses it. Returns 0 on success, 1 when the file is
// not found or its kind is unknown, or the failure code of the first word read
// (1 or 50) when the kind word cannot be read.
int mmi_parse_frame(std::string_view name);

// Parses a frame already in memory. The block ends with the terminator 0xFF;
// the end of the span counts as the terminator as well.
int mmi_parse_frame_block(std::string_view name, std::span<const unsigned char> block);
