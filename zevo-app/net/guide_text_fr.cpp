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
     {
        "<p>Une scène est un style complet : ses cadres, ses calques, son arrière-plan et sa bordure. Créez une scène pour chaque partie de votre émission et passez de l'une à l'autre d'un clic, d'une touche ou avec la télécommande par téléphone.</p>",
        "<p>Une source est tout ce qui fournit une image : une caméra, un écran entier, une fenêtre, une image, un fichier vidéo ou une page web. Ajoutez les sources une seule fois et utilisez-les dans n'importe quelle scène.</p>",
        "<p>Divisez une scène en deux, trois ou quatre cadres et choisissez une source pour chacun. Faites glisser les séparateurs pour changer les tailles.</p>",
        "<p>Chaque cadre peut afficher une légende, par exemple un nom ou un titre. Choisissez son texte, son style et son coin.</p>",
        "<p>Les calques se placent au-dessus des cadres : textes, images, vidéos, horloges, comptes à rebours, minuteurs, la météo et des pages web. Faites-les glisser sur le canevas et classez-les dans la liste.</p>",
        "<p>Floutez la pièce derrière vous ou remplacez-la par une image, une vidéo ou une couleur. La détection de la personne s'exécute sur votre ordinateur ; rien n'en sort.</p>",
        "<p>Encadrez l'image d'une bordure colorée ou de bandes en haut et en bas.</p><div class=\"note\">Les bandes conservent un aspect 16:9 lorsque la source est plus étroite.</div>",
        "<p>Choisissez comment une scène laisse place à la suivante : une coupe, un fondu, un glissement ou un volet, et combien de temps cela dure.</p>",
        "<p>Un écran de pause recouvre l'image pendant votre absence, avec un compte à rebours et une musique en option. Appuyez de nouveau sur la touche pour revenir.</p>",
        "<p>Un bandeau de titre affiche un nom et une fonction en bas de l'image. Préparez-en plusieurs et affichez-les l'un après l'autre.</p>",
        "<p>Dessinez sur l'image depuis le studio, une tablette ou un téléphone. <kbd>Effacer l'encre</kbd> efface toutes les pages d'un coup.</p>",
        "<p>Les déclencheurs changent de scène tout seuls, par exemple quand une fenêtre passe au premier plan ou qu'une heure est atteinte.</p>",
        "<p>Les repères à l'écran surveillent une partie de l'écran et en lisent le texte, si bien qu'un mot sur une diapositive peut changer de scène.</p>",
        "<p>Chaque action peut avoir une touche. <kbd>F1</kbd> ouvre ce guide.</p><table><tr><th>Touche</th><th>Action</th></tr><tr><td><kbd>F1</kbd></td><td>Ouvrir le guide</td></tr></table>",
        "<p>Scannez avec votre téléphone le code affiché dans la fenêtre de télécommande pour changer de scène et voir l'image en direct. Le téléphone doit être sur le même réseau.</p>",
        "<p>Un préréglage enregistre tout le style d'une scène pour que vous puissiez le retrouver plus tard ou l'utiliser dans une autre scène.</p>",
        "<table><tr><th>Programme</th><th>À vérifier</th></tr><tr><td>Programmes de réunion</td><td>Choisissez Zevo Studio comme caméra, puis relancez l'appel.</td></tr><tr><td>Programmes de diffusion</td><td>Ajoutez une source caméra et choisissez Zevo Studio.</td></tr></table><h3>Pourquoi l'image est-elle noire ?</h3><p>Appuyez d'abord sur Go Live dans le studio.</p><h3>Pourquoi la caméra n'apparaît-elle pas ?</h3><p>Réinstallez la caméra virtuelle depuis les paramètres.</p>",
     }};
// clang-format on

} // namespace zevo::help_doc
