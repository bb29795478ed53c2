// Whether one of the program's windows is open over the main window: the
// stage's passing helpers (the canvas toolbar, the first-use tips) stay
// away while it is, so that nothing floats over or beside a window the
// user is busy in.
#pragma once

namespace zevo {
class App;
}

namespace zevo::window {

// The update prompt waits for an answer: the check found a newer version.
// A mandatory prompt never takes one, so it counts as long as it is known.
bool update_prompt_open(const App& app);

// The settings, Remote Control, a confirmation, New scene, the first-run
// tour, the update prompt, support, streaming, Scene sets or Rename.
bool covered(const App& app);

} // namespace zevo::window
