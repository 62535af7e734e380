// The outlined and haloed labels the label tests draw, in the fonts, sizes,
// alignments and effects the windows use: one over a progress bar placed at
// {20, 125, 200, 30}, one past the right edge of a 400 px window.
#pragma once

#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace painted_label_cases {

struct LabelCase {
  tk::Rect place;
  std::string text;
  tk::Style style;
  tk::Align align;
  tk::Effect effect;
};

inline const tk::Style song14{tk::rgb(0, 0, 0), "宋体", 14};
inline const std::vector<LabelCase> painted_labels = {
    {{40, 15, 300, 50}, "正在下载:assets/sound/1.ogg", song14, tk::Align::left, tk::Effect::outline},
    {{25, 70, 65, 30}, "游戏名字", {tk::rgb(0, 0, 0)}, tk::Align::left, tk::Effect::halo},
    {{100, 70, 120, 30}, "输入版本名称", {tk::rgb(0, 0, 0), "微软雅黑", 12}, tk::Align::centre, tk::Effect::halo},
    {{230, 70, 150, 30}, "最大内存", {tk::rgb(200, 30, 30), "宋体", 18, true}, tk::Align::right, tk::Effect::outline},
    {{30, 120, 180, 40}, "资源更新中", song14, tk::Align::left, tk::Effect::halo},          // over the bar
    {{340, 125, 100, 30}, "MB", {tk::rgb(0, 0, 0)}, tk::Align::left, tk::Effect::outline},  // past the window's edge
};

}  // namespace painted_label_cases
