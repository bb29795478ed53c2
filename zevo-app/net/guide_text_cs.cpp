// The Czech guide page.
#include "zevo-app/net/guide_texts.hpp"

namespace zevo::help_doc {

// clang-format off
const GuideTexts guide_cs =
    {"cs", "cs", "Průvodce Zevo Studio", "Zevo Studio skládá kameru, obrazovky a obrázky do jednoho obrazu, který ostatní programy vidí jako kameru.",
     {"Začněte zde", "Tvorba vzhledu", "Ve vysílání", "Řízení pořadu", "Když něco nejde"},
     {"Jak začít vysílat", "Scény", "Zdroje", "Dvě až čtyři pole", "Popisky polí", "Vrstvy", "Pozadí a rozostření",
      "Rámeček a pruhy", "Přechody", "Obrazovky přestávky", "Titulky se jménem", "Kreslení", "Automatické spouštěče",
      "Podněty na obrazovce a OCR", "Klávesové zkratky", "Ovládání z telefonu", "Předvolby", "Řešení potíží"},
     {"Nainstalujte virtuální kameru, až o to úvodní prohlídka požádá.", "Vyberte zdroj: kameru, obrazovku nebo okno.",
      "Stiskněte Go Live.", "V programu pro schůzky nebo vysílání zvolte jako kameru Zevo Studio."},
     {
        "<p>Scéna je jeden ucelený vzhled: její pole, vrstvy, pozadí a rámeček. Vytvořte scénu pro každou část pořadu a přepínejte mezi nimi kliknutím, klávesou nebo ovládáním z telefonu.</p>",
        "<p>Zdroj je cokoli, co dává obraz: kamera, celá obrazovka, jedno okno, obrázek, videosoubor nebo webová stránka. Přidejte zdroje jednou a používejte je v jakékoli scéně.</p>",
        "<p>Rozdělte scénu na dvě, tři nebo čtyři pole a pro každé vyberte zdroj. Přetažením dělicích čar změníte velikosti.</p>",
        "<p>Každé pole může zobrazit popisek, například jméno nebo titul. Zvolte jeho text, styl a roh.</p>",
        "<p>Vrstvy leží nad poli: texty, obrázky, videa, hodiny, odpočty, časovače, počasí a webové stránky. Přetahujte je po pracovní ploše a seřaďte je v seznamu.</p>",
        "<p>Rozostřete místnost za sebou nebo ji nahraďte obrázkem, videem či barvou. Rozpoznání postavy běží ve vašem počítači; nic ho neopouští.</p>",
        "<p>Orámujte obraz barevným rámečkem nebo pruhy nahoře a dole.</p><div class=\"note\">Pruhy zachovají vzhled 16:9, když je zdroj užší.</div>",
        "<p>Zvolte, jak jedna scéna přejde v další: střih, prolnutí, posun nebo stírání, a jak dlouho to potrvá.</p>",
        "<p>Obrazovka přestávky zakryje obraz, když jste pryč, volitelně s odpočtem a hudbou. Dalším stisknutím klávesy se vrátíte.</p>",
        "<p>Titulek se jménem zobrazí jméno a funkci v dolní části obrazu. Připravte si jich několik a zobrazujte je jeden po druhém.</p>",
        "<p>Kreslete přes obraz ze studia, z tabletu nebo z telefonu. <kbd>Smazat inkoust</kbd> vymaže všechny stránky najednou.</p>",
        "<p>Spouštěče přepínají scény samy, například když se okno dostane do popředí nebo nastane určitý čas.</p>",
        "<p>Podněty na obrazovce sledují část obrazovky a čtou její text, takže slovo na snímku prezentace může přepnout scénu.</p>",
        "<p>Každá akce může mít klávesu. <kbd>F1</kbd> otevře tohoto průvodce.</p><table><tr><th>Klávesa</th><th>Akce</th></tr><tr><td><kbd>F1</kbd></td><td>Otevřít průvodce</td></tr></table>",
        "<p>Naskenujte telefonem kód v okně dálkového ovládání, abyste mohli přepínat scény a vidět živý obraz. Telefon musí být ve stejné síti.</p>",
        "<p>Předvolba uloží celý vzhled scény, abyste jej mohli později obnovit nebo použít v jiné scéně.</p>",
        "<table><tr><th>Program</th><th>Co zkontrolovat</th></tr><tr><td>Programy pro schůzky</td><td>Zvolte jako kameru Zevo Studio a pak hovor spusťte znovu.</td></tr><tr><td>Programy pro vysílání</td><td>Přidejte zdroj kamery a vyberte Zevo Studio.</td></tr></table><h3>Proč je obraz černý?</h3><p>Nejprve ve studiu stiskněte Go Live.</p><h3>Proč se kamera nezobrazuje?</h3><p>Nainstalujte virtuální kameru znovu z nastavení.</p>",
     }};
// clang-format on

} // namespace zevo::help_doc
