#pragma once

// Numbered as scene data and saves know it.
enum class Language { Chinese = 0, English = 1 };
