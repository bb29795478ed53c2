// Runs a kernel check once for every instruction set that the build has
// kernels for and this processor runs, the plain loops among them, so the
// narrower sets are checked too and not only the best one.
#pragma once

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdint>
#include <string>

namespace zevo::testing {

// Each call of `check` sees one instruction set through the kernels' run-time
// dispatch; the processor's own choice is put back afterwards.
template <typename Check> void on_every_target(Check check) {
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        SCOPED_TRACE(std::string("instruction set ") + hwy::TargetName(target));
        check(target);
    }
    hwy::SetSupportedTargetsForTest(0);
}

} // namespace zevo::testing
