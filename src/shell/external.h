// Operations of the screen, keyboard, window and colour modules that
// the start-up, the exit handler, the break handler and the debug trace call.
// Each is defined by its own module (the same declarations as in its header);
// the shell only names them here.
#pragma once

#include <string_view>

// Screen rendering.
int mmi_screen_init();
int mmi_screen_restore();
int mmi_screen_clear_form_area();
int mmi_screen_refresh();
int mmi_put_screen_flags(int flags);  // 0 clears them all
int mmi_put_title_text(std::string_view text);
int mmi_put_footer_text(std::string_view text);
int mmi_put_footer_left_text(std::string_view text);
int mmi_status_prompt(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Keyboard and key wait.
int mmi_put_insert_mode(int mode);
int mmi_put_key_timeout(int seconds);
int mmi_enable_hot_keys(int enabled);
int mmi_add_hot_key(int scan_code, std::string_view frame, std::string_view description);
int mmi_free_hot_keys();
int mmi_key_wait();

// Window table: empty all ten slots, no current window.
void mmi_window_table_init();
int mmi_put_current_window(int window);

// Form model (the same declarations as the forms module's own).
void mmi_put_user_level(int level);
void mmi_put_suppression_flag(int flag);

// Colour table.
int mmi_load_colours();
