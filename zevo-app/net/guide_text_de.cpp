// The German guide page.
#include "zevo-app/net/guide_texts.hpp"

namespace zevo::help_doc {

// clang-format off
const GuideTexts guide_de =
    {"de", "de", "Zevo Studio Anleitung", "Zevo Studio setzt Kamera, Bildschirme und Bilder zu einem Bild zusammen, das andere Programme als Kamera sehen.",
     {"Erste Schritte", "Ein Bild gestalten", "Auf Sendung", "Die Sendung führen", "Wenn etwas schiefgeht"},
     {"Live gehen", "Szenen", "Quellen", "Zwei bis vier Felder", "Beschriftungen der Felder", "Ebenen", "Hintergrund und Unschärfe",
      "Rahmen und Balken", "Übergänge", "Pausenbildschirme", "Bauchbinden", "Zeichnen", "Automatische Auslöser",
      "Bildschirmhinweise und OCR", "Tastenkürzel", "Fernbedienung per Telefon", "Voreinstellungen", "Fehlerbehebung"},
     {"Installieren Sie die virtuelle Kamera, wenn die Einführung danach fragt.", "Wählen Sie eine Quelle: Kamera, Bildschirm oder Fenster.",
      "Drücken Sie Go Live.", "Wählen Sie im Besprechungs- oder Streamingprogramm Zevo Studio als Kamera."},
     {}};
// clang-format on

} // namespace zevo::help_doc
