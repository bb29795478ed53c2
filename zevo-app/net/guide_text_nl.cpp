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
     {
        "<p>Een scène is één compleet beeld: de vakken, lagen, achtergrond en rand. Maak een scène voor elk deel van je show en wissel ertussen met een klik, een toets of de afstandsbediening via je telefoon.</p>",
        "<p>Een bron is alles wat een beeld levert: een camera, een heel scherm, één venster, een afbeelding, een videobestand of een webpagina. Voeg bronnen één keer toe en gebruik ze in elke scène.</p>",
        "<p>Verdeel een scène in twee, drie of vier vakken en kies voor elk vak een bron. Sleep de scheidingslijnen om de formaten te veranderen.</p>",
        "<p>Elk vak kan een bijschrift tonen, zoals een naam of een titel. Kies de tekst, de stijl en de hoek.</p>",
        "<p>Lagen liggen boven de vakken: teksten, afbeeldingen, video's, klokken, aftellers, timers, het weer en webpagina's. Sleep ze over het canvas en zet ze in de lijst op volgorde.</p>",
        "<p>Vervaag de ruimte achter je of vervang die door een afbeelding, een video of een kleur. Het herkennen van de persoon gebeurt op je eigen computer; er gaat niets naar buiten.</p>",
        "<p>Omlijst het beeld met een gekleurde rand of met balken boven en onder.</p><div class=\"note\">Balken houden een 16:9-beeld als de bron smaller is.</div>",
        "<p>Kies hoe de ene scène overgaat in de volgende: een harde overgang, een vervaging, een schuif of een veeg, en hoe lang dat duurt.</p>",
        "<p>Een pauzescherm bedekt het beeld terwijl je weg bent, desgewenst met een aftelling en muziek. Druk nogmaals op de toets om terug te komen.</p>",
        "<p>Een namenbalk toont een naam en een functie onder in het beeld. Bereid er een paar voor en toon ze na elkaar.</p>",
        "<p>Teken over het beeld vanuit de studio, op een tablet of op een telefoon. <kbd>Inkt wissen</kbd> maakt alle pagina's in één keer leeg.</p>",
        "<p>Triggers wisselen vanzelf van scène, bijvoorbeeld als een venster naar voren komt of een tijdstip is bereikt.</p>",
        "<p>Schermsignalen houden een deel van het scherm in de gaten en lezen de tekst daarin, zodat een woord op een dia de scène kan wisselen.</p>",
        "<p>Elke actie kan een toets krijgen. <kbd>F1</kbd> opent deze handleiding.</p><table><tr><th>Toets</th><th>Actie</th></tr><tr><td><kbd>F1</kbd></td><td>De handleiding openen</td></tr></table>",
        "<p>Scan met je telefoon de code in het venster van de afstandsbediening om van scène te wisselen en het livebeeld te zien. De telefoon moet op hetzelfde netwerk zitten.</p>",
        "<p>Een voorinstelling bewaart het hele beeld van een scène, zodat je het later terug kunt halen of in een andere scène kunt gebruiken.</p>",
        "<table><tr><th>Programma</th><th>Wat te controleren</th></tr><tr><td>Vergaderprogramma's</td><td>Kies Zevo Studio als camera en start het gesprek opnieuw.</td></tr><tr><td>Streamingprogramma's</td><td>Voeg een camerabron toe en kies Zevo Studio.</td></tr></table><h3>Waarom is het beeld zwart?</h3><p>Druk eerst in de studio op Go Live.</p><h3>Waarom verschijnt de camera niet?</h3><p>Installeer de virtuele camera opnieuw via de instellingen.</p>",
     }};
// clang-format on

} // namespace zevo::help_doc
