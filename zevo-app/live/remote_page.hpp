// The Remote Control page and its cards.
#pragma once

namespace zevo::remote_ui {} // namespace zevo::remote_ui
