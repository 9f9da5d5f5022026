// torvane-cli COMMAND ARGUMENTS...: exit code 0 on success, the clone file result code
// (1 to 9) for a file failure, 3 for a refused assignment or command or a page the overlay
// lacks, 64 for a usage error;
// "print" exits with 5 when the PDF file cannot be written;
// "radio" also exits with the clone result code of a failed radio operation.
#include "cli/CliCommands.h"

#include <vector>

int main(int argc, char** argv)
{
    return CliRunCommand(std::vector<std::string>(argv + 1, argv + argc));
}
