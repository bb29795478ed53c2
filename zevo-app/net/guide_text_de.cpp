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
     {
        "<p>Eine Szene ist ein vollständiges Bild: ihre Felder, Ebenen, ihr Hintergrund und ihr Rahmen. Legen Sie für jeden Teil Ihrer Sendung eine Szene an und wechseln Sie zwischen ihnen per Klick, per Taste oder mit der Fernbedienung per Telefon.</p>",
        "<p>Eine Quelle ist alles, was ein Bild liefert: eine Kamera, ein ganzer Bildschirm, ein einzelnes Fenster, ein Bild, eine Videodatei oder eine Webseite. Fügen Sie Quellen einmal hinzu und verwenden Sie sie in jeder Szene.</p>",
        "<p>Teilen Sie eine Szene in zwei, drei oder vier Felder und wählen Sie für jedes eine Quelle. Ziehen Sie die Trennlinien, um die Größen zu ändern.</p>",
        "<p>Jedes Feld kann eine Beschriftung zeigen, etwa einen Namen oder einen Titel. Wählen Sie Text, Stil und Ecke.</p>",
        "<p>Ebenen liegen über den Feldern: Texte, Bilder, Videos, Uhren, Countdowns, Timer, das Wetter und Webseiten. Ziehen Sie sie auf der Arbeitsfläche an ihren Platz und ordnen Sie sie in der Liste.</p>",
        "<p>Machen Sie den Raum hinter sich unscharf oder ersetzen Sie ihn durch ein Bild, ein Video oder eine Farbe. Die Personenerkennung läuft auf Ihrem Computer; nichts verlässt ihn.</p>",
        "<p>Fassen Sie das Bild mit einem farbigen Rahmen oder mit Balken oben und unten ein.</p><div class=\"note\">Balken bewahren ein 16:9-Bild, wenn die Quelle schmaler ist.</div>",
        "<p>Wählen Sie, wie eine Szene in die nächste übergeht: ein harter Schnitt, eine Überblendung, ein Schieben oder ein Wischen, und wie lange das dauert.</p>",
        "<p>Ein Pausenbildschirm verdeckt das Bild, während Sie weg sind, auf Wunsch mit Countdown und Musik. Drücken Sie die Taste erneut, um zurückzukommen.</p>",
        "<p>Eine Bauchbinde zeigt einen Namen und eine Funktion am unteren Bildrand. Bereiten Sie mehrere vor und zeigen Sie sie nacheinander.</p>",
        "<p>Zeichnen Sie vom Studio, von einem Tablet oder von einem Telefon aus auf das Bild. <kbd>Tinte löschen</kbd> wischt alle Seiten auf einmal leer.</p>",
        "<p>Auslöser wechseln Szenen von selbst, zum Beispiel wenn ein Fenster in den Vordergrund kommt oder eine Uhrzeit erreicht ist.</p>",
        "<p>Bildschirmhinweise beobachten einen Teil des Bildschirms und lesen seinen Text, sodass ein Wort auf einer Folie die Szene wechseln kann.</p>",
        "<p>Jede Aktion kann eine Taste bekommen. <kbd>F1</kbd> öffnet diese Anleitung.</p><table><tr><th>Taste</th><th>Aktion</th></tr><tr><td><kbd>F1</kbd></td><td>Anleitung öffnen</td></tr></table>",
        "<p>Scannen Sie den Code im Fernbedienungsfenster mit Ihrem Telefon, um Szenen zu wechseln und das Livebild zu sehen. Das Telefon muss im selben Netzwerk sein.</p>",
        "<p>Eine Voreinstellung speichert das gesamte Bild einer Szene, damit Sie es später zurückholen oder in einer anderen Szene verwenden können.</p>",
        "<table><tr><th>Programm</th><th>Was zu prüfen ist</th></tr><tr><td>Besprechungsprogramme</td><td>Wählen Sie Zevo Studio als Kamera und starten Sie den Anruf neu.</td></tr><tr><td>Streamingprogramme</td><td>Fügen Sie eine Kameraquelle hinzu und wählen Sie Zevo Studio.</td></tr></table><h3>Warum ist das Bild schwarz?</h3><p>Drücken Sie zuerst im Studio Go Live.</p><h3>Warum erscheint die Kamera nicht?</h3><p>Installieren Sie die virtuelle Kamera in den Einstellungen erneut.</p>",
     }};
// clang-format on

} // namespace zevo::help_doc
