// The Polish guide page.
#include "zevo-app/net/guide_texts.hpp"

namespace zevo::help_doc {

// clang-format off
const GuideTexts guide_pl =
    {"pl", "pl", "Przewodnik Zevo Studio", "Zevo Studio łączy kamerę, ekrany i obrazy w jeden obraz, który inne programy widzą jako kamerę.",
     {"Zacznij tutaj", "Tworzenie wyglądu", "Na antenie", "Prowadzenie programu", "Gdy coś nie działa"},
     {"Wejście na żywo", "Sceny", "Źródła", "Od dwóch do czterech pól", "Podpisy pól", "Warstwy", "Tło i rozmycie",
      "Ramka i pasy", "Przejścia", "Ekrany przerwy", "Belki z nazwiskiem", "Rysowanie", "Automatyczne wyzwalacze",
      "Sygnały na ekranie i OCR", "Skróty klawiszowe", "Pilot w telefonie", "Ustawienia zapisane", "Rozwiązywanie problemów"},
     {"Zainstaluj wirtualną kamerę, gdy poprosi o to samouczek.", "Wybierz źródło: kamerę, ekran lub okno.",
      "Naciśnij Go Live.", "W programie do spotkań lub transmisji wybierz Zevo Studio jako kamerę."},
     {}};
// clang-format on

} // namespace zevo::help_doc
