// The program scrivix: the command line (CommandLine) on standard output and standard error, with
// the interrupt clean-up in place first.

#include <iostream>

#include "CommandLine.h"
#include "InterruptCleanup.h"

int main(int argc, char** argv)
{
    scrivix::cli::installInterruptCleanup();
    return scrivix::cli::CommandLine::run(argc, argv, std::cout, std::cerr);
}
