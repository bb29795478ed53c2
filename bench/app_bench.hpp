// What the benchmarks that run an App share: a texture service that keeps
// only sizes, a settings folder of the App's own, and the App's end.
#pragma once

#include "zevo-app/app/app.hpp"
#include "zevo-app/ui/texture.hpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zevo::bench {

// Remembers each texture's size, never its pixels.
class SizesOnly final : public ui::TextureService {
public:
    using TextureService::upload;
    ui::TextureId upload(const std::string& name, int width, int height, std::span<const std::uint8_t>,
                         ui::TextureFilter) override {
        auto [it, added] = ids_.try_emplace(name, ids_.size() + 1);
        sizes_[it->second] = {name, width, height};
        return ui::TextureId{it->second};
    }
    std::optional<ui::TextureInfo> info(ui::TextureId id) const override {
        const auto it = sizes_.find(id.value);
        return it == sizes_.end() ? std::nullopt : std::optional<ui::TextureInfo>(it->second);
    }
    void release(ui::TextureId id) override { sizes_.erase(id.value); }

private:
    std::map<std::string, std::uint64_t> ids_;
    std::map<std::uint64_t, ui::TextureInfo> sizes_;
};

// A fresh folder under /tmp named after `name`, where the App keeps its
// settings and publishes its frame.
inline std::filesystem::path settings_folder(std::string_view name) {
    std::string pattern = "/tmp/zevo-" + std::string(name) + "-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern.data());
    setenv("APPDATA", dir.c_str(), 1);
    setenv("PROGRAMDATA", dir.c_str(), 1);
    setenv("ZEVO_FRAME_PATH", (dir / "frame.bin").c_str(), 1);
    return dir;
}

// Ends the App as the program does, then removes its settings folder.
inline void close_app(std::unique_ptr<App>& app, const std::filesystem::path& folder) {
    app->on_exit();
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace zevo::bench
