// Keeps them: a reference-counted pointer hands its reference over with
// detach() in a file that names no thread type.
struct Ptr {
    void* detach() { return nullptr; }
};

void* hand_over(Ptr p) {
    return p.detach();
}
