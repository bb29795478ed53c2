// The Simplified Chinese guide page.
#include "zevo-app/net/guide_texts.hpp"

namespace zevo::help_doc {

// clang-format off
const GuideTexts guide_zh =
    {"zh", "zh-CN", "Zevo Studio 指南", "Zevo Studio 将摄像头、屏幕和图片合成为一个画面，其他程序会把它当作摄像头。",
     {"从这里开始", "打造画面", "直播中", "主持节目", "出现问题时"},
     {"开始直播", "场景", "来源", "二至四个画框", "画框字幕", "图层", "背景与虚化",
      "边框与黑边", "转场", "休息画面", "人名条", "标注", "自动触发",
      "屏幕提示与 OCR", "键盘快捷键", "手机遥控", "预设", "故障排除"},
     {"首次使用引导提示时，安装虚拟摄像头。", "选择一个来源：摄像头、屏幕或窗口。",
      "按下 Go Live。", "在会议或直播程序中，选择 Zevo Studio 作为摄像头。"},
     {}};
// clang-format on

} // namespace zevo::help_doc
