// Tests may start raw threads.
#include <thread>

void in_a_test() {
    std::thread([] {}).detach();
}
