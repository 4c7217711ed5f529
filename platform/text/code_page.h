// Text is UTF-8 inside kep, and an 8-bit code page in archives, in text files and on wires.
#pragma once

#include <string>
#include <string_view>

namespace kep {

/// A Windows code page number. Those with one byte a character are supported (874, 1250 to 1258).
enum class CodePage : int { CentralEuropean = 1250, Cyrillic = 1251, Western = 1252 };

/// The page of the operator's language; Western until it is set. Every library shares it.
CodePage ActiveCodePage();
void SetActiveCodePage(CodePage page);

/// All 256 bytes have a character, so that any stored text is written back as it was read.
std::string Decode(std::string_view bytes, CodePage page = ActiveCodePage());
/// A character that the page lacks becomes '?'.
std::string Encode(std::string_view text, CodePage page = ActiveCodePage());

/// Upper-cases character for character within the page: é becomes É, while ß and µ stay.
std::string UpperInCodePage(std::string_view text, CodePage page = ActiveCodePage());

}  // namespace kep
