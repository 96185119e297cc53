#include "dbmanager/scenery_cfg.h"

#include <cctype>
#include <optional>

#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace dbm {

namespace {

// A value of the file with the key's characters compared upper-cased.
bool HasKey(const std::string& value, std::string_view key) {
    return rt::UCase(rt::Left(value, key.size())) == key;
}

// A whole text that reads as a number: optional sign, digits with an optional point, optional
// exponent.
bool IsNumeric(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

// ACTIVE= as a truth value: TRUE or FALSE in any case, or a number (0 false); nothing for
// anything else.
std::optional<bool> TruthValue(std::string_view text) {
    std::string t = rt::UCase(rt::Trim(text));
    if (t == "TRUE") return true;
    if (t == "FALSE") return false;
    if (!IsNumeric(t)) return std::nullopt;
    return rt::Val(t) != 0;
}

// LAYER= as a 16-bit layer; nothing when the number does not fit.
std::optional<int16_t> LayerValue(const std::string& value) {
    try {
        return rt::CInt(rt::Val(rt::Mid(value, 7)));
    } catch (const rt::Error&) {
        return std::nullopt;
    }
}

// Text saved as UTF-16 (with or without its byte order mark) as 8-bit text: code units above
// 255 become '?'. A UTF-8 byte order mark is dropped. Anything else is returned as it is.
std::string EightBitText(std::string_view bytes, bool& wasUtf16) {
    wasUtf16 = false;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    bool bigEndian = false;
    size_t start = 0;
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
        start = 2;
    } else if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") {
        start = 2;
        bigEndian = true;
    } else if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0') {
        start = 0; // a text tool that wrote no mark: "[\0G\0..."
    } else if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0') {
        bigEndian = true;
    } else {
        return std::string(bytes);
    }
    wasUtf16 = true;
    std::string out;
    out.reserve((bytes.size() - start) / 2);
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        out += hi == 0 ? static_cast<char>(lo) : '?';
    }
    return out;
}

struct Block {
    int16_t layer = 0;
    std::string path;
    std::string title;
    bool active = false;
    bool damaged = false; // a value of this block could not be read: the block is not stored
};

void StoreBlock(Block& b, SceneryConfig& cfg, std::string_view simFolder) {
    if (b.damaged || b.layer <= 0 || !b.active || b.path.empty()) return;
    std::string folder;
    if (rt::Mid(b.path, 2, 2) == ":\\") {
        auto mapped = rt::ResolveDrivePath(b.path, simFolder);
        folder = (mapped ? *mapped : b.path) + "\\scenery\\";
    } else {
        folder = std::string(simFolder) + b.path + "\\scenery\\";
    }
    const auto slot = static_cast<size_t>(b.layer - 1);
    if (slot < cfg.SceneryFolder.size()) { // pass 1 sized the slots to the highest layer
        cfg.SceneryFolder[slot] = folder;
        cfg.SceneryTitle[slot] = b.title;
    }
    b.path.clear();
    b.title.clear();
}

} // namespace

SceneryConfig ParseSceneryText(RunState& run, std::string_view bytes, std::string_view simFolder) {
    SceneryConfig cfg;
    bool wasUtf16 = false;
    const std::vector<std::string> values = rt::InputValues(EightBitText(bytes, wasUtf16));
    if (wasUtf16) run.WriteLog("scenery.cfg is saved as UTF-16: read as such");

    // Pass 1: echo, and the highest layer. A value that cannot be read is named after its echo;
    // it costs its own area only.
    int16_t highest = 0;
    for (const std::string& value : values) {
        run.WriteLog(value);
        if (HasKey(value, "LAYER=")) {
            const auto layer = LayerValue(value);
            if (!layer) run.WriteLog("!!! bad value, its area is skipped: " + value);
            else if (*layer > highest) highest = *layer;
        } else if (HasKey(value, "ACTIVE=") && !TruthValue(rt::Mid(value, 8))) {
            run.WriteLog("!!! bad value, its area is skipped: " + value);
        }
    }
    cfg.SceneryAreaCount = highest;
    run.WriteLog("===== end of scenery.cfg =====");
    run.WriteLog("");
    run.WriteLog("===== now all bgl files  =====");
    run.WriteLog("");

    cfg.SceneryFolder.assign(static_cast<size_t>(cfg.SceneryAreaCount), std::string());
    cfg.SceneryTitle.assign(static_cast<size_t>(cfg.SceneryAreaCount), std::string());

    // Pass 2: blocks. A damaged block is not stored, and passes neither its layer nor its active
    // state on to a following block that lacks them.
    Block b;
    for (const std::string& value : values) {
        if (HasKey(value, "LAYER=")) {
            const auto layer = LayerValue(value);
            b.layer = layer.value_or(0);
            if (!layer) b.damaged = true;
        }
        if (HasKey(value, "LOCAL=") && value.size() > 6) b.path = rt::Mid(value, 7);
        if (HasKey(value, "REMOTE=") && value.size() > 7) b.path = rt::Mid(value, 8);
        if (HasKey(value, "ACTIVE=")) {
            const auto active = TruthValue(rt::Mid(value, 8));
            b.active = active.value_or(false);
            if (!active) b.damaged = true;
        }
        if (HasKey(value, "TITLE=")) b.title = rt::Mid(value, 7);
        if (HasKey(value, "[AREA.")) {
            StoreBlock(b, cfg, simFolder);
            b.damaged = false;
        }
    }
    StoreBlock(b, cfg, simFolder);
    return cfg;
}

SceneryConfig ParseSceneryCfg(RunState& run, std::string_view simFolder) {
    run.WriteLog("===== start of scenery.cfg =====");
    run.WriteLog("");
    std::string bytes;
    try {
        bytes = rt::ReadWholeFile(std::string(simFolder) + "scenery.cfg");
    } catch (const std::exception& e) {
        run.WriteLog(std::string("scenery.cfg cannot be read: ") + e.what());
        return {};
    }
    return ParseSceneryText(run, bytes, simFolder);
}

} // namespace dbm
