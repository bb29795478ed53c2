// The guide's texts. English carries the whole guide; the other languages
// carry the same page with translated headings and the first steps.
#include "zevo-app/net/guide.hpp"

#include <array>
#include <fmt/format.h>

namespace zevo::help_doc {

namespace {

constexpr std::size_t section_count = std::size(anchors);
// The navigation group of each section, by index into `groups`.
constexpr std::array<int, section_count> section_group = {0, 0, 0, 1, 1, 1, 1, 1, 2,
                                                          2, 2, 2, 2, 2, 3, 3, 3, 4};

struct Language {
    std::string_view code;
    std::string_view lang; // the html lang attribute
    std::string_view title;
    std::string_view intro;
    std::array<std::string_view, 5> groups;
    std::array<std::string_view, section_count> headings;
    std::array<std::string_view, 4> start_steps;
};

// clang-format off
const Language languages[] = {
    {"en", "en", "Zevo Studio Guide",
     "Zevo Studio turns your camera, screens and pictures into one composed picture that other programs see as a camera. This guide walks through every part of it.",
     {"Start here", "Building a look", "On air", "Running the show", "When it goes wrong"},
     {"Getting live", "Scenes", "Sources", "Two to four boxes", "Captions on boxes", "Layers", "Background & blur",
      "Border & letterbox", "Transitions", "Break screens", "Lower thirds", "Annotate", "Automatic triggers",
      "Screen cues & OCR", "Keyboard shortcuts", "Phone remote", "Presets", "Troubleshooting"},
     {"Install the virtual camera when the first-run tour asks for it.", "Pick a source: your camera, a screen or a window.",
      "Press Go Live.", "In your meeting or streaming program, choose Zevo Studio as the camera."}},
    {"es", "es", "Guía de Zevo Studio", "Zevo Studio compone tu cámara, pantallas e imágenes en una sola imagen que otros programas ven como una cámara.",
     {"Empieza aquí", "Crear un estilo", "En directo", "Dirigir la sesión", "Si algo falla"},
     {"Salir en directo", "Escenas", "Fuentes", "De dos a cuatro cuadros", "Rótulos en los cuadros", "Capas", "Fondo y desenfoque",
      "Borde y franjas", "Transiciones", "Pantallas de pausa", "Rótulos inferiores", "Anotar", "Disparadores automáticos",
      "Señales en pantalla y OCR", "Atajos de teclado", "Mando desde el móvil", "Ajustes guardados", "Solución de problemas"},
     {"Instala la cámara virtual cuando el recorrido inicial lo pida.", "Elige una fuente: tu cámara, una pantalla o una ventana.",
      "Pulsa Go Live.", "En tu programa de reuniones o de emisión, elige Zevo Studio como cámara."}},
    {"fr", "fr", "Guide de Zevo Studio", "Zevo Studio compose votre caméra, vos écrans et vos images en une seule image que les autres programmes voient comme une caméra.",
     {"Pour commencer", "Composer un style", "À l'antenne", "Mener l'émission", "En cas de problème"},
     {"Passer en direct", "Scènes", "Sources", "De deux à quatre cadres", "Légendes des cadres", "Calques", "Arrière-plan et flou",
      "Bordure et bandes", "Transitions", "Écrans de pause", "Bandeaux de titre", "Annoter", "Déclencheurs automatiques",
      "Repères à l'écran et OCR", "Raccourcis clavier", "Télécommande par téléphone", "Préréglages", "Dépannage"},
     {"Installez la caméra virtuelle quand la visite de départ le propose.", "Choisissez une source : votre caméra, un écran ou une fenêtre.",
      "Appuyez sur Go Live.", "Dans votre programme de réunion ou de diffusion, choisissez Zevo Studio comme caméra."}},
    {"de", "de", "Zevo Studio Anleitung", "Zevo Studio setzt Kamera, Bildschirme und Bilder zu einem Bild zusammen, das andere Programme als Kamera sehen.",
     {"Erste Schritte", "Ein Bild gestalten", "Auf Sendung", "Die Sendung führen", "Wenn etwas schiefgeht"},
     {"Live gehen", "Szenen", "Quellen", "Zwei bis vier Felder", "Beschriftungen der Felder", "Ebenen", "Hintergrund und Unschärfe",
      "Rahmen und Balken", "Übergänge", "Pausenbildschirme", "Bauchbinden", "Zeichnen", "Automatische Auslöser",
      "Bildschirmhinweise und OCR", "Tastenkürzel", "Fernbedienung per Telefon", "Voreinstellungen", "Fehlerbehebung"},
     {"Installieren Sie die virtuelle Kamera, wenn die Einführung danach fragt.", "Wählen Sie eine Quelle: Kamera, Bildschirm oder Fenster.",
      "Drücken Sie Go Live.", "Wählen Sie im Besprechungs- oder Streamingprogramm Zevo Studio als Kamera."}},
    {"it", "it", "Guida di Zevo Studio", "Zevo Studio compone videocamera, schermi e immagini in un'unica immagine che gli altri programmi vedono come una videocamera.",
     {"Per iniziare", "Creare uno stile", "In onda", "Condurre lo show", "Se qualcosa non va"},
     {"Andare in diretta", "Scene", "Sorgenti", "Da due a quattro riquadri", "Didascalie dei riquadri", "Livelli", "Sfondo e sfocatura",
      "Bordo e bande", "Transizioni", "Schermate di pausa", "Sottopancia", "Annotare", "Attivazioni automatiche",
      "Segnali sullo schermo e OCR", "Scorciatoie da tastiera", "Telecomando dal telefono", "Preimpostazioni", "Risoluzione dei problemi"},
     {"Installa la videocamera virtuale quando il tour iniziale lo chiede.", "Scegli una sorgente: videocamera, schermo o finestra.",
      "Premi Go Live.", "Nel programma di riunioni o streaming, scegli Zevo Studio come videocamera."}},
    {"pt", "pt-BR", "Guia do Zevo Studio", "O Zevo Studio compõe sua câmera, telas e imagens em uma única imagem que outros programas veem como uma câmera.",
     {"Comece aqui", "Criando um visual", "No ar", "Conduzindo o show", "Quando algo dá errado"},
     {"Entrar ao vivo", "Cenas", "Fontes", "De dois a quatro quadros", "Legendas nos quadros", "Camadas", "Fundo e desfoque",
      "Borda e faixas", "Transições", "Telas de intervalo", "Tarjas", "Anotar", "Gatilhos automáticos",
      "Sinais na tela e OCR", "Atalhos de teclado", "Controle pelo celular", "Predefinições", "Solução de problemas"},
     {"Instale a câmera virtual quando o tour inicial pedir.", "Escolha uma fonte: sua câmera, uma tela ou uma janela.",
      "Pressione Go Live.", "No programa de reuniões ou transmissão, escolha Zevo Studio como câmera."}},
    {"nl", "nl", "Zevo Studio-handleiding", "Zevo Studio maakt van je camera, schermen en afbeeldingen één beeld dat andere programma's als camera zien.",
     {"Begin hier", "Een beeld opbouwen", "In de uitzending", "De show leiden", "Als het misgaat"},
     {"Live gaan", "Scènes", "Bronnen", "Twee tot vier vakken", "Bijschriften bij vakken", "Lagen", "Achtergrond en vervaging",
      "Rand en balken", "Overgangen", "Pauzeschermen", "Namenbalken", "Tekenen", "Automatische triggers",
      "Schermsignalen en OCR", "Sneltoetsen", "Afstandsbediening via telefoon", "Voorinstellingen", "Problemen oplossen"},
     {"Installeer de virtuele camera wanneer de rondleiding erom vraagt.", "Kies een bron: je camera, een scherm of een venster.",
      "Druk op Go Live.", "Kies in je vergader- of streamingprogramma Zevo Studio als camera."}},
    {"pl", "pl", "Przewodnik Zevo Studio", "Zevo Studio łączy kamerę, ekrany i obrazy w jeden obraz, który inne programy widzą jako kamerę.",
     {"Zacznij tutaj", "Tworzenie wyglądu", "Na antenie", "Prowadzenie programu", "Gdy coś nie działa"},
     {"Wejście na żywo", "Sceny", "Źródła", "Od dwóch do czterech pól", "Podpisy pól", "Warstwy", "Tło i rozmycie",
      "Ramka i pasy", "Przejścia", "Ekrany przerwy", "Belki z nazwiskiem", "Rysowanie", "Automatyczne wyzwalacze",
      "Sygnały na ekranie i OCR", "Skróty klawiszowe", "Pilot w telefonie", "Ustawienia zapisane", "Rozwiązywanie problemów"},
     {"Zainstaluj wirtualną kamerę, gdy poprosi o to samouczek.", "Wybierz źródło: kamerę, ekran lub okno.",
      "Naciśnij Go Live.", "W programie do spotkań lub transmisji wybierz Zevo Studio jako kamerę."}},
    {"tr", "tr", "Zevo Studio Kılavuzu", "Zevo Studio kameranızı, ekranlarınızı ve resimlerinizi diğer programların kamera olarak gördüğü tek bir görüntüde birleştirir.",
     {"Buradan başlayın", "Görünüm oluşturma", "Yayında", "Yayını yönetme", "Bir sorun olduğunda"},
     {"Canlı yayına geçme", "Sahneler", "Kaynaklar", "İki ila dört kutu", "Kutu başlıkları", "Katmanlar", "Arka plan ve bulanıklık",
      "Çerçeve ve bantlar", "Geçişler", "Ara ekranları", "Alt bantlar", "Çizim", "Otomatik tetikleyiciler",
      "Ekran ipuçları ve OCR", "Klavye kısayolları", "Telefonla kumanda", "Ön ayarlar", "Sorun giderme"},
     {"İlk tur istediğinde sanal kamerayı kurun.", "Bir kaynak seçin: kameranız, bir ekran veya bir pencere.",
      "Go Live düğmesine basın.", "Toplantı veya yayın programınızda kamera olarak Zevo Studio'yu seçin."}},
    {"cs", "cs", "Průvodce Zevo Studio", "Zevo Studio skládá kameru, obrazovky a obrázky do jednoho obrazu, který ostatní programy vidí jako kameru.",
     {"Začněte zde", "Tvorba vzhledu", "Ve vysílání", "Řízení pořadu", "Když něco nejde"},
     {"Jak začít vysílat", "Scény", "Zdroje", "Dvě až čtyři pole", "Popisky polí", "Vrstvy", "Pozadí a rozostření",
      "Rámeček a pruhy", "Přechody", "Obrazovky přestávky", "Titulky se jménem", "Kreslení", "Automatické spouštěče",
      "Podněty na obrazovce a OCR", "Klávesové zkratky", "Ovládání z telefonu", "Předvolby", "Řešení potíží"},
     {"Nainstalujte virtuální kameru, až o to úvodní prohlídka požádá.", "Vyberte zdroj: kameru, obrazovku nebo okno.",
      "Stiskněte Go Live.", "V programu pro schůzky nebo vysílání zvolte jako kameru Zevo Studio."}},
    {"sv", "sv", "Zevo Studio-guide", "Zevo Studio sätter ihop din kamera, dina skärmar och bilder till en bild som andra program ser som en kamera.",
     {"Börja här", "Skapa ett utseende", "I sändning", "Leda showen", "När något går fel"},
     {"Gå live", "Scener", "Källor", "Två till fyra rutor", "Bildtexter på rutor", "Lager", "Bakgrund och oskärpa",
      "Ram och svarta fält", "Övergångar", "Pausskärmar", "Namnskyltar", "Rita", "Automatiska utlösare",
      "Skärmsignaler och OCR", "Kortkommandon", "Fjärrkontroll i telefonen", "Förinställningar", "Felsökning"},
     {"Installera den virtuella kameran när introduktionen ber om det.", "Välj en källa: din kamera, en skärm eller ett fönster.",
      "Tryck på Go Live.", "Välj Zevo Studio som kamera i ditt mötes- eller sändningsprogram."}},
    {"ru", "ru", "Руководство Zevo Studio", "Zevo Studio объединяет камеру, экраны и изображения в одну картинку, которую другие программы видят как камеру.",
     {"С чего начать", "Оформление", "В эфире", "Ведение эфира", "Если что-то не так"},
     {"Выход в эфир", "Сцены", "Источники", "От двух до четырёх окон", "Подписи окон", "Слои", "Фон и размытие",
      "Рамка и поля", "Переходы", "Экраны перерыва", "Плашки с именем", "Рисование", "Автоматические триггеры",
      "Экранные подсказки и OCR", "Сочетания клавиш", "Пульт в телефоне", "Пресеты", "Устранение неполадок"},
     {"Установите виртуальную камеру, когда об этом попросит вводный тур.", "Выберите источник: камеру, экран или окно.",
      "Нажмите Go Live.", "В программе для встреч или трансляций выберите камеру Zevo Studio."}},
    {"uk", "uk", "Посібник Zevo Studio", "Zevo Studio поєднує камеру, екрани та зображення в одну картинку, яку інші програми бачать як камеру.",
     {"З чого почати", "Оформлення", "В ефірі", "Ведення ефіру", "Якщо щось не так"},
     {"Вихід в ефір", "Сцени", "Джерела", "Від двох до чотирьох вікон", "Підписи вікон", "Шари", "Тло й розмиття",
      "Рамка та поля", "Переходи", "Екрани перерви", "Плашки з іменем", "Малювання", "Автоматичні тригери",
      "Екранні підказки та OCR", "Сполучення клавіш", "Пульт у телефоні", "Пресети", "Усунення несправностей"},
     {"Установіть віртуальну камеру, коли про це попросить вступний тур.", "Виберіть джерело: камеру, екран або вікно.",
      "Натисніть Go Live.", "У програмі для зустрічей або трансляцій виберіть камеру Zevo Studio."}},
    {"ja", "ja", "Zevo Studio ガイド", "Zevo Studio はカメラ、画面、画像を一つの映像にまとめ、他のプログラムからはカメラとして見えます。",
     {"はじめに", "見た目を作る", "放送中", "番組の進行", "うまくいかないとき"},
     {"配信を始める", "シーン", "ソース", "2～4 分割", "枠のキャプション", "レイヤー", "背景とぼかし",
      "枠線とレターボックス", "トランジション", "休憩画面", "テロップ", "描き込み", "自動トリガー",
      "画面キューと OCR", "キーボードショートカット", "スマートフォンリモコン", "プリセット", "トラブルシューティング"},
     {"初回ツアーの案内に従って仮想カメラをインストールします。", "ソースを選びます: カメラ、画面、ウィンドウ。",
      "Go Live を押します。", "会議や配信のプログラムでカメラとして Zevo Studio を選びます。"}},
    {"ko", "ko", "Zevo Studio 안내서", "Zevo Studio는 카메라, 화면, 이미지를 하나의 화면으로 합성하며 다른 프로그램에서는 카메라로 보입니다.",
     {"시작하기", "화면 꾸미기", "방송 중", "진행하기", "문제가 생기면"},
     {"방송 시작", "장면", "소스", "2~4개 상자", "상자 캡션", "레이어", "배경과 흐림",
      "테두리와 레터박스", "전환 효과", "휴식 화면", "하단 자막", "그리기", "자동 트리거",
      "화면 신호와 OCR", "단축키", "휴대폰 리모컨", "프리셋", "문제 해결"},
     {"첫 실행 안내가 요청하면 가상 카메라를 설치합니다.", "소스를 고릅니다: 카메라, 화면 또는 창.",
      "Go Live를 누릅니다.", "회의나 방송 프로그램에서 카메라로 Zevo Studio를 선택합니다."}},
    {"zh", "zh-CN", "Zevo Studio 指南", "Zevo Studio 将摄像头、屏幕和图片合成为一个画面，其他程序会把它当作摄像头。",
     {"从这里开始", "打造画面", "直播中", "主持节目", "出现问题时"},
     {"开始直播", "场景", "来源", "二至四个画框", "画框字幕", "图层", "背景与虚化",
      "边框与黑边", "转场", "休息画面", "人名条", "标注", "自动触发",
      "屏幕提示与 OCR", "键盘快捷键", "手机遥控", "预设", "故障排除"},
     {"首次使用引导提示时，安装虚拟摄像头。", "选择一个来源：摄像头、屏幕或窗口。",
      "按下 Go Live。", "在会议或直播程序中，选择 Zevo Studio 作为摄像头。"}},
};

// The English sections after "Getting live", in page order from "scenes".
const std::array<std::string_view, section_count - 1> english_bodies = {
    "<p>A scene is one complete look: its boxes, layers, background and border. Make a scene per part of your show and switch between them with a click, a key or the phone remote.</p>",
    "<p>A source is anything that gives a picture: a camera, a whole screen, one window, a picture, a video file or a web page. Add sources once and use them in any scene.</p>",
    "<p>Split a scene into two, three or four boxes and pick a source for each. Drag the dividers to change the sizes.</p>",
    "<p>Each box can show a caption, such as a name or a title. Choose its text, style and corner.</p>",
    "<p>Layers sit above the boxes: texts, pictures, videos, clocks, countdowns, timers, the weather and web pages. Drag them on the canvas and order them in the list.</p>",
    "<p>Blur the room behind you, replace it with a picture, a video or a colour. Person segmentation runs on your computer; nothing leaves it.</p>",
    "<p>Frame the picture with a coloured border or bars at the top and bottom.</p><div class=\"note\">Bars keep a 16:9 look when the source is narrower.</div>",
    "<p>Choose how one scene turns into the next: a cut, a fade, a slide or a wipe, and how long it takes.</p>",
    "<p>A break screen covers the picture while you are away, with an optional countdown and music. Press the key again to come back.</p>",
    "<p>A lower third shows a name and a role at the bottom of the picture. Prepare several and show them one after another.</p>",
    "<p>Draw on top of the picture from the studio, a tablet or a phone. <kbd>Clear ink</kbd> wipes every page at once.</p>",
    "<p>Triggers switch scenes by themselves, for example when a window comes to the front or a time is reached.</p>",
    "<p>Screen cues watch a part of the screen and read its text, so that a word on a slide can switch the scene.</p>",
    "<p>Every action can have a key. <kbd>F1</kbd> opens this guide.</p><table><tr><th>Key</th><th>Action</th></tr><tr><td><kbd>F1</kbd></td><td>Open the guide</td></tr></table>",
    "<p>Scan the code in the remote window with your phone to switch scenes and see the live picture. The phone needs to be on the same network.</p>",
    "<p>A preset stores the whole look of a scene so that you can bring it back later or use it in another scene.</p>",
    "<table><tr><th>Program</th><th>What to check</th></tr><tr><td>Meeting programs</td><td>Choose Zevo Studio as the camera, then restart the call.</td></tr><tr><td>Streaming programs</td><td>Add a camera source and pick Zevo Studio.</td></tr></table>"
    "<h3>Why is the picture black?</h3><p>Press Go Live in the studio first.</p>"
    "<h3>Why does the camera not appear?</h3><p>Install the virtual camera again from the settings.</p>",
};
// clang-format on

constexpr std::string_view style = R"(<style>
:root{--ink:#16181d;--dim:#565b66;--line:#dcdfe6;--bg:#ffffff;--panel:#f5f6f8;--accent:#4a5ce8}
@media (prefers-color-scheme:dark){:root{--ink:#e7e9ee;--dim:#a0a6b4;--line:#333844;--bg:#15171c;--panel:#1d2027;--accent:#7688ff}}
body{margin:0;background:var(--bg);color:var(--ink);font:15px/1.55 system-ui,sans-serif}
a{color:var(--accent)}
.page{max-width:1100px;margin:0 auto;display:flex;gap:32px;padding:24px}
nav{width:230px;flex:none;position:sticky;top:0;align-self:flex-start;max-height:100vh;overflow:auto}
nav p{color:var(--dim);font-weight:600;margin:14px 0 4px}
nav a{display:block;text-decoration:none;padding:2px 0}
main{flex:1;min-width:0}
h1{font-size:30px;margin:0 0 12px}
h2{font-size:21px;border-top:1px solid var(--line);padding-top:18px;margin-top:32px}
h3{font-size:16px}
kbd,code{font-family:ui-monospace,monospace;background:var(--panel);border-radius:4px;padding:1px 5px}
.note{background:var(--panel);border-left:4px solid var(--accent);padding:10px 14px;margin:12px 0}
table{width:100%;border-collapse:collapse}
td,th{border-bottom:1px solid var(--line);text-align:left;padding:6px}
@media (max-width:820px){.page{flex-direction:column}nav{width:auto;position:static;max-height:none}}
</style>)";

const Language& language(std::string_view code) {
    for (const auto& l : languages)
        if (l.code == code)
            return l;
    return languages[0];
}

} // namespace

std::string document(std::string_view code) {
    const Language& l = language(code);
    const bool english = l.code == "en";
    std::string page =
        fmt::format("<!doctype html>\n<html lang=\"{}\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                    "<title>{}</title>\n{}\n</head>\n<body>\n<div class=\"page\">\n<nav>\n",
                    l.lang, l.title, style);
    int group = -1;
    for (std::size_t i = 0; i < section_count; ++i) {
        if (section_group[i] != group) {
            group = section_group[i];
            page += fmt::format("<p>{}</p>\n", l.groups[static_cast<std::size_t>(group)]);
        }
        page += fmt::format("<a href=\"#{}\">{}</a>\n", anchors[i], l.headings[i]);
    }
    page += fmt::format("</nav>\n<main>\n<h1>{}</h1>\n<p>{}</p>\n", l.title, l.intro);
    for (std::size_t i = 0; i < section_count; ++i) {
        page += fmt::format("<h2 id=\"{}\">{}</h2>\n", anchors[i], l.headings[i]);
        if (i == 0) {
            page += "<ol>\n";
            for (auto step : l.start_steps)
                page += fmt::format("<li>{}</li>\n", step);
            page += "</ol>\n";
        } else if (english) {
            page += english_bodies[i - 1];
            page += "\n";
        }
    }
    page += "</main>\n</div>\n</body>\n</html>\n";
    return page;
}

} // namespace zevo::help_doc
