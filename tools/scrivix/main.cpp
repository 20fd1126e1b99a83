/*
 * Hands the arguments to the command and returns its exit code.
 */
#include "ScrivixCommand.h"

int main(int argc, char** argv)
{
    return ScrivixCommand().main(argc, argv);
}
