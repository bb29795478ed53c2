// Global hotkeys: chords that fire while another program has the focus. One
// thread with its own X connection grabs the chords on the root window and
// reports presses; the UI thread hands it binding lists and drains what comes
// back on every pass.
#pragma once

#include "zevo-app/shell/key.hpp"
#include "zevo-core/config/hotkey.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zevo::hotkeys {

struct Failure {
    HotkeyAction action;
    std::string message; // "Ctrl+Alt+F is already in use by another app"
};

struct Shared; // the state both threads hold

class HotkeyThread {
public:
    // Starts the thread and registers `bindings`; returns once the thread is
    // ready to take messages (or has found no display, then it does nothing).
    static HotkeyThread spawn(std::vector<HotkeyBinding> bindings);

    HotkeyThread(HotkeyThread&&) noexcept;
    HotkeyThread& operator=(HotkeyThread&&) noexcept;
    ~HotkeyThread();

    // Replaces the registered set; only the latest list not yet taken counts.
    void rebind(std::vector<HotkeyBinding> bindings);

    // The actions fired since the last poll, in order. Takes the failure list
    // of the latest registration too.
    std::vector<HotkeyAction> poll();

    // The registration failures of the latest (re-)registration seen by poll().
    const std::vector<Failure>& failures() const { return failures_; }

    // Ends the thread; a second call does nothing.
    void stop();

    // False when no display could be opened: rebinds are then discarded.
    bool running() const;

private:
    HotkeyThread() = default;

    std::shared_ptr<Shared> shared_;
    std::vector<Failure> failures_;
    std::jthread thread_;
};

// The chord for a key pressed in the UI with the modifiers held; none
// without Ctrl, Alt or Shift, or for a key that makes no chord.
std::optional<Hotkey> vk_from_key(ui::Key key, ui::Modifiers modifiers);

// The X key symbol of a Windows virtual-key code; none for codes with no key.
std::optional<unsigned long> keysym_for_vk(std::uint32_t vk);

} // namespace zevo::hotkeys
