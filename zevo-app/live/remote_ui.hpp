// The Remote Control window.
#pragma once

namespace zevo::remote_ui {} // namespace zevo::remote_ui
