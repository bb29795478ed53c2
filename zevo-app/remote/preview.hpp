// The latest composed output picture, handed over by the render thread and
// read by the remote server's live picture.
#pragma once

#include "zevo-core/image.hpp"

#include <memory>
#include <mutex>

namespace zevo::remote {

class PreviewSlot {
public:
    void set(std::shared_ptr<const RgbaImage> picture) {
        std::lock_guard lock(mutex_);
        picture_ = std::move(picture);
    }
    std::shared_ptr<const RgbaImage> latest() const {
        std::lock_guard lock(mutex_);
        return picture_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const RgbaImage> picture_;
};

} // namespace zevo::remote
