/*
 * Runs the installer, without command-line arguments, and returns its exit status.
 */
#include "installer2/instdun.h"

int main() { return instdun::instdun_main(); }
