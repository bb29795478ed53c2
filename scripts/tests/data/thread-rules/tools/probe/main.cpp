// The check programs keep the rules too: a raw thread.
#include <thread>

int main() {
    std::thread t([] {});
    t.join();
}
