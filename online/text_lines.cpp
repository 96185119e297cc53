/*
 * Splits downloaded or saved bytes into lines, treating CR, LF and CR LF alike, and reads a whole
 * file into lines. It also flags lines holding control bytes and detects an HTML page sent in
 * place of a data file, for the download messages.
 */
#include "online/text_lines.h"

#include "platform/rt/files.h"
#include "platform/rt/text.h"

namespace nvx {

// For example, "a\r\nb\rc\n" gives "a", "b" and "c": the final terminator adds no empty line, and
// "a\n\nb" keeps the empty middle line. Empty input gives no lines.
std::vector<std::string> SplitTextLines(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(bytes.substr(start, i - start));
        // Consumes the LF of a CR LF pair, so the pair ends only one line.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

std::vector<std::string> ReadTextLines(std::string_view path) {
    return SplitTextLines(rt::ReadWholeFile(path));
}

bool HasControlBytes(std::string_view line) {
    for (const char c : line) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 && b != '\t') return true;
    }
    return false;
}

// Only the first 2048 bytes after the blanks are lowercased and searched. Input that is empty, all
// blanks, or does not open with '<' is never HTML.
bool IsHtmlPage(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || bytes[first] != '<') return false;
    const std::string head = rt::LCase(bytes.substr(first, 2048));
    for (const char* tag : {"<!doctype html", "<html", "<head", "<body"})
        if (head.find(tag) != std::string::npos) return true;
    return false;
}

// Empty input reads as "0 bytes".
std::string WhatWasSent(std::string_view bytes) {
    return IsHtmlPage(bytes) ? "an HTML page" : std::to_string(bytes.size()) + " bytes";
}

} // namespace nvx
