#pragma once

// The two encodings our text files come in. Files written by the original
// program are Windows-1252; everything new is UTF-8.
enum class TextEncoding { Utf8, Windows1252 };
