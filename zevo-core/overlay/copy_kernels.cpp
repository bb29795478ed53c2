// The byte copy of pixel runs for each instruction set the processor may
// have: plain vector loads and stores, four vectors a step.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "zevo-core/overlay/copy_kernels.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/highway.h"

#include "zevo-core/overlay/copy_kernels.hpp"

#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace zevo::overlay::kernels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void CopyBytes(std::uint8_t* HWY_RESTRICT dst, const std::uint8_t* HWY_RESTRICT src, std::size_t n) {
    const hn::ScalableTag<std::uint8_t> d8;
    const std::size_t lanes = hn::Lanes(d8);
    std::size_t i = 0;
    for (; i + 4 * lanes <= n; i += 4 * lanes) {
        const auto a = hn::LoadU(d8, src + i);
        const auto b = hn::LoadU(d8, src + i + lanes);
        const auto c = hn::LoadU(d8, src + i + 2 * lanes);
        const auto e = hn::LoadU(d8, src + i + 3 * lanes);
        hn::StoreU(a, d8, dst + i);
        hn::StoreU(b, d8, dst + i + lanes);
        hn::StoreU(c, d8, dst + i + 2 * lanes);
        hn::StoreU(e, d8, dst + i + 3 * lanes);
    }
    for (; i + lanes <= n; i += lanes)
        hn::StoreU(hn::LoadU(d8, src + i), d8, dst + i);
    if (i < n)
        std::memcpy(dst + i, src + i, n - i);
}

} // namespace HWY_NAMESPACE
} // namespace zevo::overlay::kernels
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace zevo::overlay::kernels {

HWY_EXPORT(CopyBytes);

void copy_bytes(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
    if (n != 0)
        HWY_DYNAMIC_DISPATCH(CopyBytes)(dst, src, n);
}

} // namespace zevo::overlay::kernels
#endif
