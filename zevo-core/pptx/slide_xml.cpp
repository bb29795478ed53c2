/*
 * Turns slide XML into a list of shapes, text boxes and pictures by walking its events once,
 * without building a tree. Start tags set flags and collect geometry, colours and text in shared
 * state; the end tag of a shape or picture turns that state into items. Items keep document order,
 * and pictures are listed beside them by index and archive entry so that the bytes can be filled
 * in later. The relationships must be parsed first, since picture references are resolved during
 * the walk. Broken XML ends the walk, keeping what was finished by then.
 */
#include "zevo-core/pptx/slide_xml.hpp"

#include "zevo-core/pptx/numbers.hpp"
#include "zevo-core/pptx/xml_walk.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zevo::pptx {

namespace {

std::int64_t saturate_i64(double value) {
    if (std::isnan(value))
        return 0;
    // The bound is 2 to the power 63, the first double past the largest 64-bit integer, so
    // equality has to saturate as well.
    if (value >= 9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// Says which colour the next a:alpha element applies to.
enum class AlphaTarget { None, Fill, Text };

// Everything the walk of one slide remembers between two events.
class SlideWalk {
public:
    SlideWalk(const RelationshipMap& relationships, std::int64_t width, std::int64_t height)
        : relationships_(relationships), width_(width), height_(height) {}

    void start(const XmlWalk& xml);
    void end(std::string_view name);
    // Appends, because a run's text may come in pieces and a paragraph may hold several runs. Text
    // outside a:t, such as indentation, is ignored.
    void text(std::string_view text) {
        if (in_text_)
            pending_text_ += text;
    }
    // Moves the collected state out, so it must be the last call. A shape or picture still open at
    // that point is not included.
    ParsedSlide finish() { return ParsedSlide{Slide{std::move(items_), background_}, std::move(pictures_)}; }

private:
    void flush_paragraph();
    void read_geometry(const XmlWalk& xml, std::string_view name);
    void read_run_properties(const XmlWalk& xml);
    void read_colour(const XmlWalk& xml);
    void read_alpha(const XmlWalk& xml);
    void end_shape();
    void end_picture();
    // One format serves the whole stretch of text; without a run colour it takes the default Rgb
    // value.
    SlideParagraph paragraph_from_state() const {
        return SlideParagraph{pending_text_, font_, size_pt_, bold_, run_colour_.value_or(Rgb{}),
                              text_alpha_};
    }

    // Held by reference, so the map must outlive the walk.
    const RelationshipMap& relationships_;
    std::int64_t width_;
    std::int64_t height_;

    std::vector<SlideItem> items_;
    // Position in `items_` and archive entry for each picture.
    std::vector<std::pair<std::size_t, std::string>> pictures_;
    std::optional<Rgb> background_;
    bool in_background_ = false;
    bool in_shape_properties_ = false;
    bool in_line_ = false;
    bool in_picture_ = false;
    bool in_text_ = false;
    // True from run properties until the next a:t starts; colours and fonts met in between belong
    // to the text.
    bool run_properties_active_ = false;
    std::string pending_text_;
    std::optional<std::string> font_;
    std::optional<float> size_pt_;
    bool bold_ = false;
    std::optional<Rgb> run_colour_;
    std::uint8_t text_alpha_ = 255;
    std::vector<SlideParagraph> paragraphs_;
    std::int64_t x_ = 0, y_ = 0, cx_ = 0, cy_ = 0;
    bool extent_valid_ = false;
    std::int32_t rotation_ = 0;
    std::optional<Rgb> shape_fill_;
    std::uint8_t fill_alpha_ = 255;
    std::optional<std::string> picture_reference_;
    AlphaTarget alpha_target_ = AlphaTarget::None;
    int default_places_used_ = 0;
};

// Called at both the start and the end of a:p. A paragraph without pending text adds nothing, but
// the format is reset either way so that it doesn't leak into the next one.
void SlideWalk::flush_paragraph() {
    if (!pending_text_.empty()) {
        paragraphs_.push_back(paragraph_from_state());
        pending_text_.clear();
    }
    font_.reset();
    size_pt_.reset();
    bold_ = false;
    run_colour_.reset();
    text_alpha_ = 255;
}

void SlideWalk::read_geometry(const XmlWalk& xml, std::string_view name) {
    auto integer = [&](const char* attribute) -> std::optional<std::int64_t> {
        auto value = xml.attribute(attribute);
        if (!value)
            return std::nullopt;
        // An attribute that is present but malformed counts as 0, while an absent one leaves the
        // stored value as it was.
        return parse_integer(*value).value_or(0);
    };
    if (name == "a:off") {
        if (auto x = integer("x"))
            x_ = *x;
        if (auto y = integer("y"))
            y_ = *y;
    } else if (name == "a:ext") {
        if (auto cx = integer("cx"))
            cx_ = *cx;
        if (auto cy = integer("cy"))
            cy_ = *cy;
        // Also judged after an a:ext without cx and cy, as extension lists use; the stored size is
        // then unchanged and so is the result.
        extent_valid_ = cx_ >= 1 && cy_ >= 1;
    } else if (name == "a:xfrm") {
        auto rot = xml.attribute("rot");
        auto value = rot ? parse_integer(*rot) : std::nullopt;
        if (value) {
            // Angles come in 60000ths of a degree: -5400000 gives -90, stored as 270. Fractions of
            // a degree are dropped.
            std::int64_t degrees = (*value / 60000) % 360;
            rotation_ = static_cast<std::int32_t>(degrees < 0 ? degrees + 360 : degrees);
        }
    }
}

void SlideWalk::read_run_properties(const XmlWalk& xml) {
    if (xml.attribute("b") == "1")
        bold_ = true;
    // The first size in the paragraph wins, while bold in any run makes the whole paragraph bold.
    // An sz of 1800 gives 18 points.
    if (!size_pt_) {
        auto sz = xml.attribute("sz");
        if (auto value = sz ? parse_decimal(*sz) : std::nullopt)
            size_pt_ = *value / 100.0f;
    }
    run_properties_active_ = true;
}

void SlideWalk::read_colour(const XmlWalk& xml) {
    auto val = xml.attribute("val");
    auto colour = val ? parse_hex_colour(*val) : std::nullopt;
    // The first valid colour wins for text, background and fill alike; a malformed one leaves the
    // slot empty for a later colour. Text is tried first, and outline colours inside a:ln are kept
    // out of the fill.
    if (run_properties_active_ && !run_colour_) {
        run_colour_ = colour;
        text_alpha_ = 255;
        alpha_target_ = AlphaTarget::Text;
    } else if (in_background_ && !background_) {
        background_ = colour;
    } else if (in_shape_properties_ && !in_line_) {
        if (!shape_fill_) {
            shape_fill_ = colour;
            fill_alpha_ = 255;
            alpha_target_ = AlphaTarget::Fill;
        }
    }
}

void SlideWalk::read_alpha(const XmlWalk& xml) {
    auto val = xml.attribute("val");
    auto value = val ? parse_decimal(*val) : std::nullopt;
    if (!value)
        return;
    // 50000 gives 127.5, truncated to 127. The clamp keeps values such as 120000 within a byte
    // before the cast.
    float scaled = std::clamp(*value / 100000.0f * 255.0f, 0.0f, 255.0f);
    auto alpha = static_cast<std::uint8_t>(std::trunc(scaled));
    if (alpha_target_ == AlphaTarget::Fill)
        fill_alpha_ = alpha;
    else if (alpha_target_ == AlphaTarget::Text)
        text_alpha_ = alpha;
}

void SlideWalk::start(const XmlWalk& xml) {
    std::string_view name = xml.name();
    // Any other element ends the link between a colour and its alpha, so an a:alpha below a
    // different kind of colour changes nothing.
    if (name != "a:srgbClr" && name != "a:alpha")
        alpha_target_ = AlphaTarget::None;

    if (name == "p:sp") {
        paragraphs_.clear();
        pending_text_.clear();
        shape_fill_.reset();
        x_ = y_ = cx_ = cy_ = 0;
        rotation_ = 0;
        // The flags are cleared here as well as at their end tags, because an empty a:ln or p:spPr
        // tag never gets one.
        extent_valid_ = in_line_ = in_shape_properties_ = false;
        fill_alpha_ = 255;
    } else if (name == "p:spPr") {
        in_shape_properties_ = true;
    } else if (name == "a:ln") {
        in_line_ = true;
    } else if (name == "p:bg") {
        in_background_ = true;
    } else if (name == "p:pic") {
        picture_reference_.reset();
        x_ = y_ = cx_ = cy_ = 0;
        rotation_ = 0;
        extent_valid_ = false;
        in_picture_ = true;
    } else if (name == "a:off" || name == "a:ext" || name == "a:xfrm") {
        read_geometry(xml, name);
    } else if (name == "a:p") {
        flush_paragraph();
    } else if (name == "a:br") {
        // A line break stores even an empty line, to keep the blank, and leaves the format in
        // place for the text after it.
        paragraphs_.push_back(paragraph_from_state());
        pending_text_.clear();
    } else if (name == "a:rPr" || name == "a:defRPr") {
        read_run_properties(xml);
    } else if (name == "a:latin") {
        if (run_properties_active_ && !font_) {
            auto typeface = xml.attribute("typeface");
            if (typeface && !typeface->empty())
                font_ = std::move(*typeface);
        }
    } else if (name == "a:t") {
        in_text_ = true;
        run_properties_active_ = false;
    } else if (name == "a:srgbClr") {
        read_colour(xml);
    } else if (name == "a:alpha") {
        read_alpha(xml);
    } else if (name == "a:blip") {
        picture_reference_ = xml.attribute("r:embed");
    } else if (name == "asvg:svgBlip") {
        // Used only when the a:blip before it gave no reference, so the ordinary picture is
        // preferred to its SVG version.
        if (!picture_reference_)
            picture_reference_ = xml.attribute("r:embed");
    }
}

void SlideWalk::end_shape() {
    if (extent_valid_) {
        // The fill goes in before the text, so one p:sp can give two items with the text following
        // its background.
        if (shape_fill_) {
            items_.push_back(Shape{*shape_fill_, fill_alpha_, rotation_, x_, y_, cx_, cy_});
            shape_fill_.reset();
        }
        if (!paragraphs_.empty())
            items_.push_back(TextBox{rotation_, x_, y_, cx_, cy_, paragraphs_});
        return;
    }
    if (paragraphs_.empty())
        return;
    // The layout decides where such a box goes; we stand in with the usual
    // title and body places.
    std::int64_t x = saturate_i64(0.08 * static_cast<double>(width_));
    std::int64_t cx = width_ - 2 * x;
    if (cx < 2)
        cx = 1;
    bool first = default_places_used_ == 0;
    ++default_places_used_;
    std::int64_t y = saturate_i64((first ? 0.06 : 0.30) * static_cast<double>(height_));
    std::int64_t cy = saturate_i64((first ? 0.22 : 0.62) * static_cast<double>(height_));
    items_.push_back(TextBox{rotation_, x, y, cx, cy, paragraphs_});
}

void SlideWalk::end_picture() {
    if (in_picture_ && extent_valid_ && picture_reference_) {
        auto target = relationships_.find(*picture_reference_);
        if (target != relationships_.end()) {
            // The index is taken before the push, so it is that of the Picture added next. A
            // picture without a valid size or a known relationship is left out entirely.
            pictures_.emplace_back(items_.size(), target->second);
            items_.push_back(Picture{rotation_, x_, y_, cx_, cy_, {}});
        }
    }
    in_picture_ = false;
}

void SlideWalk::end(std::string_view name) {
    if (name == "a:p")
        flush_paragraph();
    else if (name == "a:t")
        in_text_ = false;
    else if (name == "a:ln")
        in_line_ = false;
    else if (name == "p:spPr")
        in_shape_properties_ = false;
    else if (name == "p:bg")
        in_background_ = false;
    else if (name == "p:sp")
        end_shape();
    else if (name == "p:pic")
        end_picture();
}

} // namespace

RelationshipMap parse_relationships(std::string_view rels_xml) {
    RelationshipMap map;
    XmlWalk xml(rels_xml);
    for (;;) {
        auto event = xml.next();
        if (event == XmlWalk::Event::Done || event == XmlWalk::Event::Error)
            break;
        if (event != XmlWalk::Event::Start || xml.name() != "Relationship")
            continue;
        auto id = xml.attribute("Id");
        auto target = xml.attribute("Target");
        if (!id || !target)
            continue;
        // Targets are relative to the slide folder: "../media/image1.png" becomes
        // "ppt/media/image1.png", and "a.png" becomes "ppt/slides/a.png". Only one leading "../"
        // is resolved.
        std::string entry = target->starts_with("../") ? "ppt/" + target->substr(3) : "ppt/slides/" + *target;
        // A repeated Id replaces the earlier target.
        map.insert_or_assign(std::move(*id), std::move(entry));
    }
    return map;
}

ParsedSlide parse_slide_xml(std::string_view xml_text, const RelationshipMap& relationships,
                            std::int64_t width_emu, std::int64_t height_emu) {
    SlideWalk walk(relationships, width_emu, height_emu);
    XmlWalk xml(xml_text);
    for (;;) {
        switch (xml.next()) {
        case XmlWalk::Event::Done:
        case XmlWalk::Event::Error:
            // An error ends the walk just like the normal end, so a damaged slide still shows the
            // items completed before the damage.
            return walk.finish();
        case XmlWalk::Event::Start:
            // An empty-element tag arrives here too and never gets an end tag.
            walk.start(xml);
            break;
        case XmlWalk::Event::End:
            walk.end(xml.name());
            break;
        case XmlWalk::Event::Text:
            walk.text(xml.text());
            break;
        case XmlWalk::Event::Other:
            break;
        }
    }
}

} // namespace zevo::pptx
