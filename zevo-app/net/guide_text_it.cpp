// The Italian guide page.
#include "zevo-app/net/guide_texts.hpp"

namespace zevo::help_doc {

// clang-format off
const GuideTexts guide_it =
    {"it", "it", "Guida di Zevo Studio", "Zevo Studio compone videocamera, schermi e immagini in un'unica immagine che gli altri programmi vedono come una videocamera.",
     {"Per iniziare", "Creare uno stile", "In onda", "Condurre lo show", "Se qualcosa non va"},
     {"Andare in diretta", "Scene", "Sorgenti", "Da due a quattro riquadri", "Didascalie dei riquadri", "Livelli", "Sfondo e sfocatura",
      "Bordo e bande", "Transizioni", "Schermate di pausa", "Sottopancia", "Annotare", "Attivazioni automatiche",
      "Segnali sullo schermo e OCR", "Scorciatoie da tastiera", "Telecomando dal telefono", "Preimpostazioni", "Risoluzione dei problemi"},
     {"Installa la videocamera virtuale quando il tour iniziale lo chiede.", "Scegli una sorgente: videocamera, schermo o finestra.",
      "Premi Go Live.", "Nel programma di riunioni o streaming, scegli Zevo Studio come videocamera."},
     {}};
// clang-format on

} // namespace zevo::help_doc
