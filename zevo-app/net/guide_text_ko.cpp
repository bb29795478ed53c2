// The Korean guide page.
#include "zevo-app/net/guide_texts.hpp"

namespace zevo::help_doc {

// clang-format off
const GuideTexts guide_ko =
    {"ko", "ko", "Zevo Studio 안내서", "Zevo Studio는 카메라, 화면, 이미지를 하나의 화면으로 합성하며 다른 프로그램에서는 카메라로 보입니다.",
     {"시작하기", "화면 꾸미기", "방송 중", "진행하기", "문제가 생기면"},
     {"방송 시작", "장면", "소스", "2~4개 상자", "상자 캡션", "레이어", "배경과 흐림",
      "테두리와 레터박스", "전환 효과", "휴식 화면", "하단 자막", "그리기", "자동 트리거",
      "화면 신호와 OCR", "단축키", "휴대폰 리모컨", "프리셋", "문제 해결"},
     {"첫 실행 안내가 요청하면 가상 카메라를 설치합니다.", "소스를 고릅니다: 카메라, 화면 또는 창.",
      "Go Live를 누릅니다.", "회의나 방송 프로그램에서 카메라로 Zevo Studio를 선택합니다."},
     {}};
// clang-format on

} // namespace zevo::help_doc
