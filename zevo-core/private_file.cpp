#include "zevo-core/private_file.hpp"
