#include "zevo-app/live/stream_window.hpp"
