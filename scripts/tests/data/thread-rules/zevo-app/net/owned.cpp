// Breaks them once: an owned thread that is detached after all.
#include <thread>

void start_owned() {
    std::jthread worker([] {});
    worker.detach();
}
