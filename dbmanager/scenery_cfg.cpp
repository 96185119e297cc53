#include "dbmanager/scenery_cfg.h"

#include <cctype>
#include <memory>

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

// ACTIVE= as a truth value: TRUE or FALSE in any case, or a number (0 false). Anything else is a
// type mismatch.
bool TruthValue(std::string_view text) {
    std::string t = rt::UCase(rt::Trim(text));
    if (t == "TRUE") return true;
    if (t == "FALSE") return false;
    if (!IsNumeric(t)) rt::Raise(rt::kErrTypeMismatch, "ACTIVE=" + std::string(text));
    return rt::Val(t) != 0;
}

int16_t LayerValue(const std::string& value) {
    return rt::CInt(rt::Val(rt::Mid(value, 7)));
}

struct Block {
    int16_t layer = 0;
    std::string path;
    std::string title;
    bool active = false;
};

void StoreBlock(Block& b, SceneryConfig& cfg, std::string_view simFolder) {
    if (b.layer <= 0 || !b.active || b.path.empty()) return;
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

SceneryConfig ParseSceneryCfg(RunState& run, std::string_view simFolder) {
    SceneryConfig cfg;
    run.WriteLog("===== start of scenery.cfg =====");
    run.WriteLog("");

    std::unique_ptr<rt::File> file;
    try {
        file = std::make_unique<rt::File>(std::string(simFolder) + "scenery.cfg", rt::OpenMode::Input);
    } catch (const std::exception&) {
        return cfg;
    }

    // Pass 1: echo, and the highest layer. A value that cannot be converted ends the parse with no
    // areas.
    try {
        int16_t highest = 0;
        while (!file->Eof()) {
            std::string value = file->InputValue();
            run.WriteLog(value);
            if (HasKey(value, "LAYER=")) {
                int16_t layer = LayerValue(value);
                if (layer > highest) highest = layer;
            }
        }
        cfg.SceneryAreaCount = highest;
    } catch (const std::exception&) {
        cfg.SceneryAreaCount = 0;
        return cfg;
    }
    run.WriteLog("===== end of scenery.cfg =====");
    run.WriteLog("");
    run.WriteLog("===== now all bgl files  =====");
    run.WriteLog("");

    cfg.SceneryFolder.assign(static_cast<size_t>(cfg.SceneryAreaCount), std::string());
    cfg.SceneryTitle.assign(static_cast<size_t>(cfg.SceneryAreaCount), std::string());

    // Pass 2: blocks. A value that cannot be converted ends the parse; the slots stored so far stay.
    try {
        file = std::make_unique<rt::File>(std::string(simFolder) + "scenery.cfg", rt::OpenMode::Input);
        Block b;
        while (!file->Eof()) {
            std::string value = file->InputValue();
            if (HasKey(value, "LAYER=")) b.layer = LayerValue(value);
            if (HasKey(value, "LOCAL=") && value.size() > 6) b.path = rt::Mid(value, 7);
            if (HasKey(value, "REMOTE=") && value.size() > 7) b.path = rt::Mid(value, 8);
            if (HasKey(value, "ACTIVE=")) b.active = TruthValue(rt::Mid(value, 8));
            if (HasKey(value, "TITLE=")) b.title = rt::Mid(value, 7);
            if (HasKey(value, "[AREA.")) StoreBlock(b, cfg, simFolder);
        }
        StoreBlock(b, cfg, simFolder);
    } catch (const std::exception&) {
    }
    return cfg;
}

} // namespace dbm
