#include "capture/vgagrab/descriptions.h"

#include <iconv.h>

#include <map>
#include <span>
#include <string>
#include <vector>

namespace kep::vga {
namespace {

enum Kind { kList = 1, kNumber = 2 };

void WriteGbk(std::string text, std::span<char> label) {
    iconv_t converter = iconv_open("GBK", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return;
    char* in = text.data();
    char* out = label.data();
    std::size_t inLeft = text.size();
    std::size_t outLeft = label.size() - 1;
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
}

}  // namespace

bool DescribeGroup(int page, VGA_PARAMETER_GROUP& group) {
    static const std::vector<std::pair<int, const char*>> kPages[] = {
        {{VGA_UP_DOWN, "上下翻转否"}},
        {{VGA_DEPTH, "采集格式选择"},
         {VGA_INTERLACE, "逐隔行选择"},
         {VGA_OPERATION_MODE, "Opertion Mode"}},
        {{VGA_X_OFFSET, "水平偏移"},
         {VGA_Y_OFFSET, "垂直偏移"},
         {VGA_HEIGHT, "垂直高度"},
         {VGA_WIDTH, "水平宽度"},
         {VGA_LINE_TOTAL, "行Total"},
         {VGA_FIRST_LEVEL, "红路分量调节"},
         {VGA_FIRST_LEVEL + 1, "绿路分量调节"},
         {VGA_FIRST_LEVEL + 2, "蓝路分量调节"},
         {VGA_FIRST_LEVEL + 3, "红路分量粗调"},
         {VGA_FIRST_LEVEL + 4, "绿路分量粗调"},
         {VGA_LAST_LEVEL, "蓝路分量粗调"}},
    };
    group = {};
    if (page < 0 || page >= std::ssize(kPages))
        return false;
    for (const auto& [code, label] : kPages[page]) {
        group.codes[group.count] = code;
        WriteGbk(label, group.labels[group.count++]);
    }
    return true;
}

bool DescribeChoices(int code, VGA_PARAMETER_CHOICES& choices) {
    static const std::map<int, std::vector<const char*>> kLists = {
        {VGA_CARD_MODEL, {"VgaGrab"}},
        {VGA_DEPTH, {" 8位采集", "16位采集", "24位采集", "32位采集"}},
        {VGA_INTERLACE, {"逐行", "隔行"}},
        {VGA_OPERATION_MODE, {"No Use", "SDRAM", "FIFO"}},
    };
    choices = {};
    if (const auto list = kLists.find(Canonical(code)); list != kLists.end()) {
        choices.kind = kList;
        for (const char* label : list->second)
            WriteGbk(label, choices.labels[choices.count++]);
    } else if (code == Canonical(code) && LargestValue(code, 0) > 0) {
        choices = {.kind = kNumber, .count = 1};
    }
    return choices.count > 0;
}

int LargestValue(int code, int bits) {
    switch (Canonical(code)) {
    case VGA_X_OFFSET:
    case VGA_Y_OFFSET: return 1023;
    case VGA_HEIGHT:
    case VGA_WIDTH:
    case VGA_LINE_TOTAL: return 8192;
    case VGA_DEPTH: return bits;
    default: return code >= VGA_FIRST_LEVEL && code <= VGA_LAST_LEVEL ? 255 : 0;
    }
}

}  // namespace kep::vga
