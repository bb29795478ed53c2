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
     {}};
// clang-format on

} // namespace zevo::help_doc
