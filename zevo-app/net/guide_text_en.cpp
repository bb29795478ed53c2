// The English guide page.
#include "zevo-app/net/guide_texts.hpp"

namespace zevo::help_doc {

// clang-format off
const GuideTexts guide_en =
    {"en", "en", "Zevo Studio Guide",
     "Zevo Studio turns your camera, screens and pictures into one composed picture that other programs see as a camera. This guide walks through every part of it.",
     {"Start here", "Building a look", "On air", "Running the show", "When it goes wrong"},
     {"Getting live", "Scenes", "Sources", "Two to four boxes", "Captions on boxes", "Layers", "Background & blur",
      "Border & letterbox", "Transitions", "Break screens", "Name cards", "Annotate", "Automatic triggers",
      "Screen cues & OCR", "Keyboard shortcuts", "Phone remote", "Presets", "Troubleshooting"},
     {"Install the virtual camera when the first-run tour asks for it.", "Pick a source: your camera, a screen or a window.",
      "Press Go Live.", "In your meeting or streaming program, choose Zevo Studio as the camera."},
     {
        "<p>A scene is one complete look: its boxes, layers, background and border. Make a scene per part of your show and switch between them with a click, a key or the phone remote.</p>",
        "<p>A source is anything that gives a picture: a camera, a whole screen, one window, a picture, a video file or a web page. Add sources once and use them in any scene.</p>",
        "<p>Split a scene into two, three or four boxes and pick a source for each. Drag the dividers to change the sizes.</p>",
        "<p>Each box can show a caption, such as a name or a title. Choose its text, style and corner.</p>",
        "<p>Layers sit above the boxes: texts, pictures, videos, clocks, countdowns, timers, the weather and web pages. Drag them on the canvas and order them in the list.</p>",
        "<p>Blur the room behind you, replace it with a picture, a video or a colour. Person segmentation runs on your computer; nothing leaves it.</p>",
        "<p>Frame the picture with a coloured border or bars at the top and bottom.</p><div class=\"note\">Bars keep a 16:9 look when the source is narrower.</div>",
        "<p>Choose how one scene turns into the next: a cut, a fade, a slide or a wipe, and how long it takes.</p>",
        "<p>A break screen covers the picture while you are away, with an optional countdown and music. Press the key again to come back.</p>",
        "<p>A name card shows a name and a role at the bottom of the picture. Prepare several and show them one after another.</p>",
        "<p>Draw on top of the picture from the studio, a tablet or a phone. <kbd>Clear ink</kbd> wipes every page at once.</p>",
        "<p>Triggers switch scenes by themselves, for example when a window comes to the front or a time is reached.</p>",
        "<p>Screen cues watch a part of the screen and read its text, so that a word on a slide can switch the scene.</p>",
        "<p>Every action can have a key. <kbd>F1</kbd> opens this guide.</p><table><tr><th>Key</th><th>Action</th></tr><tr><td><kbd>F1</kbd></td><td>Open the guide</td></tr></table>",
        "<p>Scan the code in the remote window with your phone to switch scenes and see the live picture. The phone needs to be on the same network.</p>",
        "<p>A preset stores the whole look of a scene so that you can bring it back later or use it in another scene.</p>",
        "<table><tr><th>Program</th><th>What to check</th></tr><tr><td>Meeting programs</td><td>Choose Zevo Studio as the camera, then restart the call.</td></tr><tr><td>Streaming programs</td><td>Add a camera source and pick Zevo Studio.</td></tr></table>"
        "<h3>Why is the picture black?</h3><p>Press Go Live in the studio first.</p>"
        "<h3>Why does the camera not appear?</h3><p>Install the virtual camera again from the settings.</p>",
     }};
// clang-format on

} // namespace zevo::help_doc
