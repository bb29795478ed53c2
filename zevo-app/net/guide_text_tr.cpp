// The Turkish guide page.
#include "zevo-app/net/guide_texts.hpp"

namespace zevo::help_doc {

// clang-format off
const GuideTexts guide_tr =
    {"tr", "tr", "Zevo Studio Kılavuzu", "Zevo Studio kameranızı, ekranlarınızı ve resimlerinizi diğer programların kamera olarak gördüğü tek bir görüntüde birleştirir.",
     {"Buradan başlayın", "Görünüm oluşturma", "Yayında", "Yayını yönetme", "Bir sorun olduğunda"},
     {"Canlı yayına geçme", "Sahneler", "Kaynaklar", "İki ila dört kutu", "Kutu başlıkları", "Katmanlar", "Arka plan ve bulanıklık",
      "Çerçeve ve bantlar", "Geçişler", "Ara ekranları", "Alt bantlar", "Çizim", "Otomatik tetikleyiciler",
      "Ekran ipuçları ve OCR", "Klavye kısayolları", "Telefonla kumanda", "Ön ayarlar", "Sorun giderme"},
     {"İlk tur istediğinde sanal kamerayı kurun.", "Bir kaynak seçin: kameranız, bir ekran veya bir pencere.",
      "Go Live düğmesine basın.", "Toplantı veya yayın programınızda kamera olarak Zevo Studio'yu seçin."},
     {}};
// clang-format on

} // namespace zevo::help_doc
