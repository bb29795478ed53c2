// The Dutch guide page.
#include "zevo-app/net/guide_texts.hpp"

namespace zevo::help_doc {

// clang-format off
const GuideTexts guide_nl =
    {"nl", "nl", "Zevo Studio-handleiding", "Zevo Studio maakt van je camera, schermen en afbeeldingen één beeld dat andere programma's als camera zien.",
     {"Begin hier", "Een beeld opbouwen", "In de uitzending", "De show leiden", "Als het misgaat"},
     {"Live gaan", "Scènes", "Bronnen", "Twee tot vier vakken", "Bijschriften bij vakken", "Lagen", "Achtergrond en vervaging",
      "Rand en balken", "Overgangen", "Pauzeschermen", "Namenbalken", "Tekenen", "Automatische triggers",
      "Schermsignalen en OCR", "Sneltoetsen", "Afstandsbediening via telefoon", "Voorinstellingen", "Problemen oplossen"},
     {"Installeer de virtuele camera wanneer de rondleiding erom vraagt.", "Kies een bron: je camera, een scherm of een venster.",
      "Druk op Go Live.", "Kies in je vergader- of streamingprogramma Zevo Studio als camera."},
     {}};
// clang-format on

} // namespace zevo::help_doc
