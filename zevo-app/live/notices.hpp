// Preview notices: why the output is not what the user expects.
#pragma once

namespace zevo::notices {} // namespace zevo::notices
