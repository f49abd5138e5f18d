// One reset of the whole engine for tests: every piece of state the program
// keeps between frames goes back to what it is after start-up, without a
// terminal, so that a test starts from nothing a test before it left.
#pragma once

namespace test_support {

// The form, the menu, the navigation (history, next frame, flags), the
// window table, the colours, the screen, the painting and editing state, the
// dispatch cache, the key wait and its hot keys, the run flags, the
// directory table (all empty), the radio data set (its defaults), the band
// tables, the program flags of the menus, the disk screens' state, the
// programming port (closed), and every hook and sink a test may have set
// (event raisers, message and report sinks, key source, clock, screen
// backend) back to the program's own.
void reset_engine_state();

}  // namespace test_support
