// The Brazilian Portuguese guide page.
#include "zevo-app/net/guide_texts.hpp"

namespace zevo::help_doc {

// clang-format off
const GuideTexts guide_pt =
    {"pt", "pt-BR", "Guia do Zevo Studio", "O Zevo Studio compõe sua câmera, telas e imagens em uma única imagem que outros programas veem como uma câmera.",
     {"Comece aqui", "Criando um visual", "No ar", "Conduzindo o show", "Quando algo dá errado"},
     {"Entrar ao vivo", "Cenas", "Fontes", "De dois a quatro quadros", "Legendas nos quadros", "Camadas", "Fundo e desfoque",
      "Borda e faixas", "Transições", "Telas de intervalo", "Tarjas", "Anotar", "Gatilhos automáticos",
      "Sinais na tela e OCR", "Atalhos de teclado", "Controle pelo celular", "Predefinições", "Solução de problemas"},
     {"Instale a câmera virtual quando o tour inicial pedir.", "Escolha uma fonte: sua câmera, uma tela ou uma janela.",
      "Pressione Go Live.", "No programa de reuniões ou transmissão, escolha Zevo Studio como câmera."},
     {}};
// clang-format on

} // namespace zevo::help_doc
