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
     {
        "<p>Sahne, eksiksiz bir görünümdür: kutuları, katmanları, arka planı ve çerçevesi. Yayınınızın her bölümü için bir sahne oluşturun ve sahneler arasında bir tıklamayla, bir tuşla veya telefonla kumandayla geçiş yapın.</p>",
        "<p>Kaynak, görüntü veren her şeydir: bir kamera, bütün bir ekran, tek bir pencere, bir resim, bir video dosyası veya bir web sayfası. Kaynakları bir kez ekleyin ve istediğiniz sahnede kullanın.</p>",
        "<p>Bir sahneyi iki, üç veya dört kutuya bölün ve her biri için bir kaynak seçin. Boyutları değiştirmek için ayırıcıları sürükleyin.</p>",
        "<p>Her kutu, ad veya unvan gibi bir başlık gösterebilir. Başlığın metnini, stilini ve köşesini seçin.</p>",
        "<p>Katmanlar kutuların üzerinde durur: metinler, resimler, videolar, saatler, geri sayımlar, zamanlayıcılar, hava durumu ve web sayfaları. Onları tuval üzerinde sürükleyin ve listede sıralayın.</p>",
        "<p>Arkanızdaki odayı bulanıklaştırın veya bir resim, bir video ya da bir renkle değiştirin. Kişi ayırma bilgisayarınızda çalışır; hiçbir şey dışarı çıkmaz.</p>",
        "<p>Görüntüyü renkli bir çerçeveyle veya üstte ve altta bantlarla çevreleyin.</p><div class=\"note\">Kaynak daha dar olduğunda bantlar 16:9 görünümü korur.</div>",
        "<p>Bir sahnenin bir sonrakine nasıl geçeceğini ve bunun ne kadar süreceğini seçin: kesme, solma, kaydırma veya silme.</p>",
        "<p>Ara ekranı, siz uzaktayken görüntüyü örter; isteğe bağlı olarak geri sayım ve müzikle. Geri dönmek için tuşa yeniden basın.</p>",
        "<p>Alt bant, görüntünün altında bir ad ve bir görev gösterir. Birkaç tane hazırlayın ve art arda gösterin.</p>",
        "<p>Stüdyodan, bir tabletten veya bir telefondan görüntünün üzerine çizin. <kbd>Mürekkebi temizle</kbd> tüm sayfaları tek seferde siler.</p>",
        "<p>Tetikleyiciler sahneleri kendiliğinden değiştirir; örneğin bir pencere öne geldiğinde veya belirli bir saate ulaşıldığında.</p>",
        "<p>Ekran ipuçları ekranın bir bölümünü izler ve oradaki metni okur; böylece bir slayttaki bir kelime sahneyi değiştirebilir.</p>",
        "<p>Her eyleme bir tuş atanabilir. <kbd>F1</kbd> bu kılavuzu açar.</p><table><tr><th>Tuş</th><th>Eylem</th></tr><tr><td><kbd>F1</kbd></td><td>Kılavuzu aç</td></tr></table>",
        "<p>Sahneleri değiştirmek ve canlı görüntüyü görmek için kumanda penceresindeki kodu telefonunuzla tarayın. Telefonun aynı ağda olması gerekir.</p>",
        "<p>Ön ayar, bir sahnenin tüm görünümünü saklar; böylece onu daha sonra geri getirebilir veya başka bir sahnede kullanabilirsiniz.</p>",
        "<table><tr><th>Program</th><th>Neye bakmalı</th></tr><tr><td>Toplantı programları</td><td>Kamera olarak Zevo Studio'yu seçin, ardından görüşmeyi yeniden başlatın.</td></tr><tr><td>Yayın programları</td><td>Bir kamera kaynağı ekleyin ve Zevo Studio'yu seçin.</td></tr></table><h3>Görüntü neden siyah?</h3><p>Önce stüdyoda Go Live düğmesine basın.</p><h3>Kamera neden görünmüyor?</h3><p>Sanal kamerayı ayarlardan yeniden kurun.</p>",
     }};
// clang-format on

} // namespace zevo::help_doc
