// Breaks the thread rules twice: a raw thread, and a detach.
#include <thread>

void start_raw() {
    std::thread worker([] {});
    worker.detach();
}
