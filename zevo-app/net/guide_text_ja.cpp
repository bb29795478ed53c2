// The Japanese guide page.
#include "zevo-app/net/guide_texts.hpp"

namespace zevo::help_doc {

// clang-format off
const GuideTexts guide_ja =
    {"ja", "ja", "Zevo Studio ガイド", "Zevo Studio はカメラ、画面、画像を一つの映像にまとめ、他のプログラムからはカメラとして見えます。",
     {"はじめに", "見た目を作る", "放送中", "番組の進行", "うまくいかないとき"},
     {"配信を始める", "シーン", "ソース", "2～4 分割", "枠のキャプション", "レイヤー", "背景とぼかし",
      "枠線とレターボックス", "トランジション", "休憩画面", "テロップ", "描き込み", "自動トリガー",
      "画面キューと OCR", "キーボードショートカット", "スマートフォンリモコン", "プリセット", "トラブルシューティング"},
     {"初回ツアーの案内に従って仮想カメラをインストールします。", "ソースを選びます: カメラ、画面、ウィンドウ。",
      "Go Live を押します。", "会議や配信のプログラムでカメラとして Zevo Studio を選びます。"},
     {}};
// clang-format on

} // namespace zevo::help_doc
