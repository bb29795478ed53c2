// The confirmation a panel asks for: whoever wants the question sets it on
// the App, and the update pass shows the one open dialog and acts on the
// answer. At most one is open; a new request replaces it.
#pragma once

#include <cstddef>

namespace zevo {

enum class ConfirmKind { StopPublishing, ReinstallBackend, DeleteScene, DeleteElement, Quit };

struct PendingConfirm {
    ConfirmKind kind = ConfirmKind::Quit;
    std::size_t scene = 0; // the scene to delete, for DeleteScene only

    bool operator==(const PendingConfirm&) const = default;
};

} // namespace zevo
