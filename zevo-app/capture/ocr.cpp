/*
 * Passes pictures to a Tesseract thread through a one-picture slot and hands back the latest text
 * as a shared, immutable string. submit_frame() fills the slot if it is free, worker_loop()
 * empties it, recognises without holding a lock and replaces the result. The enabled flag decides
 * whether the worker holds an engine at all. Errors go to a slot of their own, so a failed
 * recognition leaves the previous text in place.
 */
#include "zevo-app/capture/ocr.hpp"

#include "zevo-app/shell/threads.hpp"

#include <tesseract/baseapi.h>

#include <stdexcept>

namespace zevo::ocr {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct EngineDeleter {
    void operator()(tesseract::TessBaseAPI* api) const {
        api->End();
        delete api;
    }
};
using Engine = std::unique_ptr<tesseract::TessBaseAPI, EngineDeleter>;

// Sets `why` only on failure.
Engine make_engine(std::string& why) {
    Engine engine(new tesseract::TessBaseAPI());
    if (engine->Init(nullptr, "eng", tesseract::OEM_DEFAULT) != 0) {
        why = "Tesseract could not load its English language data";
        return nullptr;
    }
    return engine;
}

std::string recognise(tesseract::TessBaseAPI& engine, const RgbaImage& picture) {
    // Four bytes per pixel and unpadded rows: a width of 1920 gives 7680 bytes per line.
    engine.SetImage(picture.pixels.data(), static_cast<int>(picture.width), static_cast<int>(picture.height),
                    4, static_cast<int>(picture.width) * 4);
    // The caller owns the returned array, hence the array form of unique_ptr. Clear() then drops
    // the picture and results but keeps the language data loaded for the next call.
    std::unique_ptr<char[]> text(engine.GetUTF8Text());
    engine.Clear();
    if (!text)
        throw std::runtime_error("the text recogniser gave no result");
    return text.get();
}

} // namespace

void worker_loop(std::shared_ptr<OcrShared> shared) {
    Engine engine;
    while (!shared->stop.requested()) {
        if (!shared->enabled.load()) {
            // Switched off, it holds no engine and sleeps until switched on.
            engine.reset();
            shared->stop.sleep_until([&] { return shared->enabled.load(); });
            continue;
        }
        if (!engine) {
            std::string why;
            engine = make_engine(why);
            if (!engine) {
                shared->error.set("The text recogniser could not start (" + why +
                                  "). Text matching needs Tesseract's English language data \u2014 install "
                                  "the tesseract-ocr-eng package.");
                // A failed start is tried again after the pause, so language data installed
                // meanwhile is picked up.
                sleep_unless_stopped(shared->stop, 5s);
                continue;
            }
            shared->error.clear();
        }
        std::optional<RgbaImage> picture;
        {
            // The picture is moved out and the lock released before the slow recognition, so the
            // next one can already be stored.
            std::lock_guard lock(shared->pending_mutex);
            picture = std::exchange(shared->pending, std::nullopt);
        }
        if (!picture) {
            // submit_frame() wakes nobody, so the slot is polled.
            sleep_unless_stopped(shared->stop, 50ms);
            continue;
        }
        const auto started = Clock::now();
        std::optional<std::string> text;
        if (picture->width == 0 || picture->height == 0) {
            // An empty picture yields empty text, which differs from the null result meaning no
            // text yet.
            text.emplace();
        } else {
            try {
                text = recognise(*engine, *picture);
            } catch (const std::exception& e) {
                shared->error.set(e.what());
                // The engine is not reused after an exception; the next enabled pass builds a new
                // one.
                engine.reset();
            }
        }
        if (text) {
            shared->error.clear();
            auto published = std::make_shared<const std::string>(std::move(*text));
            std::unique_lock lock(shared->result_mutex);
            shared->result = std::move(published);
        }
        // Counts recognition time towards the second: 0.3 s of work leaves 0.7 s of sleep.
        // Failures are paced too.
        const auto spent = Clock::now() - started;
        if (spent < 1s)
            sleep_unless_stopped(shared->stop, 1s - spent);
    }
}

OcrWorker::OcrWorker() : shared_(std::make_shared<OcrShared>()) {
    thread_ = threads::spawn_named("ocr", [shared = shared_](std::stop_token) { worker_loop(shared); });
    if (!thread_.joinable())
        shared_->error.set("could not start thread ocr");
}

OcrWorker::~OcrWorker() {
    // The loop ignores the jthread's own stop token, so without this request the join in
    // `thread_`'s destructor would not end. A recognition under way is waited for.
    shared_->stop.request();
}

void OcrWorker::set_enabled(bool on) {
    if (shared_->enabled.exchange(on) != on && on)
        shared_->stop.wake();
    if (!on) {
        // Declared before the lock, so it is destroyed after it and the old text is not freed
        // while readers are held up.
        SharedText dropped;
        std::unique_lock lock(shared_->result_mutex);
        dropped = std::exchange(shared_->result, nullptr);
    }
}

void OcrWorker::submit_frame(const RgbaImage& picture) {
    if (!shared_->enabled.load())
        return;
    // The render thread gives up rather than wait. The pixels are copied only once the slot is
    // known to be free.
    std::unique_lock lock(shared_->pending_mutex, std::try_to_lock);
    if (!lock.owns_lock() || shared_->pending)
        return;
    shared_->pending = picture;
}

std::unique_ptr<OcrWorker> spawn() {
    return std::make_unique<OcrWorker>();
}

} // namespace zevo::ocr
