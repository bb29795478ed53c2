/*
 * Shows the colour popup, the stepper and the slider, each twice with different settings, on
 * values that are static so that an edit survives the next frame's redraw.
 */
#include "zevo-app/ui5/tests/gallery/gallery.hpp"

#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/colour_popup.hpp"
#include "zevo-app/ui5/numbers.hpp"

namespace zevo::ui5::gallery {

void numbers_section(ui::Ui& ui) {
    // Fixed states that a script may change; they live as long as the run.
    static Rgb swatch_colour{31, 208, 138};
    static Rgb own_colour{10, 188, 222};
    static double port = 9000;
    static double delay = 2.5;
    static float percent = 50;
    static float fraction = 0.25f;

    caption(ui, "Colour popup, a swatch colour");
    colour_popup(ui, "gallery-swatch-colour", swatch_colour);
    caption(ui, "Colour popup, a colour of its own");
    colour_popup(ui, "gallery-own-colour", own_colour);

    caption(ui, "Stepper, port 1024 to 65535");
    // The braces hold the range, followed by the step and the unit; the delay below moves by 0.5,
    // so 2.5 goes to 3.
    stepper(ui, "gallery-port", port, {1024, 65535}, 1, "", 120);
    caption(ui, "Stepper, half steps in seconds");
    stepper(ui, "gallery-delay", delay, {0, 60}, 0.5, "s", 120);

    caption(ui, "Slider, 0 to 100 percent");
    slider(ui, percent, {0, 100}, "%", 0);
    caption(ui, "Slider, 0 to 1 with two places");
    // The last argument is the number of decimal places, 2 here against 0 for the percentage.
    slider(ui, fraction, {0, 1}, "", 2);
}

} // namespace zevo::ui5::gallery
