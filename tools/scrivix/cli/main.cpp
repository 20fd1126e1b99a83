#include "InterruptCleanup.h"
#include "ScrivixCommand.h"

int main(int argc, char** argv)
{
    InterruptCleanup::install();
    return ScrivixCommand().main(argc, argv);
}
