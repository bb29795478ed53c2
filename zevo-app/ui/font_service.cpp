#include "zevo-app/ui/font_service.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/shell/i18n_catalogue.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/utf8.hpp"

#include <imgui.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace zevo::ui {

namespace {

// Every character of a UTF-8 text in order; bytes that are no character
// are skipped.
template <typename F> void for_each_code_point(std::string_view text, F&& f) {
    for (std::size_t pos = 0; pos < text.size();) {
        const auto decoded = utf8::decode_at(text, pos);
        if (!decoded) {
            ++pos;
            continue;
        }
        pos += decoded->size;
        f(decoded->c);
    }
}

// What a missing character draws, in the text families.
constexpr ImWchar box = 0x25A1;
// The link symbol lies above what the toolkit's 16-bit characters hold; the
// icon font has the same picture at a private-use code point.
constexpr char32_t link_symbol = 0x1F517;
constexpr ImWchar link_glyph = 0xF0C1;
constexpr ImWchar link_range[] = {link_glyph, link_glyph, 0};
constexpr ImWchar space_range[] = {0x0020, 0x0020, 0};

constexpr std::string_view icon_family = "fa";
constexpr std::string_view icon_face = "fa-solid";

constexpr std::size_t max_masters = 64;
// A size this close to a master is drawn from it.
constexpr float join_distance = 0.10f;
// Layouts not asked for in this many frames are dropped.
constexpr std::uint64_t cache_frames = 8;

// The sizes the interface uses most: each family bakes one of them when a
// size is drawn from it.
constexpr std::array<float, 13> seed_sizes{10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 22, 24, 28};

// Baked from the start: the text styles, the theme's small captions and the
// icon sizes. The first is the toolkit's default font.
struct Master {
    std::string_view family;
    float size;
};
constexpr Master initial_masters[] = {
    {"proportional", 14},
    {"proportional", 13},
    {"monospace", 13},
    {"inter-medium", 14},
    {"inter-medium", 13},
    {"inter-semibold", 18},
    {"inter-semibold", 22},
    {"inter-semibold", 13},
    {"inter-bold", 28},
    {"inter-bold", 13},
    {"heading", 18},
    {"mono-semibold", 13},
    {"fa", 20},
    {"fa", 12},
};

struct Range {
    char32_t first;
    char32_t last;
};
// Latin with its extensions, Greek, Cyrillic, punctuation, and the
// currency signs, arrows, operators, shapes and marks the interface writes.
constexpr Range text_ranges[] = {
    {0x0020, 0x007E}, {0x00A0, 0x017F}, {0x0218, 0x021B}, {0x0384, 0x03CE}, {0x0400, 0x045F},
    {0x0490, 0x0491}, {0x2010, 0x2027}, {0x2030, 0x203A}, {0x2044, 0x2044}, {0x2070, 0x2079},
    {0x20A0, 0x20BF}, {0x2116, 0x2116}, {0x2122, 0x2122}, {0x2190, 0x2199}, {0x21B5, 0x21B5},
    {0x21E7, 0x21E7}, {0x2212, 0x2212}, {0x2215, 0x2215}, {0x221A, 0x221A}, {0x221E, 0x221E},
    {0x2248, 0x2248}, {0x2260, 0x2260}, {0x2264, 0x2265}, {0x2303, 0x2303}, {0x2308, 0x230B},
    {0x2318, 0x2318}, {0x2325, 0x2325}, {0x232B, 0x232B}, {0x23CE, 0x23CE}, {0x25A0, 0x25A1},
    {0x25B2, 0x25B2}, {0x25B6, 0x25B6}, {0x25BC, 0x25BC}, {0x25C0, 0x25C0}, {0x25CB, 0x25CB},
    {0x25CF, 0x25CF}, {0x2605, 0x2606}, {0x26A0, 0x26A0}, {0x2713, 0x2717}, {0xFFFD, 0xFFFD},
};
// The icon font's glyphs the interface draws.
constexpr char32_t icon_points[] = {
    0xF002, 0xF008, 0xF017, 0xF030, 0xF031, 0xF032, 0xF033, 0xF036, 0xF037, 0xF038, 0xF03E, 0xF060,
    0xF061, 0xF062, 0xF063, 0xF065, 0xF0AC, 0xF0C1, 0xF0C8, 0xF0CA, 0xF1C4, 0xF1F8, 0xF249, 0xF252,
    0xF2C1, 0xF2C9, 0xF2D0, 0xF2F2, 0xF303, 0xF337, 0xF338, 0xF390, 0xF5AD, 0xF7C0,
};

// What the toolkit's 16-bit characters can bake.
bool bakeable(char32_t c) {
    return c >= 0x20 && c <= 0xFFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

std::vector<ImWchar> ranges_of(const std::set<char32_t>& points) {
    std::vector<ImWchar> ranges;
    for (auto it = points.begin(); it != points.end();) {
        const char32_t first = *it;
        char32_t last = first;
        for (++it; it != points.end() && *it == last + 1; ++it)
            last = *it;
        ranges.push_back(static_cast<ImWchar>(first));
        ranges.push_back(static_cast<ImWchar>(last));
    }
    ranges.push_back(0);
    return ranges;
}

// The face at `index` of the bytes; none when they hold no readable face there.
std::optional<stbtt_fontinfo> open_face(const std::vector<unsigned char>& bytes, int index) {
    if (bytes.empty())
        return std::nullopt;
    const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), index);
    stbtt_fontinfo info;
    if (offset < 0 || stbtt_InitFont(&info, bytes.data(), offset) == 0)
        return std::nullopt;
    return info;
}

// Ascent over ascent minus descent of a face, the part of a size above the
// baseline; none when the bytes hold no readable face at that index.
std::optional<float> face_ascent_ratio(const std::vector<unsigned char>& bytes, int index) {
    const std::optional<stbtt_fontinfo> info = open_face(bytes, index);
    if (!info)
        return std::nullopt;
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&*info, &ascent, &descent, &gap);
    if (ascent - descent <= 0)
        return std::nullopt;
    return static_cast<float>(ascent) / static_cast<float>(ascent - descent);
}

// The height of the capital H over ascent minus descent of a face: how
// tall its capitals stand in a size; none without a readable face or an H.
std::optional<float> face_cap_ratio(const std::vector<unsigned char>& bytes, int index) {
    const std::optional<stbtt_fontinfo> info = open_face(bytes, index);
    if (!info)
        return std::nullopt;
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&*info, &ascent, &descent, &gap);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    if (ascent - descent <= 0 || stbtt_GetCodepointBox(&*info, 'H', &x0, &y0, &x1, &y1) == 0 || y1 <= 0)
        return std::nullopt;
    return static_cast<float>(y1) / static_cast<float>(ascent - descent);
}

// Whether the face has a glyph for every ASCII letter and digit of `text`:
// a symbol font maps none of them, or maps them to pictures under another
// encoding, so its name would come out as symbols.
bool writes_text(const std::vector<unsigned char>& bytes, std::string_view text) {
    const std::optional<stbtt_fontinfo> info = open_face(bytes, 0);
    if (!info)
        return false;
    for (const char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) != 0 && stbtt_FindGlyphIndex(&*info, c) == 0)
            return false;
    return true;
}

// The English family name of a face (name 1, Windows Unicode), as ASCII.
std::string family_name(const std::vector<unsigned char>& bytes, int index) {
    const std::optional<stbtt_fontinfo> info = open_face(bytes, index);
    if (!info)
        return {};
    int length = 0;
    const char* utf16 = stbtt_GetFontNameString(&*info, &length, STBTT_PLATFORM_ID_MICROSOFT,
                                                STBTT_MS_EID_UNICODE_BMP, STBTT_MS_LANG_ENGLISH, 1);
    std::string name;
    for (int i = 1; utf16 != nullptr && i < length; i += 2)
        name += utf16[i];
    return name;
}

// Noto Sans CJK JP, KR or SC by the interface language: the Han characters
// take the shapes that language's readers expect.
std::string_view cjk_region(unsigned language) {
    const std::string_view code =
        i18n::LANGUAGE_CODES[std::min<std::size_t>(language, i18n::language_count - 1)];
    if (code == "ko")
        return "KR";
    if (code == "zh")
        return "SC";
    return "JP";
}

int face_for_region(const std::vector<unsigned char>& bytes, std::string_view region) {
    const int count = std::max(1, stbtt_GetNumberOfFonts(bytes.data()));
    const std::string wanted = "Noto Sans CJK " + std::string(region);
    for (int i = 0; i < count; ++i)
        if (family_name(bytes, i) == wanted)
            return i;
    return 0;
}

unsigned current_language() {
    return std::min<unsigned>(i18n::LANGUAGE.load(std::memory_order_relaxed),
                              static_cast<unsigned>(i18n::language_count - 1));
}

// Never destroyed, like the services in it: contexts and their atlases may
// outlive any order of static destruction.
std::vector<FontService*>& registry() {
    static auto* services = new std::vector<FontService*>;
    return *services;
}

} // namespace

struct FontService::Impl {
    struct Baked {
        std::string family;
        float size = 0.0f;
        ImFont* font = nullptr;
    };
    struct Cached {
        TextLayout key;
        std::shared_ptr<const LaidOutText> text;
        std::uint64_t used = 0;
    };
    struct Memo {
        std::string family;
        float size = -1.0f;
        std::uint64_t generation = 0;
        FontMaster master;
    };

    ImFontAtlas* atlas = nullptr;
    bool owns_atlas = false;
    FontDefinitions definitions;
    // The faces the atlas was built from, until it is built from the new
    // ones (a rebuild put off by a frame in progress).
    FontDefinitions retired;
    bool installed = false;
    // Ascent over ascent minus descent of each family's first face.
    std::map<std::string, float, std::less<>> ascent_ratio;

    float wanted_ppp = 1.0f;
    float baked_ppp = 1.0f;
    std::optional<unsigned> seen_language;
    unsigned baked_language = 0;
    std::map<std::string, int, std::less<>> cjk_face;     // region → face index
    std::map<std::string, float, std::less<>> cjk_scales; // Latin face and CJK face → size factor

    // The masters in atlas order, baked ones and those asked for since.
    std::vector<std::pair<std::string, float>> wanted;
    bool masters_changed = false;
    std::vector<Baked> baked;

    // Characters baked by the last build, and those met since.
    std::set<char32_t> text_points;
    std::set<char32_t> icon_points;
    std::set<char32_t> new_text;
    std::set<char32_t> new_icons;
    std::vector<ImWchar> text_ranges;
    std::vector<ImWchar> icon_ranges;

    std::function<void()> remake_texture;
    std::uint64_t generation = 0;
    double build_seconds = 0.0;

    std::unordered_multimap<std::uint64_t, Cached> cache;
    std::uint64_t frame = 0;
    // Preview families by name, with the pass that added each.
    std::map<std::string, std::uint64_t, std::less<>> previews;
    // Previewed faces that cannot write their own names (symbol fonts):
    // their names are shown in the interface's font instead.
    std::set<std::string, std::less<>> symbol_faces;
    std::optional<Memo> memo;

    bool is_text_family(std::string_view family) const { return family != icon_family; }

    // Notes the language's translations once per language.
    void take_language() {
        const unsigned language = current_language();
        if (seen_language == language)
            return;
        seen_language = language;
        for (const std::span<const i18n::CatalogueRow> table : i18n::catalogue_tables())
            for (const i18n::CatalogueRow& row : table) {
                for_each_code_point(row[language], [this](char32_t c) {
                    if (bakeable(c) && !text_points.contains(c))
                        new_text.insert(c);
                });
            }
    }

    bool has_cjk() const { return definitions.fonts.contains(cjk_fallback); }

    // The factor on the CJK face's size that gives it the capitals of the
    // face `latin` (1 where either cannot be read).
    float cjk_scale(const std::string& latin, int cjk_face_index) {
        const std::string key = latin + "\n" + std::to_string(cjk_face_index);
        if (const auto found = cjk_scales.find(key); found != cjk_scales.end())
            return found->second;
        float scale = 1.0f;
        const auto latin_bytes = definitions.fonts.find(latin);
        const auto cjk_bytes = definitions.fonts.find(cjk_fallback);
        if (latin != cjk_fallback && latin_bytes != definitions.fonts.end() &&
            cjk_bytes != definitions.fonts.end()) {
            const std::optional<float> wanted = face_cap_ratio(*latin_bytes->second, 0);
            const std::optional<float> has = face_cap_ratio(*cjk_bytes->second, cjk_face_index);
            if (wanted && has)
                scale = std::clamp(*wanted / *has, 1.0f, 2.0f);
        }
        cjk_scales.emplace(key, scale);
        return scale;
    }

    int cjk_index(unsigned language) {
        const std::string_view region = cjk_region(language);
        if (const auto found = cjk_face.find(region); found != cjk_face.end())
            return found->second;
        const auto bytes = definitions.fonts.find(cjk_fallback);
        const int index = bytes == definitions.fonts.end() ? 0 : face_for_region(*bytes->second, region);
        cjk_face.emplace(std::string(region), index);
        return index;
    }

    // Queues the master a family would draw `size` from, or `size` itself
    // when every master is more than 10 % away.
    void ask_for(std::string_view family, float size) {
        std::vector<float> candidates(seed_sizes.begin(), seed_sizes.end());
        for (const auto& [f, s] : wanted)
            if (f == family)
                candidates.push_back(s);
        std::sort(candidates.begin(), candidates.end());
        const auto above = std::lower_bound(candidates.begin(), candidates.end(), size);
        float target = above != candidates.end() ? *above : candidates.back();
        const bool near = std::any_of(candidates.begin(), candidates.end(),
                                      [size](float c) { return std::abs(c - size) <= join_distance * size; });
        if (!near)
            target = size;
        for (const auto& [f, s] : wanted)
            if (f == family && s == target)
                return;
        if (wanted.size() >= max_masters)
            return;
        wanted.emplace_back(std::string(family), target);
        masters_changed = true;
    }

    FontMaster find_master(std::string_view family, float size) {
        if (!installed || baked.empty()) {
            // Nothing baked by us: the current context's font, whatever it is.
            if (ImGui::GetCurrentContext() == nullptr || ImGui::GetFont() == nullptr)
                return {};
            const ImFont* font = ImGui::GetFont();
            const float scale = size / font->FontSize;
            return {ImGui::GetFont(), scale, font->Ascent * scale};
        }
        const std::string_view name = definitions.families.contains(family) ? family : "proportional";
        ask_for(name, size);
        const Baked* best = nullptr;
        const Baked* largest = nullptr;
        for (const Baked& b : baked) {
            if (b.family != name)
                continue;
            if (b.size >= size && (best == nullptr || b.size < best->size))
                best = &b;
            if (largest == nullptr || b.size > largest->size)
                largest = &b;
        }
        if (best == nullptr)
            best = largest != nullptr ? largest : &baked.front();
        const float scale = size / best->font->FontSize;
        const auto ratio = ascent_ratio.find(best->family);
        const float ascent = ratio != ascent_ratio.end() ? ratio->second * size : best->font->Ascent * scale;
        return {best->font, scale, ascent};
    }

    // The atlas copies the bytes of every face it does not own, once per
    // size; told that it owns them it keeps the pointer, and told the truth
    // afterwards it leaves them to the definitions, which outlive it.
    ImFont* add_face(const std::vector<unsigned char>& bytes, ImFontConfig config, const ImWchar* ranges) {
        config.FontDataOwnedByAtlas = true;
        ImFont* font =
            atlas->AddFontFromMemoryTTF(const_cast<unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()), config.SizePixels, &config, ranges);
        atlas->ConfigData.back().FontDataOwnedByAtlas = false;
        return font;
    }

    void add_master(const std::string& family, float size) {
        const auto members = definitions.families.find(family);
        if (members == definitions.families.end())
            return;
        const bool text = is_text_family(family);
        const float pixels = size * wanted_ppp;
        // Sideways oversampling keeps glyphs sharp between pixels; at two
        // pixels per point and more the pixels are small enough.
        const int oversample = wanted_ppp >= 2.0f ? 1 : 2;
        ImFont* font = nullptr;
        const auto config = [&] {
            ImFontConfig c;
            c.MergeMode = font != nullptr;
            c.SizePixels = pixels;
            c.OversampleH = oversample;
            c.OversampleV = 1;
            c.PixelSnapH = false;
            std::snprintf(c.Name, sizeof c.Name, "%s %g", family.c_str(), static_cast<double>(size));
            return c;
        };
        // A positive size asks the rasteriser for ascent minus descent in
        // pixels, which is what a size means here.
        for (const std::string& member : members->second) {
            ImFontConfig c = config();
            ImFont* added = nullptr;
            if (member == builtin) {
                added = atlas->AddFontDefault(&c);
            } else if (const auto bytes = definitions.fonts.find(member); bytes != definitions.fonts.end()) {
                if (member == cjk_fallback) {
                    // Large glyphs, many of them: no oversampling.
                    c.FontNo = cjk_index(seen_language.value_or(0));
                    c.OversampleH = 1;
                    // Its ascent and descent are far apart for its em:
                    // sized by them alone its characters would stand
                    // smaller than the Latin text around them. Sized so
                    // that its capitals match the family's first face's,
                    // a size looks the same in every script.
                    c.SizePixels = pixels * cjk_scale(members->second.front(), c.FontNo);
                }
                const ImWchar* ranges = text ? text_ranges.data() : icon_ranges.data();
                added = add_face(*bytes->second, c, ranges);
            } else {
                continue;
            }
            if (font == nullptr)
                font = added;
        }
        if (font == nullptr)
            return;
        if (const auto icons = definitions.fonts.find(icon_face); text && icons != definitions.fonts.end())
            add_face(*icons->second, config(), link_range);
        // The icon font has no space: the body text's spaces the icons.
        if (const auto body = space_face(); !text && body != nullptr)
            add_face(*body, config(), space_range);
        // A missing character is a box in text; a missing icon is blank.
        font->FallbackChar = text ? box : ImWchar{' '};
        baked.push_back({family, size, font});
    }

    const std::vector<unsigned char>* space_face() const {
        const auto members = definitions.families.find("proportional");
        if (members == definitions.families.end())
            return nullptr;
        for (const std::string& member : members->second)
            if (const auto bytes = definitions.fonts.find(member); bytes != definitions.fonts.end())
                return bytes->second.get();
        return nullptr;
    }

    // The builtin face has no bytes to read its metrics from: its baked font
    // gives them.
    void note_builtin_ratios() {
        for (const auto& [family, members] : definitions.families) {
            if (ascent_ratio.contains(family) || members.empty() || members.front() != builtin)
                continue;
            for (const Baked& b : baked)
                if (b.family == family && b.font->Ascent - b.font->Descent > 0.0f) {
                    ascent_ratio[family] = b.font->Ascent / (b.font->Ascent - b.font->Descent);
                    break;
                }
        }
    }
};

FontService& FontService::process() {
    static auto* service = new FontService;
    return *service;
}

FontService& FontService::current() {
    if (ImGui::GetCurrentContext() != nullptr) {
        const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
        for (FontService* service : registry())
            if (service->atlas() == atlas)
                return *service;
    }
    // No atlas of ours: the current context's own font, if any, measures.
    static auto* unbaked = new FontService(nullptr);
    return *unbaked;
}

FontService& FontService::of(ImFontAtlas* atlas) {
    if (atlas == process().atlas())
        return process();
    for (FontService* service : registry())
        if (service->atlas() == atlas)
            return *service;
    // Lives in the registry for the rest of the process.
    return *new FontService(atlas);
}

FontService::FontService() : impl_(std::make_unique<Impl>()) {
    impl_->atlas = new ImFontAtlas;
    impl_->owns_atlas = true;
    registry().push_back(this);
}

FontService::FontService(ImFontAtlas* borrowed) : impl_(std::make_unique<Impl>()) {
    impl_->atlas = borrowed;
    if (borrowed != nullptr)
        registry().push_back(this);
}

FontService::~FontService() {
    std::erase(registry(), this);
    if (impl_->owns_atlas)
        delete impl_->atlas;
}

ImFontAtlas* FontService::atlas() const {
    return impl_->atlas;
}

void FontService::install(FontDefinitions definitions) {
    Impl& s = *impl_;
    if (s.atlas == nullptr)
        return;
    // A face the rasteriser cannot read would stop the build: it is left
    // out, as a missing one is.
    for (auto it = definitions.fonts.begin(); it != definitions.fonts.end();) {
        if (it->second && face_ascent_ratio(*it->second, 0)) {
            ++it;
            continue;
        }
        log::write("ui", "font " + it->first + " cannot be read; it is left out");
        for (auto& [family, members] : definitions.families)
            std::erase(members, it->first);
        it = definitions.fonts.erase(it);
    }
    if (s.installed)
        s.retired = std::exchange(s.definitions, std::move(definitions));
    else
        s.definitions = std::move(definitions);
    s.installed = true;
    s.ascent_ratio.clear();
    s.cjk_face.clear();
    s.cjk_scales.clear();
    for (const auto& [family, members] : s.definitions.families) {
        if (members.empty())
            continue;
        if (const auto bytes = s.definitions.fonts.find(members.front()); bytes != s.definitions.fonts.end())
            if (const auto ratio = face_ascent_ratio(*bytes->second, 0))
                s.ascent_ratio[family] = *ratio;
    }
    s.wanted.clear();
    for (const Master& m : initial_masters)
        if (s.definitions.families.contains(m.family))
            s.wanted.emplace_back(std::string(m.family), m.size);
    s.text_points.clear();
    s.icon_points.clear();
    s.new_text.clear();
    s.new_icons.clear();
    for (const Range& r : text_ranges)
        for (char32_t c = r.first; c <= r.last; ++c)
            s.new_text.insert(c);
    s.new_icons.insert(std::begin(icon_points), std::end(icon_points));
    s.seen_language.reset();
    s.previews.clear();
    s.masters_changed = true;
    rebuild();
}

bool FontService::installed() const {
    return impl_->installed;
}

std::size_t FontService::family_count() const {
    return impl_->definitions.families.size();
}

std::string FontService::preview_name(std::string_view label) {
    return "preview:" + std::string(label);
}

std::optional<std::string> FontService::preview_family(std::string_view label,
                                                       const std::filesystem::path& path, float size) {
    Impl& s = *impl_;
    if (!s.installed)
        return std::nullopt;
    std::string name = preview_name(label);
    if (s.symbol_faces.contains(name))
        return std::nullopt;
    if (s.definitions.families.contains(name)) {
        // Baked by the rebuild before the next pass, not before.
        if (const auto added = s.previews.find(name); added != s.previews.end() && added->second == s.frame)
            return std::nullopt;
        return name;
    }
    if (s.definitions.families.size() > max_families)
        return std::nullopt;
    // Not remembered when it fails: the file may be readable later.
    auto bytes = read_font_file(path);
    if (!bytes)
        return std::nullopt;
    const std::optional<float> ratio = face_ascent_ratio(*bytes, 0);
    if (!ratio)
        return std::nullopt;
    if (!writes_text(*bytes, label)) {
        s.symbol_faces.insert(std::move(name));
        return std::nullopt;
    }
    // Bytes the atlas reads are never replaced.
    s.definitions.fonts.try_emplace(name,
                                    std::make_shared<const std::vector<unsigned char>>(std::move(*bytes)));
    s.definitions.families.emplace(name, std::vector<std::string>{name});
    s.ascent_ratio.insert_or_assign(name, *ratio);
    s.previews.emplace(name, s.frame);
    s.ask_for(name, size);
    return std::nullopt;
}

std::uint64_t FontService::pass() const {
    return impl_->frame;
}

void FontService::set_pixels_per_point(float pixels_per_point) {
    if (pixels_per_point > 0.0f && std::isfinite(pixels_per_point))
        impl_->wanted_ppp = pixels_per_point;
}

float FontService::pixels_per_point() const {
    return impl_->baked_ppp;
}

bool FontService::needs_rebuild() const {
    Impl& s = *impl_;
    if (!s.installed)
        return false;
    s.take_language();
    if (!s.new_text.empty() || !s.new_icons.empty() || s.masters_changed || s.wanted_ppp != s.baked_ppp)
        return true;
    return s.has_cjk() && s.cjk_index(*s.seen_language) != s.cjk_index(s.baked_language);
}

void FontService::rebuild() {
    Impl& s = *impl_;
    if (!s.installed || s.atlas->Locked)
        return;
    const auto start = std::chrono::steady_clock::now();
    s.take_language();
    s.text_points.merge(s.new_text);
    s.new_text.clear();
    s.icon_points.merge(s.new_icons);
    s.new_icons.clear();
    s.text_ranges = ranges_of(s.text_points);
    s.icon_ranges = ranges_of(s.icon_points);

    s.atlas->Clear();
    s.retired = {};
    s.baked.clear();
    for (const auto& [family, size] : s.wanted)
        s.add_master(family, size);
    // The toolkit's default builder is stb_truetype (the package builds no
    // FreeType into it): unhinted advances, which keep the widths of a text
    // the same from every master and at every density.
    if (s.baked.empty() || !s.atlas->Build()) {
        // The toolkit cannot start a frame without a font: its own one.
        log::write("ui", "the fonts could not be baked; the built-in font stands in");
        s.atlas->Clear();
        s.baked.clear();
        s.atlas->AddFontDefault();
        s.atlas->Build();
    }
    s.note_builtin_ratios();
    s.baked_ppp = s.wanted_ppp;
    s.baked_language = s.seen_language.value_or(0);
    s.masters_changed = false;
    ++s.generation;
    s.cache.clear();
    s.memo.reset();
    s.build_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (s.remake_texture)
        s.remake_texture();
}

void FontService::set_texture_callback(std::function<void()> remake) {
    impl_->remake_texture = std::move(remake);
}

void FontService::before_frame(float pixels_per_point) {
    Impl& s = *impl_;
    set_pixels_per_point(pixels_per_point);
    ++s.frame;
    std::erase_if(s.cache, [&s](const auto& entry) { return entry.second.used + cache_frames < s.frame; });
    if (needs_rebuild())
        rebuild();
    if (ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().Fonts == s.atlas)
        ImGui::GetIO().FontGlobalScale = 1.0f / s.baked_ppp;
}

std::uint64_t FontService::generation() const {
    return impl_->generation;
}

double FontService::last_build_seconds() const {
    return impl_->build_seconds;
}

int FontService::texture_width() const {
    return impl_->atlas != nullptr ? impl_->atlas->TexWidth : 0;
}

int FontService::texture_height() const {
    return impl_->atlas != nullptr ? impl_->atlas->TexHeight : 0;
}

FontMaster FontService::master(std::string_view family, float size) const {
    Impl& s = *impl_;
    if (!(size > 0.0f) || !std::isfinite(size))
        return {};
    if (!s.installed)
        return s.find_master(family, size);
    if (s.memo && s.memo->generation == s.generation && s.memo->size == size && s.memo->family == family)
        return s.memo->master;
    const FontMaster found = s.find_master(family, size);
    s.memo = Impl::Memo{std::string(family), size, s.generation, found};
    return found;
}

ImFont* FontService::exact(std::string_view family, float size) const {
    for (const Impl::Baked& b : impl_->baked)
        if (b.family == family && b.size == size)
            return b.font;
    return nullptr;
}

std::vector<float> FontService::master_sizes(std::string_view family) const {
    std::vector<float> sizes;
    for (const Impl::Baked& b : impl_->baked)
        if (b.family == family)
            sizes.push_back(b.size);
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

std::size_t FontService::master_count() const {
    return impl_->baked.size();
}

const ImFontGlyph* FontService::glyph(const ImFont* font, char32_t c) {
    if (font == nullptr)
        return nullptr;
    if (c == link_symbol)
        c = link_glyph;
    if (c > 0xFFFF)
        return font->FallbackGlyph;
    if (const ImFontGlyph* found = font->FindGlyphNoFallback(static_cast<ImWchar>(c)))
        return found;
    return font->FallbackGlyph;
}

namespace {

// A character `font` has not baked is baked by the next rebuild (a box
// until then).
void note_if_missing(FontService::Impl& s, const ImFont* font, std::string_view family, char32_t c) {
    const char32_t drawn = c == link_symbol ? link_glyph : c;
    if (!s.installed || !bakeable(drawn) || font->FindGlyphNoFallback(static_cast<ImWchar>(drawn)) != nullptr)
        return;
    const bool icons = !s.is_text_family(family) && s.definitions.families.contains(family);
    std::set<char32_t>& known = icons ? s.icon_points : s.text_points;
    if (!known.contains(drawn))
        (icons ? s.new_icons : s.new_text).insert(drawn);
}

} // namespace

float FontService::advance(char32_t c, std::string_view family, float size) const {
    const FontMaster m = master(family, size);
    if (m.font == nullptr)
        return 0.0f;
    note_if_missing(*impl_, m.font, family, c);
    const ImFontGlyph* g = glyph(m.font, c);
    return g != nullptr ? g->AdvanceX * m.scale : 0.0f;
}

void FontService::meet(std::string_view text, std::string_view family, float size) const {
    // Every frame for every field: the master is looked up once.
    const FontMaster m = master(family, size);
    if (m.font == nullptr)
        return;
    for_each_code_point(text, [&](char32_t c) { note_if_missing(*impl_, m.font, family, c); });
}

float FontService::ascent(std::string_view family, float size) const {
    return master(family, size).ascent;
}

std::shared_ptr<const LaidOutText> FontService::layout(const TextLayout& layout) const {
    Impl& s = *impl_;
    if (!s.installed)
        return std::make_shared<const LaidOutText>(lay_out(layout, *this));
    const std::uint64_t key = hash_of(layout);
    const auto [first, last] = s.cache.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (it->second.key == layout) {
            it->second.used = s.frame;
            return it->second.text;
        }
    auto made = std::make_shared<const LaidOutText>(lay_out(layout, *this));
    s.cache.emplace(key, Impl::Cached{layout, made, s.frame});
    return made;
}

} // namespace zevo::ui
