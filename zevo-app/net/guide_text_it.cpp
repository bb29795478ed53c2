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
     {
        "<p>Una scena è un aspetto completo: i suoi riquadri, livelli, sfondo e bordo. Crea una scena per ogni parte del tuo show e passa dall'una all'altra con un clic, un tasto o il telecomando dal telefono.</p>",
        "<p>Una sorgente è qualsiasi cosa fornisca un'immagine: una videocamera, uno schermo intero, una singola finestra, un'immagine, un file video o una pagina web. Aggiungi le sorgenti una volta e usale in qualsiasi scena.</p>",
        "<p>Dividi una scena in due, tre o quattro riquadri e scegli una sorgente per ciascuno. Trascina i divisori per cambiare le dimensioni.</p>",
        "<p>Ogni riquadro può mostrare una didascalia, come un nome o un titolo. Scegli il testo, lo stile e l'angolo.</p>",
        "<p>I livelli stanno sopra i riquadri: testi, immagini, video, orologi, conti alla rovescia, timer, il meteo e pagine web. Trascinali sulla tela e ordinali nell'elenco.</p>",
        "<p>Sfoca la stanza alle tue spalle o sostituiscila con un'immagine, un video o un colore. La separazione della persona avviene sul tuo computer; nulla ne esce.</p>",
        "<p>Incornicia l'immagine con un bordo colorato o con bande in alto e in basso.</p><div class=\"note\">Le bande mantengono un aspetto 16:9 quando la sorgente è più stretta.</div>",
        "<p>Scegli come una scena passa alla successiva: uno stacco, una dissolvenza, uno scorrimento o una tendina, e quanto dura.</p>",
        "<p>Una schermata di pausa copre l'immagine mentre sei assente, con conto alla rovescia e musica facoltativi. Premi di nuovo il tasto per tornare.</p>",
        "<p>Un sottopancia mostra un nome e un ruolo nella parte bassa dell'immagine. Preparane diversi e mostrali uno dopo l'altro.</p>",
        "<p>Disegna sopra l'immagine dallo studio, da un tablet o da un telefono. <kbd>Cancella inchiostro</kbd> pulisce tutte le pagine in una volta.</p>",
        "<p>Le attivazioni automatiche cambiano scena da sole, per esempio quando una finestra passa in primo piano o si raggiunge un orario.</p>",
        "<p>I segnali sullo schermo osservano una parte dello schermo e ne leggono il testo, così una parola su una diapositiva può cambiare la scena.</p>",
        "<p>Ogni azione può avere un tasto. <kbd>F1</kbd> apre questa guida.</p><table><tr><th>Tasto</th><th>Azione</th></tr><tr><td><kbd>F1</kbd></td><td>Apri la guida</td></tr></table>",
        "<p>Inquadra con il telefono il codice nella finestra del telecomando per cambiare scena e vedere l'immagine in diretta. Il telefono deve essere sulla stessa rete.</p>",
        "<p>Una preimpostazione salva l'intero aspetto di una scena, così puoi recuperarlo più tardi o usarlo in un'altra scena.</p>",
        "<table><tr><th>Programma</th><th>Cosa controllare</th></tr><tr><td>Programmi per riunioni</td><td>Scegli Zevo Studio come videocamera, poi riavvia la chiamata.</td></tr><tr><td>Programmi di streaming</td><td>Aggiungi una sorgente videocamera e scegli Zevo Studio.</td></tr></table><h3>Perché l'immagine è nera?</h3><p>Premi prima Go Live nello studio.</p><h3>Perché la videocamera non compare?</h3><p>Reinstalla la videocamera virtuale dalle impostazioni.</p>",
     }};
// clang-format on

} // namespace zevo::help_doc
