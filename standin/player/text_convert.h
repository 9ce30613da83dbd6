/*
 * Declares conversions between UTF-8 and wide text that return new strings.
 */
#pragma once

#include <string>
#include <string_view>

namespace standin {

std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

} // namespace standin
