/*
 * Grabs key chords on the X root window from a thread of its own and carries presses back to the
 * UI thread. The two sides meet in one shared state: binding lists go in through a single pending
 * slot, actions and failure lists come out through a queue, and an eventfd interrupts the thread's
 * wait. The thread sleeps in poll() on the X socket and that descriptor. Chords are stored as
 * Windows key codes, so they are translated to X key symbols before grabbing, and UI keys are
 * translated to those codes.
 */
#include "zevo-app/shell/hotkeys.hpp"

#include "zevo-app/shell/threads.hpp"
#include "zevo-platform/x11.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <variant>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace zevo::hotkeys {

namespace x11 = platform::x11;

// Holds either a fired action or the complete failure list of one registration; one queue for both
// keeps them in the order they happened.
struct Event {
    std::variant<HotkeyAction, std::vector<Failure>> payload;
};

// The lock guards events and pending. Both threads own this object through a shared_ptr, so the
// descriptor stays open until the last of them lets go.
struct Shared {
    std::mutex lock;
    std::deque<Event> events;                          // hotkey thread -> UI
    std::optional<std::vector<HotkeyBinding>> pending; // UI -> hotkey thread
    std::atomic<bool> stop{false};
    // Written and read only on the handle's side, never by message_loop, so it needs no lock.
    bool usable = false;
    int wake_fd = -1; // eventfd: a new list is pending or stop is set

    ~Shared() {
        if (wake_fd >= 0)
            close(wake_fd);
    }

    void push(Event event) {
        std::lock_guard guard(lock);
        events.push_back(std::move(event));
    }

    // An eventfd adds up what is written, so several wakes before one read merge into one. The
    // reader therefore looks at pending and stop, not at the count.
    void wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = write(wake_fd, &one, sizeof one);
    }
};

namespace {

struct Registered {
    HotkeyBinding binding;
    KeyCode keycode;
    unsigned modifiers;
};

// Lock and NumLock must not stop a chord from firing: each chord is grabbed
// with every combination of the two.
constexpr std::array<unsigned, 4> ignored_combinations = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// Ctrl+Shift, for example, gives 4 | 1 = 5. The lock keys are left out here and added by the
// grabbing loops.
unsigned modifier_mask(const Hotkey& hotkey) {
    return (hotkey.ctrl ? ControlMask : 0u) | (hotkey.alt ? Mod1Mask : 0u) | (hotkey.shift ? ShiftMask : 0u);
}

// Each lock-key variant is a separate grab and must be released separately: two chords take eight
// calls.
void ungrab_all(Display* display, Window root, std::vector<Registered>& registered) {
    for (const auto& r : registered)
        for (unsigned extra : ignored_combinations)
            XUngrabKey(display, r.keycode, r.modifiers | extra, root);
    registered.clear();
    XSync(display, False);
}

// Replaces the whole set: old grabs go first, then each binding is tried on its own, so one
// refusal does not stop the rest.
void register_all(Display* display, Window root, std::vector<Registered>& registered,
                  const std::vector<HotkeyBinding>& bindings, Shared& shared) {
    ungrab_all(display, root, registered);
    std::vector<Failure> failures;
    for (const auto& binding : bindings) {
        const auto keysym = keysym_for_vk(binding.hotkey.vk);
        // Keycode 0 means that no key produces the symbol. It must not reach XGrabKey, where 0 is
        // AnyKey and would ask for every key.
        const KeyCode keycode = keysym ? XKeysymToKeycode(display, *keysym) : 0;
        bool refused = keycode == 0;
        const unsigned modifiers = modifier_mask(binding.hotkey);
        // Taking the error before grabbing keeps an older one from being counted against this
        // chord.
        if (!refused) {
            // X reports a refused grab asynchronously: the sync brings the
            // error to this thread's error slot.
            x11::take_error();
            for (unsigned extra : ignored_combinations)
                XGrabKey(display, keycode, modifiers | extra, root, False, GrabModeAsync, GrabModeAsync);
            XSync(display, False);
            refused = x11::take_error() != 0;
        }
        if (refused) {
            // A refusal may concern only some of the four variants; releasing them all avoids a
            // chord that works only with NumLock on, say.
            if (keycode != 0)
                for (unsigned extra : ignored_combinations)
                    XUngrabKey(display, keycode, modifiers | extra, root);
            failures.push_back(
                {binding.action, binding.hotkey.label() + " is already in use by another app"});
        } else {
            registered.push_back({binding, keycode, modifiers});
        }
    }
    XSync(display, False);
    // Sent even when empty, so that poll() replaces the failures of an earlier registration.
    shared.push({std::move(failures)});
}

// Runs until stop is set or poll() fails, and owns the connection for that time.
void message_loop(x11::DisplayPtr connection, std::vector<HotkeyBinding> bindings,
                  std::shared_ptr<Shared> shared) {
    Display* display = connection.get();
    const Window root = DefaultRootWindow(display);
    // A held chord sends repeated presses without releases, so it fires once.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    std::vector<Registered> registered;
    register_all(display, root, registered, bindings, *shared);

    std::vector<KeyCode> held;
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {shared->wake_fd, POLLIN, 0}};
    while (!shared->stop.load()) {
        // Xlib may already have read events into its own queue, for instance during an XSync, and
        // poll() on the socket would not report those. The queue is emptied before each wait.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyRelease) {
                std::erase(held, static_cast<KeyCode>(event.xkey.keycode));
                continue;
            }
            if (event.type != KeyPress)
                continue;
            const auto keycode = static_cast<KeyCode>(event.xkey.keycode);
            if (std::find(held.begin(), held.end(), keycode) != held.end())
                continue; // auto-repeat of a chord already fired
            held.push_back(keycode);
            // Drops the lock keys and mouse buttons: Ctrl+Alt with NumLock arrives as 4 + 8 + 16 =
            // 28 and is compared as 12. The comparison is exact, so Ctrl+Shift+F does not fire
            // Ctrl+F.
            const unsigned state = event.xkey.state & (ControlMask | Mod1Mask | ShiftMask);
            for (const auto& r : registered) {
                if (r.keycode == keycode && r.modifiers == state) {
                    shared->push({r.binding.action});
                    break;
                }
            }
        }
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            // Reading resets the counter; otherwise the descriptor would stay readable and poll()
            // would return at once each time.
            [[maybe_unused]] const auto n = read(shared->wake_fd, &count, sizeof count);
            std::optional<std::vector<HotkeyBinding>> next;
            {
                // The list is taken under the lock but registered after its release, because
                // register_all pushes an event and push takes the same non-recursive mutex.
                std::lock_guard guard(shared->lock);
                next.swap(shared->pending);
            }
            if (next && !shared->stop.load())
                register_all(display, root, registered, *next, *shared);
        }
    }
    ungrab_all(display, root, registered);
}

} // namespace

HotkeyThread HotkeyThread::spawn(std::vector<HotkeyBinding> bindings) {
    HotkeyThread handle;
    handle.shared_ = std::make_shared<Shared>();
    // Non-blocking, so a read with nothing to fetch returns instead of hanging the thread.
    handle.shared_->wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    x11::DisplayPtr display = handle.shared_->wake_fd >= 0 ? x11::open_display() : nullptr;
    if (!display)
        return handle; // no display: hotkeys stay off, the rest of the program works
    // The connection and the wake-up descriptor exist before the thread
    // starts, so no rebind or stop sent right after spawn can be lost.
    auto connection = std::make_shared<x11::DisplayPtr>(std::move(display));
    // The lambda moves the connection out of its holder, so it can run only once. Its own
    // shared_ptr keeps the state alive independently of the handle.
    handle.thread_ =
        threads::spawn_named("hotkeys", [connection, bindings, shared = handle.shared_](std::stop_token) {
            message_loop(std::move(*connection), bindings, shared);
        });
    // Without a thread hotkeys stay off, as without a display.
    handle.shared_->usable = handle.thread_.joinable();
    return handle;
}

HotkeyThread::HotkeyThread(HotkeyThread&&) noexcept = default;

// The old thread is stopped and joined while shared_ still points to its state; stop() needs that
// state to wake it.
HotkeyThread& HotkeyThread::operator=(HotkeyThread&& other) noexcept {
    if (this != &other) {
        stop();
        if (thread_.joinable())
            thread_.join();
        shared_ = std::move(other.shared_);
        failures_ = std::move(other.failures_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

// The loop ignores the jthread's stop token, so the flag must be set here or the join would wait
// forever.
HotkeyThread::~HotkeyThread() {
    stop();
} // the jthread joins: the thread ends at once

bool HotkeyThread::running() const {
    return shared_ && shared_->usable;
}

// The list is stored before the wake, so the woken thread finds it.
void HotkeyThread::rebind(std::vector<HotkeyBinding> bindings) {
    if (!running())
        return;
    {
        std::lock_guard guard(shared_->lock);
        shared_->pending = std::move(bindings);
    }
    shared_->wake();
}

// Swapping the queue out keeps the lock short. If several failure lists are waiting, the last one
// remains.
std::vector<HotkeyAction> HotkeyThread::poll() {
    std::vector<HotkeyAction> actions;
    if (!shared_)
        return actions;
    std::deque<Event> events;
    {
        std::lock_guard guard(shared_->lock);
        events.swap(shared_->events);
    }
    for (auto& event : events)
        if (auto* action = std::get_if<HotkeyAction>(&event.payload))
            actions.push_back(*action);
        else
            failures_ = std::move(std::get<std::vector<Failure>>(event.payload));
    return actions;
}

// Only the first call wakes the thread, and only if one was started. It does not wait for the
// thread to end.
void HotkeyThread::stop() {
    if (shared_ && !shared_->stop.exchange(true) && shared_->usable)
        shared_->wake();
}

// Runs of consecutive codes map by offset: 0x46 is XK_a + 5, the F key, and 0x87 is XK_F1 + 23,
// which is F24.
std::optional<unsigned long> keysym_for_vk(std::uint32_t vk) {
    if (vk >= 0x30 && vk <= 0x39)
        return XK_0 + (vk - 0x30);
    if (vk >= 0x41 && vk <= 0x5A)
        return XK_a + (vk - 0x41);
    if (vk >= 0x60 && vk <= 0x69)
        return XK_KP_0 + (vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87)
        return XK_F1 + (vk - 0x70);
    switch (vk) {
    case 0x08:
        return XK_BackSpace;
    case 0x09:
        return XK_Tab;
    case 0x0D:
        return XK_Return;
    case 0x13:
        return XK_Pause;
    case 0x1B:
        return XK_Escape;
    case 0x20:
        return XK_space;
    case 0x21:
        return XK_Prior;
    case 0x22:
        return XK_Next;
    case 0x23:
        return XK_End;
    case 0x24:
        return XK_Home;
    case 0x25:
        return XK_Left;
    case 0x26:
        return XK_Up;
    case 0x27:
        return XK_Right;
    case 0x28:
        return XK_Down;
    case 0x2C:
        return XK_Print;
    case 0x2D:
        return XK_Insert;
    case 0x2E:
        return XK_Delete;
    case 0x6A:
        return XK_KP_Multiply;
    case 0x6B:
        return XK_KP_Add;
    case 0x6D:
        return XK_KP_Subtract;
    case 0x6E:
        return XK_KP_Decimal;
    case 0x6F:
        return XK_KP_Divide;
    case 0xBA:
        return XK_semicolon;
    case 0xBB:
        return XK_equal;
    case 0xBC:
        return XK_comma;
    case 0xBD:
        return XK_minus;
    case 0xBE:
        return XK_period;
    case 0xBF:
        return XK_slash;
    case 0xC0:
        return XK_grave;
    case 0xDB:
        return XK_bracketleft;
    case 0xDC:
        return XK_backslash;
    case 0xDD:
        return XK_bracketright;
    case 0xDE:
        return XK_apostrophe;
    default:
        return std::nullopt;
    }
}

// Shift alone is enough as a modifier. The offsets rely on ui::Key listing letters, digits and F1
// to F12 consecutively: Key::C gives 0x41 + 2 = 0x43.
std::optional<Hotkey> vk_from_key(ui::Key key, ui::Modifiers modifiers) {
    using ui::Key;
    if (!modifiers.ctrl && !modifiers.alt && !modifiers.shift)
        return std::nullopt;
    const auto in = [key](Key first, Key last) { return key >= first && key <= last; };
    const auto offset = [key](Key first) {
        return static_cast<std::uint32_t>(key) - static_cast<std::uint32_t>(first);
    };
    // Escape, Tab, Backspace, Enter, punctuation and F13 and above make no
    // chord.
    std::optional<std::uint32_t> vk;
    if (in(Key::A, Key::Z))
        vk = 0x41 + offset(Key::A);
    else if (in(Key::Num0, Key::Num9))
        vk = 0x30 + offset(Key::Num0);
    else if (in(Key::F1, Key::F12))
        vk = 0x70 + offset(Key::F1);
    else {
        switch (key) {
        case Key::Down:
            vk = 0x28;
            break;
        case Key::Left:
            vk = 0x25;
            break;
        case Key::Right:
            vk = 0x27;
            break;
        case Key::Up:
            vk = 0x26;
            break;
        case Key::Space:
            vk = 0x20;
            break;
        case Key::Insert:
            vk = 0x2D;
            break;
        case Key::Delete:
            vk = 0x2E;
            break;
        case Key::Home:
            vk = 0x24;
            break;
        case Key::End:
            vk = 0x23;
            break;
        case Key::PageUp:
            vk = 0x21;
            break;
        case Key::PageDown:
            vk = 0x22;
            break;
        default:
            break;
        }
    }
    if (!vk)
        return std::nullopt;
    return Hotkey{modifiers.ctrl, modifiers.alt, modifiers.shift, *vk};
}

} // namespace zevo::hotkeys
