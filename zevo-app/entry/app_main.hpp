// The program's entry: the install and uninstall modes, the single-instance
// guard, and the window with its event loop.
#pragma once

namespace zevo::app {

// The process's exit code.
int main(int argc, char** argv);

} // namespace zevo::app
