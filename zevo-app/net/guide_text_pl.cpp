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
     {
        "<p>Scena to jeden kompletny wygląd: jej pola, warstwy, tło i ramka. Utwórz scenę dla każdej części programu i przełączaj się między nimi kliknięciem, klawiszem lub pilotem w telefonie.</p>",
        "<p>Źródło to wszystko, co daje obraz: kamera, cały ekran, jedno okno, obraz, plik wideo lub strona internetowa. Dodaj źródła raz i używaj ich w dowolnej scenie.</p>",
        "<p>Podziel scenę na dwa, trzy lub cztery pola i wybierz źródło dla każdego z nich. Przeciągaj linie podziału, aby zmienić rozmiary.</p>",
        "<p>Każde pole może pokazywać podpis, na przykład imię i nazwisko lub tytuł. Wybierz jego tekst, styl i róg.</p>",
        "<p>Warstwy leżą nad polami: teksty, obrazy, filmy, zegary, odliczania, stopery, pogoda i strony internetowe. Przeciągaj je po obszarze roboczym i ustalaj ich kolejność na liście.</p>",
        "<p>Rozmyj pomieszczenie za sobą albo zastąp je obrazem, filmem lub kolorem. Wykrywanie sylwetki działa na Twoim komputerze; nic go nie opuszcza.</p>",
        "<p>Otocz obraz kolorową ramką lub pasami u góry i u dołu.</p><div class=\"note\">Pasy zachowują proporcje 16:9, gdy źródło jest węższe.</div>",
        "<p>Wybierz, jak jedna scena przechodzi w następną: cięcie, przenikanie, przesunięcie lub wymazanie, oraz jak długo to trwa.</p>",
        "<p>Ekran przerwy zakrywa obraz, gdy Cię nie ma, opcjonalnie z odliczaniem i muzyką. Naciśnij klawisz ponownie, aby wrócić.</p>",
        "<p>Belka z nazwiskiem pokazuje imię i nazwisko oraz funkcję u dołu obrazu. Przygotuj kilka i pokazuj je po kolei.</p>",
        "<p>Rysuj na obrazie ze studia, z tabletu lub z telefonu. <kbd>Wyczyść tusz</kbd> czyści wszystkie strony naraz.</p>",
        "<p>Wyzwalacze same przełączają sceny, na przykład gdy okno wysunie się na pierwszy plan albo nadejdzie określona godzina.</p>",
        "<p>Sygnały na ekranie obserwują część ekranu i odczytują jej tekst, dzięki czemu słowo na slajdzie może przełączyć scenę.</p>",
        "<p>Każda czynność może mieć swój klawisz. <kbd>F1</kbd> otwiera ten przewodnik.</p><table><tr><th>Klawisz</th><th>Czynność</th></tr><tr><td><kbd>F1</kbd></td><td>Otwórz przewodnik</td></tr></table>",
        "<p>Zeskanuj telefonem kod z okna pilota, aby przełączać sceny i oglądać obraz na żywo. Telefon musi być w tej samej sieci.</p>",
        "<p>Ustawienie zapisane przechowuje cały wygląd sceny, aby można było przywrócić go później lub użyć w innej scenie.</p>",
        "<table><tr><th>Program</th><th>Co sprawdzić</th></tr><tr><td>Programy do spotkań</td><td>Wybierz Zevo Studio jako kamerę, a potem ponownie rozpocznij połączenie.</td></tr><tr><td>Programy do transmisji</td><td>Dodaj źródło kamery i wybierz Zevo Studio.</td></tr></table><h3>Dlaczego obraz jest czarny?</h3><p>Najpierw naciśnij Go Live w studiu.</p><h3>Dlaczego kamera się nie pojawia?</h3><p>Zainstaluj ponownie wirtualną kamerę w ustawieniach.</p>",
     }};
// clang-format on

} // namespace zevo::help_doc
