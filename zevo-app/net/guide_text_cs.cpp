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
     {}};
// clang-format on

} // namespace zevo::help_doc
