// The camera backend's install state, worked out at most once a frame.
#pragma once

namespace zevo {} // namespace zevo
