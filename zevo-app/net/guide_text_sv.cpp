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
     {
        "<p>En scen är ett komplett utseende: dess rutor, lager, bakgrund och ram. Gör en scen för varje del av din show och växla mellan dem med ett klick, en tangent eller fjärrkontrollen i telefonen.</p>",
        "<p>En källa är allt som ger en bild: en kamera, en hel skärm, ett enskilt fönster, en bild, en videofil eller en webbsida. Lägg till källor en gång och använd dem i vilken scen som helst.</p>",
        "<p>Dela upp en scen i två, tre eller fyra rutor och välj en källa för varje. Dra i avdelarna för att ändra storlekarna.</p>",
        "<p>Varje ruta kan visa en bildtext, till exempel ett namn eller en titel. Välj dess text, stil och hörn.</p>",
        "<p>Lager ligger ovanför rutorna: texter, bilder, videor, klockor, nedräkningar, timrar, vädret och webbsidor. Dra dem på arbetsytan och ordna dem i listan.</p>",
        "<p>Gör rummet bakom dig suddigt eller ersätt det med en bild, en video eller en färg. Personavgränsningen körs på din dator; ingenting lämnar den.</p>",
        "<p>Rama in bilden med en färgad ram eller med svarta fält upptill och nedtill.</p><div class=\"note\">Fälten behåller ett 16:9-utseende när källan är smalare.</div>",
        "<p>Välj hur en scen övergår i nästa: ett klipp, en toning, en glidning eller en avtorkning, och hur lång tid det tar.</p>",
        "<p>En pausskärm täcker bilden medan du är borta, med nedräkning och musik om du vill. Tryck på tangenten igen för att komma tillbaka.</p>",
        "<p>En namnskylt visar ett namn och en roll längst ned i bilden. Förbered flera och visa dem en i taget.</p>",
        "<p>Rita ovanpå bilden från studion, en surfplatta eller en telefon. <kbd>Rensa bläck</kbd> tömmer alla sidor på en gång.</p>",
        "<p>Utlösare byter scen av sig själva, till exempel när ett fönster hamnar överst eller en viss tid nås.</p>",
        "<p>Skärmsignaler bevakar en del av skärmen och läser dess text, så att ett ord på en presentationsbild kan byta scen.</p>",
        "<p>Varje åtgärd kan ha en tangent. <kbd>F1</kbd> öppnar den här guiden.</p><table><tr><th>Tangent</th><th>Åtgärd</th></tr><tr><td><kbd>F1</kbd></td><td>Öppna guiden</td></tr></table>",
        "<p>Skanna koden i fjärrkontrollfönstret med telefonen för att byta scen och se livebilden. Telefonen måste vara på samma nätverk.</p>",
        "<p>En förinställning sparar hela utseendet hos en scen så att du kan ta tillbaka det senare eller använda det i en annan scen.</p>",
        "<table><tr><th>Program</th><th>Vad du ska kontrollera</th></tr><tr><td>Mötesprogram</td><td>Välj Zevo Studio som kamera och starta sedan om samtalet.</td></tr><tr><td>Sändningsprogram</td><td>Lägg till en kamerakälla och välj Zevo Studio.</td></tr></table><h3>Varför är bilden svart?</h3><p>Tryck först på Go Live i studion.</p><h3>Varför syns inte kameran?</h3><p>Installera den virtuella kameran igen från inställningarna.</p>",
     }};
// clang-format on

} // namespace zevo::help_doc
