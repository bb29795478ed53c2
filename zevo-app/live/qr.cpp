#include "zevo-app/live/qr.hpp"
