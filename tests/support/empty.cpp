// Keeps the support library non-empty whatever else tests/support holds.
