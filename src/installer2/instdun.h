// INSTDUN: installs the second package, ZAFDUN, from the current directory.
// It asks for the radio's serial interface, the target drive and directory,
// checks the free space, creates the package directory with its data
// subdirectory, copies the package's files and writes "setup.zaf".
#pragma once

namespace instdun {

// The whole program; its exit status.
int instdun_main();

}  // namespace instdun
