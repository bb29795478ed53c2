// The Spanish guide page.
#include "zevo-app/net/guide_texts.hpp"

namespace zevo::help_doc {

// clang-format off
const GuideTexts guide_es =
    {"es", "es", "Guía de Zevo Studio", "Zevo Studio compone tu cámara, pantallas e imágenes en una sola imagen que otros programas ven como una cámara.",
     {"Empieza aquí", "Crear un estilo", "En directo", "Dirigir la sesión", "Si algo falla"},
     {"Salir en directo", "Escenas", "Fuentes", "De dos a cuatro cuadros", "Rótulos en los cuadros", "Capas", "Fondo y desenfoque",
      "Borde y franjas", "Transiciones", "Pantallas de pausa", "Rótulos inferiores", "Anotar", "Disparadores automáticos",
      "Señales en pantalla y OCR", "Atajos de teclado", "Mando desde el móvil", "Ajustes guardados", "Solución de problemas"},
     {"Instala la cámara virtual cuando el recorrido inicial lo pida.", "Elige una fuente: tu cámara, una pantalla o una ventana.",
      "Pulsa Go Live.", "En tu programa de reuniones o de emisión, elige Zevo Studio como cámara."},
     {
        "<p>Una escena es un aspecto completo: sus cuadros, capas, fondo y borde. Crea una escena para cada parte de tu sesión y cambia entre ellas con un clic, una tecla o el mando desde el móvil.</p>",
        "<p>Una fuente es cualquier cosa que aporte una imagen: una cámara, una pantalla entera, una ventana, una imagen, un archivo de vídeo o una página web. Añade las fuentes una vez y úsalas en cualquier escena.</p>",
        "<p>Divide una escena en dos, tres o cuatro cuadros y elige una fuente para cada uno. Arrastra los separadores para cambiar los tamaños.</p>",
        "<p>Cada cuadro puede mostrar un rótulo, como un nombre o un título. Elige su texto, su estilo y su esquina.</p>",
        "<p>Las capas se sitúan sobre los cuadros: textos, imágenes, vídeos, relojes, cuentas atrás, cronómetros, el tiempo y páginas web. Arrástralas en el lienzo y ordénalas en la lista.</p>",
        "<p>Desenfoca la habitación que tienes detrás o sustitúyela por una imagen, un vídeo o un color. La separación de la persona se hace en tu ordenador; nada sale de él.</p>",
        "<p>Enmarca la imagen con un borde de color o con franjas arriba y abajo.</p><div class=\"note\">Las franjas mantienen un aspecto 16:9 cuando la fuente es más estrecha.</div>",
        "<p>Elige cómo pasa una escena a la siguiente: un corte, un fundido, un deslizamiento o una cortinilla, y cuánto dura.</p>",
        "<p>Una pantalla de pausa cubre la imagen mientras no estás, con una cuenta atrás y música opcionales. Pulsa la tecla de nuevo para volver.</p>",
        "<p>Un rótulo inferior muestra un nombre y un cargo en la parte baja de la imagen. Prepara varios y muéstralos uno tras otro.</p>",
        "<p>Dibuja sobre la imagen desde el estudio, una tableta o un móvil. <kbd>Borrar tinta</kbd> limpia todas las páginas a la vez.</p>",
        "<p>Los disparadores cambian de escena por sí solos, por ejemplo cuando una ventana pasa al frente o se llega a una hora.</p>",
        "<p>Las señales en pantalla vigilan una parte de la pantalla y leen su texto, de modo que una palabra de una diapositiva puede cambiar la escena.</p>",
        "<p>Cada acción puede tener una tecla. <kbd>F1</kbd> abre esta guía.</p><table><tr><th>Tecla</th><th>Acción</th></tr><tr><td><kbd>F1</kbd></td><td>Abrir la guía</td></tr></table>",
        "<p>Escanea con el móvil el código de la ventana del mando a distancia para cambiar de escena y ver la imagen en directo. El móvil debe estar en la misma red.</p>",
        "<p>Un ajuste guardado almacena el aspecto completo de una escena para que puedas recuperarlo más tarde o usarlo en otra escena.</p>",
        "<table><tr><th>Programa</th><th>Qué comprobar</th></tr><tr><td>Programas de reuniones</td><td>Elige Zevo Studio como cámara y reinicia la llamada.</td></tr><tr><td>Programas de emisión</td><td>Añade una fuente de cámara y elige Zevo Studio.</td></tr></table><h3>¿Por qué la imagen está en negro?</h3><p>Pulsa primero Go Live en el estudio.</p><h3>¿Por qué no aparece la cámara?</h3><p>Vuelve a instalar la cámara virtual desde los ajustes.</p>",
     }};
// clang-format on

} // namespace zevo::help_doc
