#pragma once

enum class Language { Chinese = 0, English = 1 };
