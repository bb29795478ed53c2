// The Live streaming window.
#pragma once

namespace zevo::stream_ui {} // namespace zevo::stream_ui
