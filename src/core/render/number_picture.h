// Numbers shown in a chart, formatted with a picture string.
//
// "0" is a digit always shown, "#" a digit shown only when significant, "." the decimal separator;
// every other character is copied as written. Up to three sections separated by ";" serve
// positive, negative (formatted from the absolute value) and zero values; a missing or empty
// section falls back to the first, and a negative value formatted with the first section gets a
// minus sign in front. Values are rounded half away from zero to the decimals of the section;
// trailing "#" decimals that are zero are dropped. An empty picture gives the general form with
// up to 15 significant digits.
#pragma once

#include <string>
#include <string_view>

namespace tickwise {

std::string FormatPicture(std::string_view picture, long double value, char decimal = '.');

// The smallest step the picture tells apart: 10^-d for d decimals in its first section (1 for a
// picture without decimals or the empty picture).
long double PictureStep(std::string_view picture);

// The general form: up to 15 significant digits, fixed-point unless the number is too large or
// below 0.00001, then d.dddEx (1.5E20, 1E-6).
std::string FormatGeneral(long double value, char decimal = '.');

}  // namespace tickwise
