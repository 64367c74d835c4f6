// The process that the kill test of offline downloads starts, kills and starts again.
#include "tests/support/DownloadCrashTrial.h"

int main(int argc, char** argv)
{
    return DownloadCrashBed::ChildMain(argc, argv);
}
