#include "zevo-app/live/remote_page.hpp"
