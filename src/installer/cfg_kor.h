// CFG__KOR: installs the package from its distribution kit in the current
// directory ("I") or changes the configuration of an installed package ("C"),
// in a line-by-line dialogue, and writes the batch files and shell scripts
// that start the programs with that configuration.
#pragma once

namespace installer {

// The whole program; its exit status.
int cfg_kor_main(int argc, char** argv);

}  // namespace installer
