// The App's outside parts replaced by fakes, shared by the App tests and
// the gallery of zevo-ui-shot: no cameras, no camera backend, a virtual
// camera that always starts, an unmuted microphone, recordings in a given
// folder, no exit watchdog, the remote on loopback only, file dialogs that
// are always cancelled.
#pragma once

#include "zevo-app/app/app.hpp"

#include <filesystem>

namespace zevo::testing {

AppParts fake_parts(const std::filesystem::path& recording_folder);

} // namespace zevo::testing
