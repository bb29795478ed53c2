// Adding an element of any kind to the active scene.
#pragma once

namespace zevo::add_element {} // namespace zevo::add_element
