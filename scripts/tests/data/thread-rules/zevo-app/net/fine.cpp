// Keeps them: the text "std::thread" in a comment or a string, the machine's
// core count, and an owned thread.
#include <thread>

const char* words = "std::thread(x).detach();";
unsigned cores = std::thread::hardware_concurrency();
std::jthread owned([] {});
