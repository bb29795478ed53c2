// The texts a run translated without finding a translation. With
// ZEVO_UI_SHOT_MISSES naming a file, every i18n::tr lookup in a language
// other than English that finds none is kept, once a text, and the file gets
// one line each at the end: "no row<tab>TEXT" for a text the catalogue has
// no row for, "no cell<tab>TEXT" for a row whose cell is not written yet,
// the text escaped as a catalogue cell.
#pragma once

namespace zevo::ui_shot {

// Starts keeping them when the variable is set.
void keep_misses_from_environment();
// Writes what was kept; false (with the reason on standard error) when the
// file cannot be written.
bool write_misses();

} // namespace zevo::ui_shot
