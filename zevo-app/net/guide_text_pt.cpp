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
     {
        "<p>Uma cena é um visual completo: seus quadros, camadas, fundo e borda. Crie uma cena para cada parte do seu show e alterne entre elas com um clique, uma tecla ou o controle pelo celular.</p>",
        "<p>Uma fonte é qualquer coisa que forneça uma imagem: uma câmera, uma tela inteira, uma janela, uma imagem, um arquivo de vídeo ou uma página da web. Adicione as fontes uma vez e use-as em qualquer cena.</p>",
        "<p>Divida uma cena em dois, três ou quatro quadros e escolha uma fonte para cada um. Arraste os divisores para mudar os tamanhos.</p>",
        "<p>Cada quadro pode mostrar uma legenda, como um nome ou um título. Escolha o texto, o estilo e o canto.</p>",
        "<p>As camadas ficam acima dos quadros: textos, imagens, vídeos, relógios, contagens regressivas, cronômetros, o clima e páginas da web. Arraste-as na área de edição e ordene-as na lista.</p>",
        "<p>Desfoque o ambiente atrás de você ou substitua-o por uma imagem, um vídeo ou uma cor. A separação da pessoa é feita no seu computador; nada sai dele.</p>",
        "<p>Emoldure a imagem com uma borda colorida ou com faixas em cima e embaixo.</p><div class=\"note\">As faixas mantêm um visual 16:9 quando a fonte é mais estreita.</div>",
        "<p>Escolha como uma cena passa para a próxima: um corte, um esmaecimento, um deslize ou uma cortina, e quanto tempo isso leva.</p>",
        "<p>Uma tela de intervalo cobre a imagem enquanto você está ausente, com contagem regressiva e música opcionais. Pressione a tecla de novo para voltar.</p>",
        "<p>Uma tarja mostra um nome e uma função na parte de baixo da imagem. Prepare várias e mostre-as uma após a outra.</p>",
        "<p>Desenhe sobre a imagem a partir do estúdio, de um tablet ou de um celular. <kbd>Limpar tinta</kbd> apaga todas as páginas de uma vez.</p>",
        "<p>Os gatilhos trocam de cena sozinhos, por exemplo quando uma janela vem para a frente ou quando um horário é atingido.</p>",
        "<p>Os sinais na tela observam uma parte da tela e leem o texto dela, de modo que uma palavra em um slide pode trocar a cena.</p>",
        "<p>Cada ação pode ter uma tecla. <kbd>F1</kbd> abre este guia.</p><table><tr><th>Tecla</th><th>Ação</th></tr><tr><td><kbd>F1</kbd></td><td>Abrir o guia</td></tr></table>",
        "<p>Escaneie com o celular o código da janela do controle remoto para trocar de cena e ver a imagem ao vivo. O celular precisa estar na mesma rede.</p>",
        "<p>Uma predefinição guarda o visual completo de uma cena para que você possa trazê-lo de volta depois ou usá-lo em outra cena.</p>",
        "<table><tr><th>Programa</th><th>O que verificar</th></tr><tr><td>Programas de reunião</td><td>Escolha Zevo Studio como câmera e reinicie a chamada.</td></tr><tr><td>Programas de transmissão</td><td>Adicione uma fonte de câmera e escolha Zevo Studio.</td></tr></table><h3>Por que a imagem está preta?</h3><p>Pressione Go Live no estúdio primeiro.</p><h3>Por que a câmera não aparece?</h3><p>Instale a câmera virtual de novo pelas configurações.</p>",
     }};
// clang-format on

} // namespace zevo::help_doc
