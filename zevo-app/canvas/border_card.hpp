// The Border card: the scene's frame.
#pragma once

namespace zevo::border_card {} // namespace zevo::border_card
