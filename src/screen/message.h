// Numbered message, error and question boxes, internal error reports and
// system errors. Every text comes from a module's resource files; callers
// pass the module name, a substitution list (%0, %1, ...) and the number.
#pragma once

#include <string>
#include <string_view>

#include "diag/memory.h"
#include "diag/sections.h"

// Kind bits of a numbered box.
namespace box {
inline constexpr int QUERY = 4;
inline constexpr int HELP = 8;
inline constexpr int ERROR = 16;
inline constexpr int MESSAGE = 32;
inline constexpr int QUESTION = 64;
}  // namespace box

int mmi_error_window(std::string_view module, Substitutions subs, int number);
int mmi_message_window(std::string_view module, Substitutions subs, int number);
int mmi_question_window(std::string_view module, Substitutions subs, int number, int& answer);
int mmi_query_window(std::string_view module, Substitutions subs, int number, int& answer);
int mmi_system_message(int number);
int mmi_get_text(std::string_view module, int number, TrackedString& text);
int mmi_show_message(std::string_view module, int kind, std::string_view header, Substitutions subs, int numbered,
                     int number, int* answer);

int mmi_text_window(int* answer, int* window, int wait, int type, std::string_view header, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
int mmi_message_text(int* window, int wait, std::string_view header, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int mmi_ask_question(int& answer, std::string_view first, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Internal error: logged, chirped and shown as message 3 of "mmi\\mmimess".
int mmi_derror_message(const char* format, ...) __attribute__((format(printf, 1, 2)));
// While a sink is set, the reports of mmi_derror_message go to it instead of
// a box (the start-up checks its first frame this way). Returns the previous.
using DerrorSink = void (*)(const std::string& text);
DerrorSink mmi_set_derror_sink(DerrorSink sink);
// System error of a module (1 = MMI); fatal ones, and all without DEBUG, end the program.
int mmi_system_error(int fatal, int module, int identifier);

int mmi_error_message(const char* format, ...) __attribute__((format(printf, 1, 2)));
int mmi_user_error_message(const char* format, ...) __attribute__((format(printf, 1, 2)));
int mmi_fatal_error_message(const char* format, ...) __attribute__((format(printf, 1, 2)));
int mmi_window_message_timeout(int seconds, std::string_view header, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int mmi_wait_message_key(int type, int* answer);
