#include "zevo-app/live/notices.hpp"
