/*
 * Passes the command line to `RunC4DOut` and exits with its result.
 */
#include "c4d_exporter/dialog/C4DOut.h"

int main(int argc, char** argv)
{
    return RunC4DOut(argc, argv);
}
