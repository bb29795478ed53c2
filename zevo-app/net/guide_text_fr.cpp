// The French guide page.
#include "zevo-app/net/guide_texts.hpp"

namespace zevo::help_doc {

// clang-format off
const GuideTexts guide_fr =
    {"fr", "fr", "Guide de Zevo Studio", "Zevo Studio compose votre caméra, vos écrans et vos images en une seule image que les autres programmes voient comme une caméra.",
     {"Pour commencer", "Composer un style", "À l'antenne", "Mener l'émission", "En cas de problème"},
     {"Passer en direct", "Scènes", "Sources", "De deux à quatre cadres", "Légendes des cadres", "Calques", "Arrière-plan et flou",
      "Bordure et bandes", "Transitions", "Écrans de pause", "Bandeaux de titre", "Annoter", "Déclencheurs automatiques",
      "Repères à l'écran et OCR", "Raccourcis clavier", "Télécommande par téléphone", "Préréglages", "Dépannage"},
     {"Installez la caméra virtuelle quand la visite de départ le propose.", "Choisissez une source : votre caméra, un écran ou une fenêtre.",
      "Appuyez sur Go Live.", "Dans votre programme de réunion ou de diffusion, choisissez Zevo Studio comme caméra."},
     {}};
// clang-format on

} // namespace zevo::help_doc
