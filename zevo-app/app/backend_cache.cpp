#include "zevo-app/app/backend_cache.hpp"

#include "zevo-app/app/app_state.hpp"
#include "zevo-app/entry/backend.hpp"

namespace zevo {

backend::BackendState App::backend_state() const {
    const AppParts& parts = state_->parts;
    return parts.backend_state ? parts.backend_state() : backend::BackendState::Unknown;
}

} // namespace zevo
