#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The Chinese of the texts the game sets from code while it runs, keyed by the English it sets. Captions a
// scene carries get their Chinese from the content generators; a text both set has the same Chinese in both.

// The text in the display language: its Chinese when the game speaks Chinese and the table has one, else as given.
std::string Localized(const std::string& english);

// A text with values in it: the pattern is looked up whole, then each "{}" takes the next value. Values
// are inserted as given, so numbers and names stay out of the table.
std::string LocalizedFormat(const std::string& englishPattern, std::initializer_list<std::string> values);

// A place in a ranking as it stands inside a sentence: "1st", "2nd", "11th" in English; the bare number in
// Chinese, whose sentence carries its own ordinal marker.
std::string LocalizedOrdinal(int place);

// Every (English, Chinese) pair of the table, in the order written.
const std::vector<std::pair<std::string, std::string>>& ChineseTexts();
