#pragma once

namespace carshop {
int RunCommandLine(int argc, char** argv);
}
