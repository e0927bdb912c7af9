#include "app/CommandLine.h"

int main(int argc, char** argv) { return carshop::RunCommandLine(argc, argv); }
