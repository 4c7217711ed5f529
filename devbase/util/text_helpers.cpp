#include "devbase/util/text_helpers.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "platform/text/text.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

int Decimals(std::string_view typed) {
    const std::string number = TrimRight(typed);
    const std::size_t point = number.find('.');
    return static_cast<int>(Length(point == std::string::npos ? number : number.substr(point + 1)));
}

std::string DateText(const std::tm& time) {
    return fmt::format("{}/{}/{}", time.tm_mon + 1, time.tm_mday, time.tm_year + 1900);
}

std::string TimeText(const std::tm& time) {
    return fmt::format("{:02}:{:02}:{:02}", time.tm_hour, time.tm_min, time.tm_sec);
}

}  // namespace

void append_space(std::string& text, int width) {
    text = PadRight(text, std::max(width, 0));
}

int get_dynamic_digit(std::string_view a, std::string_view b, std::string_view c) {
    return std::max({Decimals(a), Decimals(b), Decimals(c)});
}

std::vector<std::string> separate_string(std::string_view text) {
    constexpr std::string_view kSeparator = "==";
    std::vector<std::string> pieces;
    while (pieces.size() < 2 && Contains(text, kSeparator)) {
        const std::size_t end = text.find(kSeparator);
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + kSeparator.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string get_date() {
    return DateText(LocalTime());
}

std::string get_time() {
    return TimeText(LocalTime());
}

std::string get_date_time() {
    const std::tm now = LocalTime();
    return DateText(now) + ", " + TimeText(now);
}

std::pair<std::string, std::string> get_date_and_time() {
    return get_date_and_time(LocalTime());
}

std::pair<std::string, std::string> get_date_and_time(const std::tm& time) {
    return {DateText(time), TimeText(time)};
}

}  // namespace kep
