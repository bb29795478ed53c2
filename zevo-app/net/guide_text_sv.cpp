// The Swedish guide page.
#include "zevo-app/net/guide_texts.hpp"

namespace zevo::help_doc {

// clang-format off
const GuideTexts guide_sv =
    {"sv", "sv", "Zevo Studio-guide", "Zevo Studio sätter ihop din kamera, dina skärmar och bilder till en bild som andra program ser som en kamera.",
     {"Börja här", "Skapa ett utseende", "I sändning", "Leda showen", "När något går fel"},
     {"Gå live", "Scener", "Källor", "Två till fyra rutor", "Bildtexter på rutor", "Lager", "Bakgrund och oskärpa",
      "Ram och svarta fält", "Övergångar", "Pausskärmar", "Namnskyltar", "Rita", "Automatiska utlösare",
      "Skärmsignaler och OCR", "Kortkommandon", "Fjärrkontroll i telefonen", "Förinställningar", "Felsökning"},
     {"Installera den virtuella kameran när introduktionen ber om det.", "Välj en källa: din kamera, en skärm eller ett fönster.",
      "Tryck på Go Live.", "Välj Zevo Studio som kamera i ditt mötes- eller sändningsprogram."},
     {}};
// clang-format on

} // namespace zevo::help_doc
