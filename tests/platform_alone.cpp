// Linked with the whole platform library and nothing else: the link succeeds
// only while the platform references nothing from the layers above it.
#include "platform/cp437.h"

int main() { return platform::utf8_to_cp437("A") == "A" ? 0 : 1; }
